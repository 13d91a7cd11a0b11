// The window around the heap operations: start state, enabling rules, menu grays, layout,
// ending the window and the answers to the memory map's messages.
#include "MainWindowFixture.h"

#include "platform/Gdi.h"
#include "app/PaneLayout.h"
#include "platform/DialogBuilder.h"
#include "platform/MenuBuilder.h"
#include "tests/support/PaintCounter.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

using namespace resources;

namespace {

QStringList Texts(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

// Which of the state-dependent controls are enabled, in a readable form.
QString EnabledControls(const MainWindowFixture &, const std::function<QWidget *(int)> &control)
{
    QStringList on;
    for (const int id : {kHeapSizeBox, kCreateHeapButton, kFreeHeapButton, kCoalesceButton, kAlloc1KButton,
                         kAlloc64KButton, kSmallAllocButton, kFreeBlockButton, kSizeButton, kCaptureButton,
                         kClearLogButton, kRecordBox}) {
        if (control(id)->isEnabled())
            on << QString::number(id);
    }
    return on.join(QLatin1Char(' '));
}

} // namespace

class ShellTest : public MainWindowFixture {
protected:
    QString Enabled() const
    {
        return EnabledControls(*this, [this](int id) { return Control(id); });
    }

    // Opens the popup with this title from the menu bar by a click, returns its commands'
    // enabled states and closes it again.
    std::map<unsigned, bool> OpenPopup(const QString &title)
    {
        QMenuBar *bar = window->MenuBar();
        QAction *popupAction = nullptr;
        for (QAction *action : bar->actions()) {
            if (action->text() == title)
                popupAction = action;
        }
        EXPECT_NE(popupAction, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(popupAction).center());
        QMenu *menu = popupAction->menu();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        std::map<unsigned, bool> states;
        for (QAction *command : menu->actions()) {
            if (const unsigned id = platform::CommandId(command))
                states[id] = command->isEnabled();
        }
        menu->close();
        return states;
    }
};

TEST_F(ShellTest, StartsWithEveryHeapSizeAndNothingSelected)
{
    auto *box = Control<QComboBox>(kHeapSizeBox);
    EXPECT_EQ(Texts(*box), (QStringList{"1K", "2K", "4K", "8K", "16K", "32K", "64K", "128K", "256K"}));
    for (int i = 0; i < box->count(); ++i)
        EXPECT_EQ(box->itemData(i).toUInt(), 1024u << i) << "entry " << i;
    EXPECT_EQ(box->currentIndex(), -1);
    EXPECT_EQ(window->windowTitle(), "Heapwright");
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_FALSE(Control(kMinimumSizeFrame)->isVisible());
}

TEST_F(ShellTest, ControlsFollowHeapSelectionAndRecordBox)
{
    const QString always = QStringLiteral("%1 %2 %3").arg(kCaptureButton).arg(kClearLogButton).arg(kRecordBox);
    EXPECT_EQ(Enabled(), QStringLiteral("%1 %2").arg(kHeapSizeBox).arg(always));

    ChooseHeapSize(2);
    EXPECT_EQ(Enabled(), QStringLiteral("%1 %2 %3").arg(kHeapSizeBox).arg(kCreateHeapButton).arg(always));

    SetRecord(true);
    EXPECT_TRUE(Button(kSizeButton)->isEnabled());
    SetRecord(false);
    EXPECT_FALSE(Button(kSizeButton)->isEnabled());

    Click(kCreateHeapButton);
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
    const platform::Rect freeRow = platform::FromQRect(List()->RowRect(1));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, QPoint(freeRow.left + 3, freeRow.top + 2));
    EXPECT_EQ(List()->Selected(), 1);
    EXPECT_FALSE(Button(kFreeBlockButton)->isEnabled());
    const platform::Rect usedRow = platform::FromQRect(List()->RowRect(0));
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, QPoint(usedRow.left + 3, usedRow.top + 2));
    EXPECT_TRUE(Button(kFreeBlockButton)->isEnabled());

    Click(kFreeHeapButton);
    EXPECT_EQ(Enabled(), QStringLiteral("%1 %2 %3").arg(kHeapSizeBox).arg(kCreateHeapButton).arg(always));
}

TEST_F(ShellTest, KeyboardFocusMovesOnToAControlThatIsEnabledAfterTheChange)
{
    ChooseHeapSize(4);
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
    using States = std::map<unsigned, bool>;
    EXPECT_EQ(OpenPopup("&Script"), (States{{kCmdSaveScript, false}, {kCmdLoadScript, true}, {kCmdPlayScript, false},
                                           {kCmdStopScript, false}, {kCmdClearScript, false}, {kCmdEditScript, false},
                                           {kCmdStepScript, false}}));
    EXPECT_EQ(OpenPopup("&File"), (States{{kCmdSaveLog, false}, {kCmdExportMap, false}, {kCmdExit, true}}));
    EXPECT_EQ(OpenPopup("&Edit"), (States{{kCmdUndo, false}, {kCmdRedo, false}}));
    EXPECT_EQ(OpenPopup("&Help"), (States{{kCmdAbout, true}}));

    window->ScriptBuffer() << "coalesce";
    window->DoCoalesceHeap();
    EXPECT_EQ(OpenPopup("&Script"), (States{{kCmdSaveScript, true}, {kCmdLoadScript, true}, {kCmdPlayScript, true},
                                           {kCmdStopScript, false}, {kCmdClearScript, true}, {kCmdEditScript, true},
                                           {kCmdStepScript, true}}));
    EXPECT_EQ(OpenPopup("&File"), (States{{kCmdSaveLog, true}, {kCmdExportMap, false}, {kCmdExit, true}}));
    EXPECT_EQ(OpenPopup("&Edit"), (States{{kCmdUndo, true}, {kCmdRedo, false}}));
    CreateHeapWithButton(1);
    EXPECT_EQ(OpenPopup("&File"), (States{{kCmdSaveLog, true}, {kCmdExportMap, true}, {kCmdExit, true}}))
        << "a heap to export";

    platform::FindCommand(*window->MenuBar(), kCmdClearScript)->trigger();
    EXPECT_TRUE(window->ScriptBuffer().isEmpty());
    Click(kClearLogButton);
    EXPECT_EQ(Log()->Count(), 0);
}

TEST(PaneLayout, SplitsTheHeightWithTheOddPixelToTheLog)
{
    struct Case {
        int cx, cy;
        PaneRects expected;
    };
    const QRect log(300, 2, 100, 50), map(300, 60, 100, 50), list(0, 300, 290, 20);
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
    ASSERT_EQ(platform::EdgeWidth(), 2);
    // The menu bar above the client area, the legend and the status bar below it.
    const int extraHeight = window->height() - window->Client()->height();
    window->resize(900, 501 + extraHeight);
    ASSERT_EQ(window->Client()->height(), 501);
    EXPECT_EQ(Log()->height(), 247);
    EXPECT_EQ(Map()->height(), 246);
    EXPECT_EQ(Map()->y(), 255);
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
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(window.get(), key);
    QTest::keyClick(Button(kCoalesceButton), Qt::Key_Escape);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(window->isVisible());

    EXPECT_TRUE(window->close()); // the close box, and Alt+F4 through the window manager
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(window->result(), QDialog::Accepted);

    window->show();
    platform::FindCommand(*window->MenuBar(), kCmdExit)->trigger();
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ShellTest, CloseDuringPlayWaitsForThePlayToEnd)
{
    int finished = 0;
    QObject::connect(window.get(), &QDialog::finished, [&finished](int) { ++finished; });
    window->BeginPlay();
    EXPECT_FALSE(window->close());
    platform::FindCommand(*window->MenuBar(), kCmdExit)->trigger();
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(window->isVisible());
    window->EndPlay();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ShellTest, AboutBoxShowsTemplate100AndClosesWithOk)
{
    QString caption, text;
    int icons = 0;
    QTimer::singleShot(0, [&] {
        QWidget *about = QApplication::activeModalWidget();
        ASSERT_NE(about, nullptr);
        caption = about->windowTitle();
        for (const QLabel *label : about->findChildren<QLabel *>()) {
            if (!label->pixmap().isNull())
                ++icons;
            else
                text = label->text();
        }
        QTest::mouseClick(about->findChild<QPushButton *>(QStringLiteral("control1")), Qt::LeftButton);
    });
    platform::FindCommand(*window->MenuBar(), kCmdAbout)->trigger();
    EXPECT_EQ(caption, "About Heapwright");
    EXPECT_EQ(text, "Heapwright, Version 1.0");
    EXPECT_EQ(icons, 2);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ShellTest, AnswersTheMemoryMap)
{
    CreateHeapWithButton(1);
    window->DoAllocate(8);
    window->DoAllocate(16);
    List()->Select(-1);
    MemoryMapHost &host = *window;
    const auto address = [this](int index) { return window->AllocationRecord(index)->data; };

    EXPECT_EQ(host.QuerySelected(), nullptr);
    host.Select(address(1));
    EXPECT_EQ(List()->Selected(), 1);
    EXPECT_TRUE(Button(kFreeBlockButton)->isEnabled());
    EXPECT_EQ(host.QuerySelected(), address(1));
    host.Select(reinterpret_cast<void *>(std::uintptr_t{12345})); // no block there
    EXPECT_EQ(List()->Selected(), 1);

    const int logCount = Log()->Count();
    host.Free(address(0));
    EXPECT_EQ(window->AllocationRecord(0)->requested, 0u);
    EXPECT_EQ(List()->Selected(), 0);
    EXPECT_FALSE(Button(kFreeBlockButton)->isEnabled());
    host.Free(nullptr); // a null block frees nothing
    EXPECT_EQ(List()->Selected(), -1);
    EXPECT_EQ(Log()->Count(), logCount);
}

TEST_F(ShellTest, OffersTheScriptPlayerWhatItNeeds)
{
    window->SetRecording(true);
    EXPECT_TRUE(window->IsRecording());
    EXPECT_TRUE(Button(kSizeButton)->isEnabled()) << "ticking by the program updates Size too";
    window->SetRecording(false);
    EXPECT_FALSE(Button(kSizeButton)->isEnabled());

    PaintCounter paints;
    Map()->installEventFilter(&paints);
    window->RepaintMemoryMap();
    EXPECT_EQ(paints.paints, 1) << "painted at once, without an event loop";
    Map()->update();
    window->Sleep(1);
    EXPECT_EQ(paints.paints, 2) << "the pause keeps the window painting";

    window->SetOuterSize(700, 500);
    EXPECT_EQ(window->frameGeometry().size(), QSize(700, 500));
    window->SetOuterSize(1, 1);
    EXPECT_EQ(window->size(), window->minimumSize());
    window->SetOuterSize(1 << 30, 1 << 30); // no larger than the desktop
    EXPECT_EQ(window->size(), window->screen()->virtualSize());
    EXPECT_EQ(window->AllocationRecord(0), nullptr);
    EXPECT_EQ(window->AllocationRecord(-1), nullptr);
    EXPECT_EQ(window->Window(), window.get());
}
