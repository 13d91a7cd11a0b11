// The real main window with the script menu driven as a user drives it, and its pauses counted
// instead of waited for.
#pragma once

#include "MainWindowFixture.h"

#include "heap/MyHeap.h"
#include "platform/MenuBuilder.h"
#include "resources/Menus.h"

#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include <vector>

// Counts the player's pauses and what the list held at each, and does not wait.
class PauseCountingWindow : public MainWindow {
public:
    void Sleep(int milliseconds) override
    {
        pauseLengths.push_back(milliseconds);
        entriesAtPause.push_back(AllocationCount());
    }
    std::vector<int> pauseLengths;
    std::vector<int> entriesAtPause;
};

struct Block {
    std::uint32_t size;
    std::uint32_t requested;
    bool operator==(const Block &) const = default;
};

inline void PrintTo(const Block &block, std::ostream *out) { *out << '{' << block.size << ", " << block.requested << '}'; }

class ScriptWindowFixture : public MainWindowFixture {
public:
    static QString MaskAddresses(QString text)
    {
        static const QRegularExpression address(QStringLiteral("[0-9A-F]{16}"));
        return text.replace(address, QStringLiteral("ADDRESS"));
    }

protected:
    void SetUp() override { ShowWindow(std::make_unique<PauseCountingWindow>()); }

    void ShowWindow(std::unique_ptr<MainWindow> fresh)
    {
        window = std::move(fresh);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    PauseCountingWindow &Counting() const { return static_cast<PauseCountingWindow &>(*window); }

    QAction *Command(unsigned id) const { return platform::FindCommand(*window->MenuBar(), id); }

    // Opens and closes the Script menu, so that its commands are enabled as the user would see them.
    void OpenScriptMenu() const
    {
        QMenu *menu = nullptr;
        for (QAction *entry : window->MenuBar()->actions())
            if (entry->menu() && platform::FindCommand(*entry->menu(), resources::kCmdPlayScript))
                menu = entry->menu();
        ASSERT_NE(menu, nullptr);
        menu->popup(window->mapToGlobal(QPoint(10, 10)));
        menu->hide();
    }

    // Chooses the command from the freshly opened menu; returns whether it was available.
    bool Choose(unsigned id) const
    {
        OpenScriptMenu();
        QAction *command = Command(id);
        if (!command || !command->isEnabled())
            return false;
        command->trigger();
        return true;
    }

    // Selects entry `index` of the allocation list with the keyboard, as a user would.
    void SelectEntry(int index) const
    {
        List()->setFocus();
        QTest::keyClick(List(), Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(List(), Qt::Key_Down);
        ASSERT_EQ(List()->Selected(), index);
    }

    // The blocks of the allocation list, in its order.
    std::vector<Block> Blocks() const
    {
        std::vector<Block> blocks;
        for (int i = 0; i < window->AllocationCount(); ++i)
            blocks.push_back({window->AllocationRecord(i)->size, window->AllocationRecord(i)->requested});
        return blocks;
    }

    // Positions in the region, so that two heaps at different addresses compare.
    std::vector<std::ptrdiff_t> Offsets() const
    {
        std::vector<std::ptrdiff_t> offsets;
        if (window->AllocationCount() == 0)
            return offsets;
        const auto *first = static_cast<const char *>(window->AllocationRecord(0)->data);
        for (int i = 0; i < window->AllocationCount(); ++i)
            offsets.push_back(static_cast<const char *>(window->AllocationRecord(i)->data) - first);
        return offsets;
    }

    QStringList MaskedLog() const
    {
        QStringList texts = LogTexts();
        for (QString &text : texts)
            text = MaskAddresses(text);
        return texts;
    }
};
