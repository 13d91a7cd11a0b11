// The real main window, shown on the offscreen platform and driven by real clicks and keys;
// the memory map's popup menu is answered by `mapPopup` (dismissed unless a test chooses).
#pragma once

#include "app/MainWindow.h"
#include "events/TraceEvent.h"
#include "log/EventLog.h"
#include "resources/DialogTemplates.h"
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
    T *Control(int id) const
    {
        return window->Client()->findChild<T *>(QStringLiteral("control%1").arg(id));
    }
    QPushButton *Button(int id) const { return Control<QPushButton>(id); }
    EventLog *Log() const { return Control<EventLog>(resources::kLogList); }
    AllocationList *List() const { return Control<AllocationList>(resources::kAllocationList); }
    MemoryMapView *Map() const { return Control<MemoryMapView>(resources::kMemoryMap); }

    // A click at the button's centre, on whatever the window shows there.
    void Click(int id) const { ClickAtCentre(*Button(id)); }

    // Picks entry `index` of the heap-size box with the keyboard, as a user would.
    void ChooseHeapSize(int index) const
    {
        auto *box = Control<QComboBox>(resources::kHeapSizeBox);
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
        Click(resources::kCreateHeapButton);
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

    void ClearLog() const { Click(resources::kClearLogButton); }

    void SetRecord(bool ticked) const
    {
        auto *box = Control<QCheckBox>(resources::kRecordBox);
        if (box->isChecked() != ticked)
            ClickAt(*box, QPoint(5, box->height() / 2));
        ASSERT_EQ(box->isChecked(), ticked);
    }

    PopupSeam mapPopup;
    std::unique_ptr<MainWindow> window;
};
