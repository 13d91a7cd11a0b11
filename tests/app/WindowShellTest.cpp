// The window around the heap operations: start state, enabling rules, menu grays, layout,
// ending the window and the answers to the memory map's messages.
#include "views/Gdi.h"
#include "MainWindowFixture.h"

#include "app/PaneLayout.h"
#include "tests/support/PaintCounter.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

using namespace controls;

namespace {

QStringList Texts(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

// Which of the state-dependent controls are enabled, in a readable form.
QString EnabledControls(const MainWindowFixture &, const std::function<QWidget *(const char *)> &control)
{
    QStringList on;
    // The order here is the order in the joined result, so the tests' expected strings must name
    // the controls in this same sequence. Capture, clear log and record come last, which lets a
    // test append them as one block. Each id must name a widget of the window, since the lookup's
    // result is used directly.
    for (const char *id : {kHeapSizeBox, kCreateHeapButton, kFreeHeapButton, kCoalesceButton, kAlloc1KButton,
                         kAlloc64KButton, kSmallAllocButton, kFreeBlockButton, kSizeButton, kCaptureButton,
                         kClearLogButton, kRecordBox}) {
        if (control(id)->isEnabled())
            on << QString::fromLatin1(id);
    }
    return on.join(QLatin1Char(' '));
}

} // namespace

class ShellTest : public MainWindowFixture {
protected:
    QString Enabled() const
    {
        return EnabledControls(*this, [this](const char *id) { return Control(id); });
    }

    // Opens the popup with this title from the menu bar by a click, returns its commands'
    // texts and enabled states in menu order and closes it again.
    using States = std::vector<std::pair<QString, bool>>;
    States OpenPopup(const QString &title)
    {
        QMenuBar *bar = window->MenuBar();
        QAction *popupAction = nullptr;
        // Titles are compared with their ampersands, so a caller passes "Hea&p" and not "Heap".
        for (QAction *action : bar->actions()) {
            if (action->text() == title)
                popupAction = action;
        }
        EXPECT_NE(popupAction, nullptr);
        // A real click opens the popup instead of reading the actions directly, so whatever the
        // window does to its commands when a popup opens has happened before their states are
        // read.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(popupAction).center());
        QMenu *menu = popupAction->menu();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        States states;
        // An action without a text is kept too: the "Hea&p" popup yields {"", true} between its
        // fits and "&Manual". Expected lists must therefore hold an entry for it.
        for (QAction *command : menu->actions())
            states.emplace_back(command->text(), command->isEnabled());
        // A popup left open would take the mouse click with which the next call opens another one.
        menu->close();
        return states;
    }
};

TEST_F(ShellTest, StartsWithEveryHeapSizeAndNothingSelected)
{
    auto *box = Control<QComboBox>(kHeapSizeBox);
    EXPECT_EQ(Texts(*box), (QStringList{"1K", "2K", "4K", "8K", "16K", "32K", "64K", "128K", "256K"}));
    // The item data is the size in bytes and doubles with each entry: entry 0 is 1024 for "1K",
    // entry 8 is 1024 << 8 = 262144 for "256K".
    for (int i = 0; i < box->count(); ++i)
        EXPECT_EQ(box->itemData(i).toUInt(), 1024u << i) << "entry " << i;
    // With no entry chosen there is no size to create a heap from; the next test shows Create
    // disabled in this state.
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_EQ(window->windowTitle(), "Heapwright");
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_FALSE(Control(kMinimumSizeFrame)->isVisible());
}

TEST_F(ShellTest, ControlsFollowHeapSelectionAndRecordBox)
{
    // These three stay enabled through every heap and selection state of this test. Size is left
    // out because it follows the record box.
    const QString always = QStringLiteral("%1 %2 %3").arg(kCaptureButton).arg(kClearLogButton).arg(kRecordBox);
    EXPECT_EQ(Enabled(), QStringLiteral("%1 %2").arg(kHeapSizeBox).arg(always));

    ChooseHeapSize(2);
    EXPECT_EQ(Enabled(), QStringLiteral("%1 %2 %3").arg(kHeapSizeBox).arg(kCreateHeapButton).arg(always));

    // Size depends on recording alone: it turns on here although no heap exists yet.
    SetRecord(true);
    EXPECT_TRUE(Button(kSizeButton)->isEnabled());
    SetRecord(false);
    EXPECT_FALSE(Button(kSizeButton)->isEnabled());

    Click(kCreateHeapButton);
    // A heap swaps the two groups: the size box and Create go off, these five come on. Free block
    // stays off until an allocated block is selected.
    const QString withHeap = QStringLiteral("%1 %2 %3 %4 %5")
                                 .arg(kFreeHeapButton)
                                 .arg(kCoalesceButton)
                                 .arg(kAlloc1KButton)
                                 .arg(kAlloc64KButton)
                                 .arg(kSmallAllocButton);
    EXPECT_EQ(Enabled(), withHeap + " " + always);

    Click(kAlloc1KButton); // selects the new block
    EXPECT_EQ(Enabled(), QStringLiteral("%1 %2 %3").arg(withHeap).arg(kFreeBlockButton).arg(always));

    // A click on the free block's row takes Free away; one on the allocated row gives it back.
    const Rect freeRow = FromQRect(List()->RowRect(1));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, QPoint(freeRow.left + 3, freeRow.top + 2));
    EXPECT_EQ(List()->Selected(), 1);
    EXPECT_FALSE(Button(kFreeBlockButton)->isEnabled());
    const Rect usedRow = FromQRect(List()->RowRect(0));
    // The click goes to the viewport, the child widget of a Qt scroll area that receives its mouse
    // events. Row coordinates are used there unchanged.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, QPoint(usedRow.left + 3, usedRow.top + 2));
    EXPECT_TRUE(Button(kFreeBlockButton)->isEnabled());

    // Create is enabled again at once, without a new choice in the size box: the expected string
    // is the one from before the heap was created.
    Click(kFreeHeapButton);
    EXPECT_EQ(Enabled(), QStringLiteral("%1 %2 %3").arg(kHeapSizeBox).arg(kCreateHeapButton).arg(always));
}

TEST_F(ShellTest, KeyboardFocusMovesOnToAControlThatIsEnabledAfterTheChange)
{
    ChooseHeapSize(4);
    // The button must hold the focus when it is pressed, because the test is about where the focus
    // goes when the press disables the focused button itself.
    Button(kCreateHeapButton)->setFocus();
    QTest::keyClick(Button(kCreateHeapButton), Qt::Key_Space);
    ASSERT_TRUE(window->HasHeap());
    EXPECT_EQ(QApplication::focusWidget(), Button(kFreeHeapButton));

    // Without a heap every heap button is off: the next control that takes the focus is the log.
    QTest::keyClick(Button(kFreeHeapButton), Qt::Key_Space);
    ASSERT_FALSE(window->HasHeap());
    EXPECT_EQ(QApplication::focusWidget(), Log());
}

TEST_F(ShellTest, MenuCommandsGrayWhileScriptAndLogAreEmpty)
{
    // Each expected list is compared whole, so a command added, moved or reworded fails here as
    // well as one with the wrong state.
    EXPECT_EQ(OpenPopup("&Script"), (States{{"&Save script", false}, {"&Load script", true}, {"&Play script", false},
                                           {"Play &fast", false}, {"S&top script", false}, {"&Clear script", false}, {"Ne&w script...", true},
                                           {"&Edit script...", false}, {"Step &next line", false},
                                           {"C&ompare Policies", false}}));
    EXPECT_EQ(OpenPopup("&File"), (States{{"Save Log", false}, {"Export &Map...", false}, {"Open &Trace...", true},
                                         {"Export Time&line...", false}, {"Export Timeline &Figures...", false}, {"E&xit", true}}));
    EXPECT_EQ(OpenPopup("&Edit"), (States{{"&Undo", false}, {"&Redo", false}}));
    EXPECT_EQ(OpenPopup("&View"), (States{{"&Overview", true}, {"&Legend", true}, {"&Status Bar", true}, {"&Timeline", true}}));
    EXPECT_EQ(OpenPopup("Hea&p"), (States{{"&First Fit", true}, {"&Next Fit", true}, {"&Best Fit", true}, {"&Worst Fit", true},
                                          {"", true}, {"&Manual", true}, {"&Deferred", true}, {"&Immediate", true}}));
    EXPECT_EQ(OpenPopup("&Help"), (States{{"&About...", true}, {"Script &Reference", true}}));

    // The line is put straight into the script buffer, so no recording is needed. The coalesce
    // runs without a heap and still leaves a log line, a step to undo and a step on the timeline,
    // which is what the lists below depend on.
    window->Session().ScriptBuffer() << "coalesce";
    window->Session().DoCoalesceHeap();
    // The step command's text now carries the index and text of the line it would run, "[0]
    // coalesce". Stop remains gray because a script is present but not playing.
    EXPECT_EQ(OpenPopup("&Script"), (States{{"&Save script", true}, {"&Load script", true}, {"&Play script", true},
                                           {"Play &fast", true}, {"S&top script", false}, {"&Clear script", true}, {"Ne&w script...", true},
                                           {"&Edit script...", true}, {"Step &next line [0] coalesce", true},
                                           {"C&ompare Policies", true}}));
    // A step to chart: the timeline's exports are offered.
    EXPECT_EQ(OpenPopup("&File"), (States{{"Save Log", true}, {"Export &Map...", false}, {"Open &Trace...", true},
                                         {"Export Time&line...", true}, {"Export Timeline &Figures...", true}, {"E&xit", true}}));
    EXPECT_EQ(OpenPopup("&Edit"), (States{{"&Undo coalesce heap", true}, {"&Redo", false}}));
    // Exporting the map needs a heap, not just a log or a timeline. The same heap grays the
    // policies, which can be chosen only while none exists.
    CreateHeapWithButton(1);
    EXPECT_EQ(OpenPopup("&File"), (States{{"Save Log", true}, {"Export &Map...", true}, {"Open &Trace...", true},
                                         {"Export Time&line...", true}, {"Export Timeline &Figures...", true}, {"E&xit", true}}))
        << "a heap to export";
    EXPECT_EQ(OpenPopup("Hea&p"), (States{{"&First Fit", false}, {"&Next Fit", false}, {"&Best Fit", false}, {"&Worst Fit", false},
                                          {"", true}, {"&Manual", false}, {"&Deferred", false}, {"&Immediate", false}}))
        << "for the next heap";

    window->Menu().clearScript->trigger();
    EXPECT_TRUE(window->Session().ScriptBuffer().isEmpty());
    Click(kClearLogButton);
    EXPECT_EQ(Log()->Count(), 0);
}

TEST(PaneLayout, SplitsTheHeightWithTheOddPixelToTheLog)
{
    // cx and cy are the size of the client area, and expected holds the three panes after the
    // layout.
    struct Case {
        int cx, cy;
        PaneRects expected;
    };
    // The old sizes of log and map (100 by 50) and the list's old height do not show in the
    // results. What carries over is the log's corner, the map's left edge, and the list's corner
    // and width.
    const QRect log(300, 2, 100, 50), map(300, 60, 100, 50), list(0, 300, 290, 20);
    // At height 501 the rows add up as 2 above the log, 247 for the log, 6 between, 246 for the
    // map. At 500 both panes get 246. The width is 700 - 300 = 400, and the list reaches the
    // bottom with 501 - 300 = 201 rows. In a client area of 0 by 0 the sizes stop at 0 instead of
    // turning negative.
    const std::vector<Case> cases{
        {700, 501, {QRect(300, 2, 400, 247), QRect(300, 255, 400, 246), QRect(0, 300, 290, 201)}},
        {700, 500, {QRect(300, 2, 400, 246), QRect(300, 254, 400, 246), QRect(0, 300, 290, 200)}},
        {0, 0, {QRect(300, 2, 0, 0), QRect(300, 4, 0, 0), QRect(0, 300, 290, 0)}}, // minimized
    };
    for (const Case &c : cases) {
        const PaneRects got = LayoutPanes(c.cx, c.cy, 2, log, map, list);
        EXPECT_EQ(got.log, c.expected.log) << c.cx << "x" << c.cy;
        EXPECT_EQ(got.map, c.expected.map) << c.cx << "x" << c.cy;
        EXPECT_EQ(got.list, c.expected.list) << c.cx << "x" << c.cy;
    }
}

TEST_F(ShellTest, ResizingFitsThePanesToTheClientArea)
{
    // The pixel values below hold only for this edge width, so another value ends the test here
    // instead of failing each of them.
    ASSERT_EQ(kEdgeWidth, 2);
    // The menu bar above the client area, the legend and the status bar below it.
    const int extraHeight = window->height() - window->Client()->height();
    // Adding the height outside the client area gives a client of exactly 501 rows, so the panes
    // must come out as in the 501 case of the PaneLayout test.
    window->resize(900, 501 + extraHeight);
    ASSERT_EQ(window->Client()->height(), 501);
    EXPECT_EQ(Log()->height(), 247);
    EXPECT_EQ(Map()->height(), 246);
    EXPECT_EQ(Map()->y(), 255);
    // QRect::right() and bottom() give the last pixel inside the rectangle, hence the + 1 to
    // compare with a width or height.
    EXPECT_EQ(Log()->geometry().right() + 1, 900);
    EXPECT_EQ(Map()->geometry().right() + 1, 900);
    EXPECT_EQ(List()->geometry().bottom() + 1, 501);

    window->resize(10, 10); // held at the minimum: the hidden frame plus the rows around it
    const QRect frame = Control(kMinimumSizeFrame)->geometry();
    EXPECT_EQ(window->size(), QSize(frame.width(), frame.height() + extraHeight));
}

TEST_F(ShellTest, EnterAndEscapeDoNothingWhileCloseAndExitEnd)
{
    int finished = 0;
    QObject::connect(window.get(), &QDialog::finished, [&finished](int) { ++finished; });
    Button(kCoalesceButton)->setFocus();
    // A plain QDialog rejects itself on Escape and presses its default button on Enter. The main
    // window is a QDialog too and must do neither, whether the key reaches the window or one of
    // its buttons.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(window.get(), key);
    QTest::keyClick(Button(kCoalesceButton), Qt::Key_Escape);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(window->isVisible());

    EXPECT_TRUE(window->close()); // the close box, and Alt+F4 through the window manager
    EXPECT_EQ(finished, 1);
    // QDialog by itself answers a close with Rejected, so this checks that the close box ends the
    // window as accepted.
    EXPECT_EQ(window->result(), QDialog::Accepted);

    // Shown again so that Exit acts on an open window; the count goes from 1 to 2.
    window->show();
    window->Menu().exit->trigger();
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ShellTest, ExitDuringPlayStopsThePlayAndCloses)
{
    int finished = 0;
    QObject::connect(window.get(), &QDialog::finished, [&finished](int) { ++finished; });
    window->Session().ScriptBuffer() = QStringList{"create 4096", "alloc 16", "alloc 16", "alloc 16"};
    window->Menu().playScript->trigger();
    // The command returns while the play is still waiting in its pause, so Exit below meets a play
    // that is under way.
    ASSERT_TRUE(window->Session().IsPlaying()) << "in the pause after the first allocation";
    window->Menu().exit->trigger();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->Session().IsPlaying());
    // The two records are the first block of 16 and the free rest of the heap. Either of the
    // remaining "alloc 16" lines would have raised the count.
    EXPECT_EQ(window->Session().AllocationCount(), 2) << "no line played after the close";
}

TEST_F(ShellTest, AboutBoxShowsNameVersionAndIconsAndClosesWithOk)
{
    QString caption, text;
    int icons = 0;
    // Queued before the box is opened, because the trigger below returns only after the box has
    // closed. The box's own event loop runs this function, which reads the box and then ends it.
    QTimer::singleShot(0, [&] {
        QWidget *about = QApplication::activeModalWidget();
        ASSERT_NE(about, nullptr);
        caption = about->windowTitle();
        // Labels with a picture are counted as icons; the other label supplies the text.
        for (const QLabel *label : about->findChildren<QLabel *>()) {
            if (!label->pixmap().isNull())
                ++icons;
            else
                text = label->text();
        }
        QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    });
    window->Menu().about->trigger();
    EXPECT_EQ(caption, "About Heapwright");
    EXPECT_EQ(text, "Heapwright, Version 1.0");
    EXPECT_EQ(icons, 2);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ShellTest, AnswersTheMemoryMap)
{
    CreateHeapWithButton(1);
    window->Session().DoAllocate(8);
    window->Session().DoAllocate(16);
    // Clears the selection so that the map's host starts with nothing to report.
    window->Session().Select(-1);
    MemoryMapHost &host = window->MapHost();
    // The map names blocks by their data address, the session by index. The record is looked up at
    // each call, so the address is the current one.
    const auto address = [this](int index) { return window->Session().AllocationRecord(index)->data; };

    EXPECT_EQ(host.QuerySelected(), nullptr);
    host.Select(address(1));
    EXPECT_EQ(List()->Selected(), 1);
    EXPECT_TRUE(Button(kFreeBlockButton)->isEnabled());
    EXPECT_EQ(host.QuerySelected(), address(1));
    host.Select(reinterpret_cast<void *>(std::uintptr_t{12345})); // no block there
    EXPECT_EQ(List()->Selected(), 1);

    const int logCount = Log()->Count();
    host.Free(address(0));
    // A requested size of 0 marks the record as free. It keeps index 0 and stays selected, and
    // Free goes off because the selected block is no longer allocated.
    EXPECT_EQ(window->Session().AllocationRecord(0)->requested, 0u);
    EXPECT_EQ(List()->Selected(), 0);
    EXPECT_FALSE(Button(kFreeBlockButton)->isEnabled());
    EXPECT_EQ(Log()->Count(), logCount + 1) << "logged as the Free button logs it";
    host.Free(nullptr); // a null block frees nothing
    // Unlike the unknown address given to Select above, which left the selection alone, a null
    // block clears it, and no line is logged.
    EXPECT_EQ(List()->Selected(), -1);
    EXPECT_EQ(Log()->Count(), logCount + 1);
}

TEST_F(ShellTest, OffersTheScriptPlayerWhatItNeeds)
{
    window->Session().SetRecording(true);
    EXPECT_TRUE(window->Session().IsRecording());
    EXPECT_TRUE(Button(kSizeButton)->isEnabled()) << "ticking by the program updates Size too";
    window->Session().SetRecording(false);
    EXPECT_FALSE(Button(kSizeButton)->isEnabled());

    PaintCounter paints;
    Map()->installEventFilter(&paints);
    // No events are processed between this call and the check, so a paint that was merely
    // scheduled would leave the count at 0.
    window->ShowPause(100);
    EXPECT_EQ(paints.paints, 1) << "painted at once, without an event loop";

    const auto resized = [this](int width, int height) {
        bool applied = false;
        // The new size is applied later and reported through the callback. The callback writes to
        // a local variable, so the loop must not end before it has run.
        window->SetOuterSize(width, height, [&applied] { applied = true; });
        while (!applied)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    };
    resized(700, 500);
    // The requested size includes the window manager's frame, hence frameGeometry().
    EXPECT_EQ(window->frameGeometry().size(), QSize(700, 500));
    resized(1, 1);
    EXPECT_EQ(window->size(), window->minimumSize());
    resized(1 << 30, 1 << 30); // no larger than the desktop
    EXPECT_EQ(window->size(), window->screen()->virtualSize());
    // Without a heap index 0 has no record, and it gives null just as the negative index does.
    EXPECT_EQ(window->Session().AllocationRecord(0), nullptr);
    EXPECT_EQ(window->Session().AllocationRecord(-1), nullptr);
}
