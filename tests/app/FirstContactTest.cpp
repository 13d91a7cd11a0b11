// What a person meets in the first minutes: the heap-size box naming the heap's size, the
// whole statistics text, tooltips that say what a button needs, Delete, the legend and the
// status bar hidden from the View menu, and a script written from an empty editor.
#include "ScriptWindowFixture.h"

#include "script/ScriptEditor.h"
#include "views/HeapStatusBar.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>

using namespace controls;

// Drives the real main window through clicks, keys, menus and scripts, then reads the result back
// from the session, the log and the geometry of the widgets. The helpers here rest the pointer for
// a tooltip and click through a menu; the other steps come from the base fixture. State carries
// over within a test, so the order of its steps matters: a heap, a selection or a hidden bar left
// by one step is what the next one starts from. Where a layout is measured after a change, pending
// events are run first.
class FirstContact : public ScriptWindowFixture {
protected:
    // Rests the pointer on the control's visible centre until its tooltip shows; returns the
    // text shown, empty when none came.
    QString ToolTipAt(const char *name) const
    {
        // A tooltip can stay up for a moment after being told to hide, so its going is waited for;
        // otherwise the previous control's text could be read as this one's.
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000))
            return {};
        QWidget &control = *Control(name);
        QWidget *top = control.window();
        // The move is given to the top-level window, so the control's centre is mapped into that
        // window's coordinates.
        QTest::mouseMove(top, control.mapTo(top, VisibleCentre(control)));
        const bool shown = QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000);
        return shown ? QToolTip::text() : QString();
    }

    // Clicks the menu bar's title and then the item, as a person chooses a command.
    void ClickMenuItem(QMenu *menu, QAction *item) const
    {
        QMenuBar *bar = window->MenuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
        // The item's place is clicked only once the popup is on the screen. A failed assertion
        // leaves this helper alone, and the calling test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }
};

TEST_F(FirstContact, HeapSizeBoxShowsTheSizeOfTheHeapAScriptMade)
{
    ChooseHeapSize(8); // 256K picked, then a script makes another heap
    auto *box = Control<QComboBox>(kHeapSizeBox);
    window->Session().ScriptBuffer() = QStringList{QStringLiteral("create 65536")};
    ASSERT_TRUE(Choose(&MainMenu::playScript));
    EXPECT_EQ(box->currentText(), "64K");
    EXPECT_FALSE(box->isEnabled());

    // A size that no entry holds is shown as it is while its heap lives, and is no choice after.
    window->Session().ScriptBuffer() = QStringList{QStringLiteral("destroy"), QStringLiteral("create 3000")};
    // The heap of 65536 bytes from the first script still lives, so this script destroys it before
    // making its own.
    ASSERT_TRUE(Choose(&MainMenu::playScript));
    EXPECT_EQ(box->currentText(), "3000");
    Click(kFreeHeapButton);
    // Entry 8 was picked above, so nine entries are 0 to 8: the 3000 shown for the script's heap
    // has not stayed behind as a tenth. With nothing picked, Create has no size to work with and
    // is disabled.
    EXPECT_EQ(box->count(), 9);
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_FALSE(Button(kCreateHeapButton)->isEnabled());
}

TEST_F(FirstContact, StatisticsTextGrowsWithTheWindowUntilItShowsWhole)
{
    CreateHeapWithButton(256);
    Click(kAlloc1KButton);
    auto *statistics = Control<QPlainTextEdit>(kStatisticsText);
    QApplication::processEvents();
    // Without text to scroll at the start, the later check that the scroll bar has no range would
    // prove nothing.
    ASSERT_GT(statistics->verticalScrollBar()->maximum(), 0) << "at the opening size the text needs scrolling";
    const QRect opening = statistics->geometry();
    const int logHeight = Log()->height();
    const QRect allocateButton = Button(kAlloc1KButton)->geometry();
    const QRect list = List()->geometry();

    window->resize(window->width(), window->height() + 100);
    QApplication::processEvents();
    const int grown = Log()->height() - logHeight;
    // The log gets half of the 100 pixels added; the list, moved down by 50 and still reaching the
    // bottom, takes the rest.
    EXPECT_EQ(grown, 50);
    EXPECT_EQ(statistics->geometry(), opening.adjusted(0, 0, 0, grown)) << "as high again as the log grew";
    EXPECT_EQ(statistics->verticalScrollBar()->maximum(), 0) << "every line in view";
    EXPECT_EQ(Button(kAlloc1KButton)->geometry(), allocateButton.translated(0, grown));
    EXPECT_EQ(List()->geometry().top(), list.top() + grown);
    // QRect's bottom is the last row inside it, hence one less than the height.
    EXPECT_EQ(List()->geometry().bottom(), window->Client()->height() - 1);
    EXPECT_TRUE(Reaches(*Button(kAlloc1KButton), VisibleCentre(*Button(kAlloc1KButton)))) << "nothing covers the buttons";
    QDir().mkpath(QStringLiteral(HW_ARTIFACTS_DIR));
    EXPECT_TRUE(window->grab().save(QStringLiteral(HW_ARTIFACTS_DIR "/window-statistics-whole.png")));

    window->resize(window->minimumSize());
    QApplication::processEvents();
    EXPECT_EQ(statistics->geometry(), opening) << "below the opening height the layout stays as it opens";
    EXPECT_EQ(Button(kAlloc1KButton)->geometry(), allocateButton);
}

TEST_F(FirstContact, EveryButtonHasATooltipAndADisabledOneSaysWhatItNeeds)
{
    // The window is fresh: no size picked, no heap, Record off. Each of these three buttons
    // therefore lacks something different.
    EXPECT_TRUE(ToolTipAt(kCreateHeapButton).contains("pick a heap size first"));
    EXPECT_TRUE(ToolTipAt(kAlloc4KButton).contains("create a heap first"));
    EXPECT_TRUE(ToolTipAt(kSizeButton).contains("tick Record first"));
    ChooseHeapSize(3);
    // The whole text is compared, so a leftover hint about picking a size would fail here.
    EXPECT_EQ(ToolTipAt(kCreateHeapButton), "Creates a heap of the size picked above") << "enabled, it needs nothing";
    for (QPushButton *button : window->Client()->findChildren<QPushButton *>())
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();
}

TEST_F(FirstContact, DeleteFreesTheSelectedBlockAsFreeDoes)
{
    CreateHeapWithButton(16);
    // Recording starts after the heap is made and before the allocations, so that the free below
    // is written to the script.
    SetRecord(true);
    Click(kAlloc1KButton); // selects the new block
    Click(kAlloc2KButton);
    const int selected = List()->Selected();
    ASSERT_GE(selected, 0);
    List()->setFocus();
    // The key goes to whichever widget holds the focus, as it would from a keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    // A freed block keeps its record, with a requested size of 0, so its index can still be looked
    // up.
    EXPECT_EQ(window->Session().AllocationRecord(selected)->requested, 0u);
    EXPECT_TRUE(LogTexts().back().startsWith("Freed 2048 @")) << LogTexts().back().toStdString();
    EXPECT_EQ(window->Session().ScriptBuffer().back(), QStringLiteral("free %1").arg(selected));

    // A free block selected: Delete, like Free, has nothing to do.
    const qsizetype entries = LogTexts().size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    EXPECT_EQ(LogTexts().size(), entries);
}

TEST_F(FirstContact, OverviewLegendAndStatusBarHideFromTheViewMenuAndThePanesTakeTheirHeight)
{
    const QSize size = window->size();
    const MainMenu &menu = window->Menu();
    ClickMenuItem(menu.view, menu.showOverview);
    ClickMenuItem(menu.view, menu.showLegend);
    ClickMenuItem(menu.view, menu.showStatusBar);
    QApplication::processEvents();
    EXPECT_FALSE(window->StatusBar()->isVisible());
    EXPECT_FALSE(menu.showLegend->isChecked());
    // Hiding the bars must give their height to the panes, not shrink the window.
    EXPECT_EQ(window->size(), size);
    // The client area is all below the menu bar, and the panes are laid out for it.
    const int client = window->height() - window->MenuBar()->height();
    EXPECT_EQ(window->Client()->height(), client);
    const int d = client - 4 * 2;
    // An odd pixel goes to the log: a d of 501 gives it 251.
    EXPECT_EQ(Log()->height(), d / 2 + (d & 1));
    EXPECT_EQ(Map()->geometry().bottom(), client - 1);
    // The minimum height drops the hidden bars too, leaving the frame and the menu bar.
    EXPECT_EQ(window->minimumHeight(), Control(kMinimumSizeFrame)->height() + window->MenuBar()->sizeHint().height());

    ClickMenuItem(menu.view, menu.showStatusBar);
    QApplication::processEvents();
    EXPECT_TRUE(window->StatusBar()->isVisible());
    // Only the status bar's own height is taken back, as the overview and the legend stay hidden.
    EXPECT_EQ(window->Client()->height(), client - window->StatusBar()->height());
}

TEST_F(FirstContact, NewScriptOpensAnEmptyEditorAndOkMakesItTheScript)
{
    window->Session().ScriptBuffer() = QStringList{QStringLiteral("create 1024")};
    // A start value that no empty editor could give, so an editor that never opened is not
    // mistaken for an empty one.
    QString shown = QStringLiteral("not opened");
    const auto answer = [&shown](const QString &typed, const char *button) {
        // The menu command blocks while the modal editor is open, so the answer is queued first
        // and runs inside the editor's own event loop. The text and button name are captured by
        // value because this lambda has returned by then.
        QTimer::singleShot(0, [&shown, typed, button] {
            auto *editor = qobject_cast<ScriptEditor *>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            shown = editor->edit->toPlainText();
            QTest::keyClicks(editor->edit, typed);
            ClickAtCentre(*editor->findChild<QPushButton *>(QString::fromLatin1(button)));
        });
    };

    answer(QStringLiteral("alloc 8"), "cancelButton");
    ASSERT_TRUE(Choose(&MainMenu::newScript));
    EXPECT_EQ(shown, QString());
    EXPECT_EQ(window->Session().ScriptBuffer(), QStringList{"create 1024"}) << "Cancel keeps the script";

    answer(QStringLiteral("create 2048"), "okButton");
    ASSERT_TRUE(Choose(&MainMenu::newScript));
    // Neither the script in the buffer nor the text cancelled before turns up in the new editor.
    EXPECT_EQ(shown, QString());
    EXPECT_EQ(window->Session().ScriptBuffer(), QStringList{"create 2048"});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
