// The real main window, shown on the offscreen platform and driven by real clicks and keys;
// the memory map's popup menu is answered by `mapPopup` (dismissed unless a test chooses).
#pragma once

#include "app/MainMenu.h"
#include "app/MainWindow.h"
#include "events/TraceEvent.h"
#include "log/EventLog.h"
#include "app/MainWindowLayout.h"
#include "tests/support/ClickAt.h"
#include "views/AllocationList.h"
#include "views/MemoryMapView.h"
#include "tests/support/PopupSeam.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <ostream>

// A command of the main window's menu bar.
using MenuCommand = QAction *MainMenu::*;

// Readable QString values in failure messages.
inline void PrintTo(const QString &text, std::ostream *out) { *out << '"' << text.toStdString() << '"'; }

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<MainWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override { window.reset(); }

    template <typename T = QWidget>
    T *Control(const char *name) const
    {
        return window->Client()->findChild<T *>(QString::fromLatin1(name));
    }
    QPushButton *Button(const char *name) const { return Control<QPushButton>(name); }
    EventLog *Log() const { return Control<EventLog>(controls::kLogList); }
    AllocationList *List() const { return Control<AllocationList>(controls::kAllocationList); }
    MemoryMapView *Map() const { return Control<MemoryMapView>(controls::kMemoryMap); }

    // A click at the button's centre, on whatever the window shows there.
    void Click(const char *name) const { ClickAtCentre(*Button(name)); }

    // Picks entry `index` of the heap-size box with the keyboard, as a user would.
    void ChooseHeapSize(int index) const
    {
        auto *box = Control<QComboBox>(controls::kHeapSizeBox);
        box->setFocus();
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentIndex(), index);
    }

    // Picks the size (1K = entry 0 ... 256K = entry 8) and presses CreateMyHeap.
    void CreateHeapWithButton(int kilobytes) const
    {
        int index = 0;
        while ((1 << index) < kilobytes)
            ++index;
        ChooseHeapSize(index);
        Click(controls::kCreateHeapButton);
        ASSERT_TRUE(window->HasHeap());
    }

    // Every log entry's message text, oldest first.
    QStringList LogTexts() const
    {
        QStringList texts;
        for (int i = 0; i < Log()->Count(); ++i)
            texts << Log()->Entry(i)->message;
        return texts;
    }

    bool LogIsError(int index) const
    {
        const std::optional<LogEntry> entry = Log()->Entry(index);
        return entry && entry->error;
    }

    void ClearLog() const { Click(controls::kClearLogButton); }

    void SetRecord(bool ticked) const
    {
        auto *box = Control<QCheckBox>(controls::kRecordBox);
        if (box->isChecked() != ticked)
            ClickAt(*box, QPoint(5, box->height() / 2));
        ASSERT_EQ(box->isChecked(), ticked);
    }

    PopupSeam mapPopup;
    std::unique_ptr<MainWindow> window;
};
