// Traces in the real window: File > Open Trace... with its heap-size field, a refused trace,
// Script > Play fast with its progress and Escape, and View > Timeline moving the heap, the
// map and the list to the step clicked.
#include "ScriptWindowFixture.h"

#include "../trace/NamedBlockPlayer.h"
#include "../trace/RandomTrace.h"
#include "tests/support/DialogSeams.h"

#include "app/TraceFiles.h"
#include "heap/MyHeapChain.h"
#include "views/HeapStatusBar.h"
#include "views/TimelineView.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

namespace {

class TraceWindow : public ScriptWindowFixture {
protected:
    QString WriteTrace(const QByteArray &text, const QString &name = QStringLiteral("work.rep"))
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }

    // File > Open Trace...: the file dialog answers with the path, then the heap-size field is
    // filled in as a person types and OK is clicked (or Cancel, also when OK is disabled).
    // Returns whether OK was enabled.
    bool OpenTraceFromMenu(const QString &path, const QString &typed, bool ok = true)
    {
        seams.answer = path;
        bool answered = false;
        QTimer::singleShot(0, window.get(), [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("heapSize"));
            ASSERT_NE(field, nullptr);
            QTest::keyClicks(field, typed);
            auto *buttons = dialog->findChild<QDialogButtonBox *>();
            QPushButton *button = buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel);
            answered = button->isEnabled();
            if (answered)
                ClickAtCentre(*button);
            else
                ClickAtCentre(*buttons->button(QDialogButtonBox::Cancel));
        });
        QMenu *file = window->Menu().file;
        emit file->aboutToShow();
        EXPECT_TRUE(window->Menu().openTrace->isEnabled());
        window->Menu().openTrace->trigger();
        return answered;
    }

    void PlayFastFromMenu()
    {
        OpenScriptMenu();
        ASSERT_TRUE(window->Menu().playFast->isEnabled());
        window->Menu().playFast->trigger();
        WaitForPlayEnd();
    }

    QTemporaryDir folder;
    DialogSeams seams;
};

TEST_F(TraceWindow, OpenTraceWithAHeapSizeFillsTheBufferAndSaysWhy)
{
    const QString path = WriteTrace("3\n4\na 0 100\na 1 200\nr 0 300\nf 1\n");
    ASSERT_TRUE(OpenTraceFromMenu(path, QStringLiteral("32768")));
    EXPECT_EQ(seams.requests.size(), 1u);
    EXPECT_FALSE(seams.requests.front().save);
    const QStringList expected{QStringLiteral("# Heap of 32768 bytes, as given"), QStringLiteral("create 32768"),
                               QStringLiteral("alloc 100 as #0"), QStringLiteral("alloc 200 as #1"),
                               QStringLiteral("realloc #0 300"), QStringLiteral("dealloc #1")};
    EXPECT_EQ(window->Session().ScriptBuffer(), expected);
    EXPECT_EQ(window->StatusBar()->ChangeText(), QStringLiteral("Heap of 32768 bytes, as given"));
    EXPECT_TRUE(LogTexts().last().startsWith(QStringLiteral("Trace \"%1\" opened as 6 script lines.").arg(path)));

    // The field left empty lets the trace choose, and says why.
    ASSERT_TRUE(OpenTraceFromMenu(path, QString()));
    EXPECT_EQ(window->Session().ScriptBuffer().at(1), QStringLiteral("create 65536"));
    EXPECT_TRUE(window->StatusBar()->ChangeText().startsWith(QStringLiteral("Heap of 65536 bytes: the smallest power of two")));
    PlayFastFromMenu();
    EXPECT_EQ(Blocks(), (std::vector<Block>{{100, 0}, {200, 0}, {300, 300}, {65536 - 40 - 3 * 12 - 600, 0}}));
}

TEST_F(TraceWindow, ASizeThatIsNoNumberKeepsOkDisabledAndCancelChangesNothing)
{
    window->Session().ReplaceScript({QStringLiteral("create 1024")});
    const QString path = WriteTrace("1\n1\na 0 10\n");
    EXPECT_FALSE(OpenTraceFromMenu(path, QStringLiteral("12x")));
    EXPECT_FALSE(OpenTraceFromMenu(path, QStringLiteral("99999999999")));
    EXPECT_FALSE(OpenTraceFromMenu(path, QStringLiteral("0")));
    EXPECT_TRUE(OpenTraceFromMenu(path, QStringLiteral("4096"), false));
    EXPECT_EQ(window->Session().ScriptBuffer(), QStringList{QStringLiteral("create 1024")});
}

TEST_F(TraceWindow, ARefusedTraceShowsItsFirstErrorsAndChangesNothing)
{
    window->Session().ReplaceScript({QStringLiteral("create 1024")});
    const QString path = WriteTrace("2\n3\na 0 10\nq 1\nf 5\n");
    ASSERT_FALSE(window->OpenTrace(path));
    ASSERT_EQ(seams.boxes.size(), 1);
    EXPECT_TRUE(seams.boxes.front().startsWith(QStringLiteral("Trace \"%1\" refused: 2 lines in error\nTrace line 4:").arg(path)))
        << seams.boxes.front().toStdString();
    EXPECT_TRUE(seams.boxes.front().contains(QStringLiteral("Trace line 5:")));
    EXPECT_EQ(window->Session().ScriptBuffer(), QStringList{QStringLiteral("create 1024")});
    // A file that cannot be read is refused the same way.
    EXPECT_FALSE(window->OpenTrace(folder.filePath(QStringLiteral("missing.rep"))));
    EXPECT_EQ(seams.boxes.size(), 2);
}

TEST_F(TraceWindow, PlayFastPlaysToTheChainOfTheTraceWithProgressAndEscapeStopsIt)
{
    const QString path = WriteTrace(RandomTrace(5, 20000));
    ASSERT_TRUE(window->OpenTrace(path, 16384));
    int progressShown = 0;
    bool barShown = false;
    const QMetaObject::Connection counting =
        QObject::connect(&window->Session().Player(), &ScriptPlayer::progressed, window.get(), [&] {
            ++progressShown;
            barShown = barShown || window->PlayProgress()->isVisible();
        });
    PlayFastFromMenu();
    QObject::disconnect(counting);
    EXPECT_GT(progressShown, 0);
    EXPECT_TRUE(barShown);
    EXPECT_FALSE(window->PlayProgress()->isVisible());
    EXPECT_TRUE(Counting().pauseLengths.empty()); // no pauses
    NamedBlockPlayer expected;
    expected.PlayTrace(trace::ParseTrace(RandomTrace(5, 20000)).trace, 16384);
    EXPECT_EQ(ReadMyHeapChain(window->Session().Heap()), expected.Chain()) ;
    // The views show the end of the play.
    EXPECT_EQ(List()->Count(), window->Session().AllocationCount());

    // Escape, pressed as a person presses it once the play has shown its first progress.
    const QMetaObject::Connection stopping = QObject::connect(&window->Session().Player(), &ScriptPlayer::progressed,
                                                              window.get(), [this] { QTest::keyClick(window.get(), Qt::Key_Escape); });
    PlayFastFromMenu();
    QObject::disconnect(stopping);
    EXPECT_TRUE(LogTexts().filter(QStringLiteral("Script stopped")).size() == 1) << LogTexts().last().toStdString();
}

// A fresh window that plays the same lines until its history has `steps` steps.
std::unique_ptr<MainWindow> FreshPlayOf(const QStringList &lines, std::size_t steps)
{
    auto fresh = std::make_unique<MainWindow>();
    fresh->Session().ReplaceScript(lines);
    fresh->Session().Player().SetPauseMilliseconds(0);
    while (fresh->Session().History().StepCount() < steps && fresh->Session().Player().Step()) {
        while (fresh->Session().IsPlaying())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return fresh;
}

TEST_F(TraceWindow, TheTimelineMovesTheHeapTheMapAndTheListToTheStepClicked)
{
    const QString path = WriteTrace(RandomTrace(11, 600));
    ASSERT_TRUE(window->OpenTrace(path));
    PlayFastFromMenu();
    emit window->Menu().view->aboutToShow();
    window->Menu().showTimeline->trigger();
    TimelineView *timeline = window->Timeline();
    ASSERT_TRUE(timeline->isVisible());
    const auto steps = static_cast<int>(window->Session().History().StepCount());
    ASSERT_GT(steps, 300);
    EXPECT_EQ(timeline->StepCount(), steps + 1);
    EXPECT_EQ(timeline->CurrentStep(), steps);

    const QRect plot = timeline->PlotRect();
    for (const int x : {plot.left() + plot.width() / 3, plot.left(), plot.right()}) {
        ClickAt(*timeline, QPoint(x, plot.center().y()));
        const int step = timeline->StepAtX(x);
        EXPECT_EQ(timeline->CurrentStep(), step);
        ASSERT_EQ(window->Session().History().Position(), static_cast<std::size_t>(step));
        const std::unique_ptr<MainWindow> fresh = FreshPlayOf(window->Session().ScriptBuffer(), static_cast<std::size_t>(step));
        ASSERT_EQ(fresh->Session().History().StepCount(), static_cast<std::size_t>(step));
        EXPECT_EQ(ReadMyHeapChain(window->Session().Heap()), ReadMyHeapChain(fresh->Session().Heap())) << "step " << step;
        const auto *freshList = fresh->Client()->findChild<AllocationList *>(QString::fromLatin1(controls::kAllocationList));
        ASSERT_EQ(List()->Count(), freshList->Count());
        for (int i = 0; i < List()->Count(); ++i) {
            EXPECT_EQ(List()->Record(i)->size, freshList->Record(i)->size);
            EXPECT_EQ(List()->Record(i)->requested, freshList->Record(i)->requested);
        }
        // The map's blocks, by their place in the region.
        const auto placed = [](const MemoryMapView &map) {
            std::vector<std::tuple<std::ptrdiff_t, std::uint32_t, std::uint32_t>> blocks;
            for (const MapBlock &block : map.blocks)
                blocks.emplace_back(static_cast<const char *>(block.block) - static_cast<const char *>(map.base), block.size, block.allocated);
            return blocks;
        };
        EXPECT_EQ(placed(*Map()), placed(*fresh->MemoryMap()));
        for (int f = 0; f < HeapStatusBar::kFigureCount; ++f) {
            const auto figure = static_cast<HeapStatusBar::Figure>(f);
            EXPECT_EQ(window->StatusBar()->FigureText(figure), fresh->StatusBar()->FigureText(figure)) << "step " << step;
        }
    }

    // A new operation after the jump replaces the undone steps on the timeline.
    const int at = timeline->CurrentStep();
    Click(controls::kCoalesceButton);
    EXPECT_EQ(timeline->StepCount(), at + 2);
    EXPECT_EQ(timeline->CurrentStep(), at + 1);

    // A trace part-way through with its timeline, for a person to look at.
    ClickAt(*timeline, QPoint(plot.left() + plot.width() / 2, plot.center().y()));
    const QString artifacts = qEnvironmentVariable("HW_ARTIFACTS", QStringLiteral(HW_ARTIFACTS_DIR));
    QDir().mkpath(artifacts);
    EXPECT_TRUE(window->grab().save(QDir(artifacts).filePath(QStringLiteral("trace-timeline.png"))));
}

// Clicks the menu's title in the bar, then its item, as a person chooses it.
void ChooseFromMenuBar(MainWindow &window, QMenu &menu, QAction &item)
{
    QMenuBar *bar = window.MenuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu.menuAction()).center());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    ASSERT_TRUE(item.isEnabled()) << item.text().toStdString();
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(&item).center());
}

// A trace opened from the File menu, stepped part-way with F10 and its timeline shown from the
// View menu, all as a person does it: the picture kept shows the cursor at the step played.
TEST_F(TraceWindow, ATracePartWayThroughShowsItsCursorAtTheStepPlayed)
{
    const QString path = WriteTrace(RandomTrace(7, 400));
    seams.answer = path;
    // The heap-size field left empty, OK is clicked once the dialog is up.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, window.get(), [&answer] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible())
            return;
        answer.stop();
        ClickAtCentre(*dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok));
    });
    answer.start(10);
    ChooseFromMenuBar(*window, *window->Menu().file, *window->Menu().openTrace);
    const QDeadlineTimer deadline(10000);
    while (answer.isActive() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_EQ(window->Session().ScriptBuffer().size(), 402) << "the comment, the create and 400 operations";

    // The comment, the create, then 120 of the operations, each step waited for as a person
    // waits for the line to show.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    constexpr int kPressed = 122;
    for (int i = 0; i < kPressed; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        WaitForPlayEnd();
    }
    ChooseFromMenuBar(*window, *window->Menu().view, *window->Menu().showTimeline);
    TimelineView *timeline = window->Timeline();
    ASSERT_TRUE(timeline->isVisible());
    // No operation fails on the heap the trace chooses: one step for the create, one for each.
    const int played = kPressed - 1;
    ASSERT_EQ(window->Session().History().Position(), static_cast<std::size_t>(played));
    EXPECT_EQ(timeline->StepCount(), played + 1);
    EXPECT_EQ(timeline->CurrentStep(), played);

    // What the window shows: the cursor's column is drawn in the cursor's colour over the
    // plot's whole height, and the column at the first step is not.
    const QImage shown = window->grab().toImage();
    const QRect plot = timeline->PlotRect();
    const auto cursorRows = [&](int step) {
        const QPoint top = timeline->mapTo(window.get(), QPoint(timeline->StepX(step), plot.top()));
        int rows = 0;
        for (int y = 0; y < plot.height(); ++y)
            rows += shown.pixelColor(top.x(), top.y() + y) == timeline->CursorColor() ? 1 : 0;
        return rows;
    };
    EXPECT_EQ(cursorRows(played), plot.height());
    EXPECT_LT(cursorRows(0), plot.height() / 2);
    EXPECT_GT(timeline->StepX(played), timeline->StepX(0) + plot.width() / 2) << "the played steps fill the chart";

    const QString artifacts = qEnvironmentVariable("HW_ARTIFACTS", QStringLiteral(HW_ARTIFACTS_DIR));
    QDir().mkpath(artifacts);
    EXPECT_TRUE(shown.save(QDir(artifacts).filePath(QStringLiteral("trace-with-timeline.png"))));
}

} // namespace
