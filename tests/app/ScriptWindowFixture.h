// The real main window with the script menu driven as a user drives it: a command that plays is
// waited for as a person waits for it, and the player's pauses are counted.
#pragma once

#include "MainWindowFixture.h"

#include "heap/MyHeap.h"
#include "app/MainMenu.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include <vector>

// The player's pauses and what the list held at each.
struct PauseCount {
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
    void SetUp() override { ShowWindow(std::make_unique<MainWindow>()); }

    void ShowWindow(std::unique_ptr<MainWindow> fresh)
    {
        window = std::move(fresh);
        pauses = {};
        QObject::connect(&window->Session().Player(), &ScriptPlayer::pausing, window.get(), [this](int milliseconds) {
            pauses.pauseLengths.push_back(milliseconds);
            pauses.entriesAtPause.push_back(window->Session().AllocationCount());
        });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    const PauseCount &Counting() const { return pauses; }

    // Lets the window run until the play or step in progress has ended.
    void WaitForPlayEnd() const
    {
        const QDeadlineTimer deadline(60000);
        while (window->Session().IsPlaying() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        ASSERT_FALSE(window->Session().IsPlaying()) << "the play did not end";
    }

    QAction *Command(MenuCommand command) const { return window->Menu().*command; }

    // Opens and closes the Script menu, so that its commands are enabled as the user would see them.
    void OpenScriptMenu() const
    {
        QMenu *menu = window->Menu().script;
        menu->popup(window->mapToGlobal(QPoint(10, 10)));
        menu->hide();
    }

    // Chooses the command from the freshly opened menu; returns whether it was available.
    bool Choose(MenuCommand chosen) const
    {
        OpenScriptMenu();
        QAction *command = Command(chosen);
        if (!command || !command->isEnabled())
            return false;
        command->trigger();
        WaitForPlayEnd();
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

    PauseCount pauses;

    // The blocks of the allocation list, in its order.
    std::vector<Block> Blocks() const
    {
        std::vector<Block> blocks;
        for (int i = 0; i < window->Session().AllocationCount(); ++i)
            blocks.push_back({window->Session().AllocationRecord(i)->size, window->Session().AllocationRecord(i)->requested});
        return blocks;
    }

    // Positions in the region, so that two heaps at different addresses compare.
    std::vector<std::ptrdiff_t> Offsets() const
    {
        std::vector<std::ptrdiff_t> offsets;
        if (window->Session().AllocationCount() == 0)
            return offsets;
        const auto *first = static_cast<const char *>(window->Session().AllocationRecord(0)->data);
        for (int i = 0; i < window->Session().AllocationCount(); ++i)
            offsets.push_back(static_cast<const char *>(window->Session().AllocationRecord(i)->data) - first);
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
