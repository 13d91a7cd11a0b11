/*
 * Drives a timeline in a shown window with simulated mouse, key and tooltip events, and judges it
 * by the steps it asks for and by the pixels it leaves on screen. The host records each request in
 * `chosen` but moves the current step only when `follows` is set, so a test that leaves it off
 * must set the step itself. Cursor checks look for plot columns filled from top to bottom with the
 * cursor's colour and compare them with StepX. Partial repaints are checked against a view painted
 * whole, and appended steps against steps set at once.
 */
#include "views/TimelineView.h"

#include "tests/views/TimelineTestHost.h"
#include "tests/views/TimelineWorkload.h"
#include "views/HeapStatusBar.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHelpEvent>
#include <QToolTip>

#include <string>

namespace {

// Steps whose figures all change from one to the next, on a heap of 8K.
std::vector<HeapFigures> Varied(std::size_t steps)
{
    std::vector<HeapFigures> figures;
    for (std::size_t i = 0; i < steps; ++i) {
        const auto s = static_cast<std::int64_t>(i);
        // Each remainder advances by its own stride and wraps at its own length, so neighbouring
        // steps differ in everything but the heap size: step 108 gives 3996 for the first figure,
        // step 109 gives 4033 % 4000 = 33.
        figures.push_back({(s * 37) % 4000, s % 7, 4000 + s % 100, (s * 53) % 8000, 8192});
    }
    return figures;
}

// Opaque, as the pixels of the host's RGB32 images are, so that the two compare exactly.
QRgb Rgb(TimelineFigure figure) { return TimelineView::FigureColor(figure).rgb(); }

// The parameter is the number of steps in the timeline.
class TimelineClick : public ::testing::TestWithParam<int> {};

// The plot of a 320-pixel view is 312 columns wide: up to 312 steps each have their own.
TEST_P(TimelineClick, AClickOnAStepsCursorAsksForThatStep)
{
    const int steps = GetParam();
    TimelineHost host;
    host.view.SetSteps(Varied(static_cast<std::size_t>(steps)));
    const QRect plot = host.view.PlotRect();
    std::vector<int> probes;
    if (steps <= 400) {
        for (int step = 0; step < steps; ++step)
            probes.push_back(step);
    } else {
        // Clicking through thousands of steps would be slow. With 14400 steps on 312 columns a
        // column holds about 46, so 46 to 48 lie around the end of the first column.
        probes = {0, 1, 2, 46, 47, 48, 7001, steps / 2, steps - 2, steps - 1};
    }
    for (const int step : probes) {
        SCOPED_TRACE("step " + std::to_string(step) + " of " + std::to_string(steps));
        host.view.SetCurrentStep(step);
        const std::vector<int> cursor = host.CursorColumns(host.Shown());
        // Two columns would mean that the previous probe's cursor was left on screen.
        ASSERT_EQ(cursor.size(), 1u);
        EXPECT_EQ(cursor[0], host.view.StepX(step));
        if (step == 0) {
            EXPECT_EQ(cursor[0], plot.left());
        }
        // A lone step is both first and last and stands at the left edge, so it is left out here.
        if (step == steps - 1 && steps > 1) {
            EXPECT_EQ(cursor[0], plot.right());
        }
        host.chosen.clear();
        host.Click(cursor[0]);
        ASSERT_EQ(host.chosen.size(), 1u);
        if (steps <= plot.width()) {
            EXPECT_EQ(host.chosen[0], step);
        } else {
            // A column holds about steps / width steps; the click asks for one whose cursor
            // stands at the column clicked, and Left and Right reach the others.
            EXPECT_LE(std::abs(host.chosen[0] - step), steps / plot.width() + 1);
            // The host does not follow here, so the step asked for is made current by hand; it
            // must land on the very column that was clicked.
            host.view.SetCurrentStep(host.chosen[0]);
            EXPECT_EQ(host.CursorColumns(host.Shown()), cursor);
        }
    }
}

// 312 is the last count that gives each step its own column and 313 the first that makes steps
// share one; 1 and 2 are the smallest timelines with one end and with two.
INSTANTIATE_TEST_SUITE_P(Steps, TimelineClick, ::testing::Values(1, 2, 50, 312, 313, 14'400));

TEST(Timeline, ADragAsksForEachStepItReachesClampedToTheTimeline)
{
    TimelineHost host;
    host.view.SetSteps(Varied(50));
    const int y = host.view.PlotRect().center().y();
    // 50 steps over 312 columns stand about 6 pixels apart, so a move of one pixel from a step's
    // column does not reach the next step.
    const auto at = [&](int step) { return QPoint(host.view.StepX(step), y); };
    QTest::mousePress(&host.view, Qt::LeftButton, {}, at(10));
    for (int step = 11; step <= 14; ++step) {
        QTest::mouseMove(&host.view, at(step));
        QTest::mouseMove(&host.view, at(step) + QPoint(1, 0)); // still the same step
    }
    QTest::mouseMove(&host.view, QPoint(-40, y));
    QTest::mouseMove(&host.view, QPoint(host.view.width() + 60, -30));
    QTest::mouseRelease(&host.view, Qt::LeftButton, {}, QPoint(host.view.width() + 60, -30));
    QTest::mouseMove(&host.view, at(20)); // after the release: only hovering
    // Eight moves over steps 11 to 14 give four requests, since a repeated step is not asked for
    // again. The current step never changes here, so the view can't tell a repeat by it. x = -40
    // clamps to step 0 and a point past the right edge to 49, even with y above the view; neither
    // the release nor the hover adds a request.
    EXPECT_EQ(host.chosen, (std::vector<int>{10, 11, 12, 13, 14, 0, 49}));
}

TEST(Timeline, AJumpRepaintsTheOldAndTheNewCursorColumn)
{
    TimelineHost host(QSize(800, 150));
    host.view.SetSteps(PlayTimelineWorkload());
    host.view.SetCurrentStep(2000);
    // Taking the picture here also puts the first cursor on screen; without it both changes could
    // merge into one repaint and the jump would have no old column to restore.
    ASSERT_EQ(host.CursorColumns(host.Shown()), std::vector<int>{host.view.StepX(2000)});
    host.view.SetCurrentStep(11'000);
    const QImage shown = host.Shown();
    EXPECT_EQ(host.CursorColumns(shown), std::vector<int>{host.view.StepX(11'000)});
    // `shown` holds what partial repaints left behind, Painted() a complete drawing, so any stale
    // pixel makes them differ.
    EXPECT_EQ(shown, host.Painted()) << "the old cursor's column is drawn again as the chart";
    host.view.SetCurrentStep(-1);
    EXPECT_TRUE(host.CursorColumns(host.Shown()).empty()) << "no current step, no cursor";
}

TEST(Timeline, AOneStepSpikeShowsAmong14400StepsIn300Pixels)
{
    TimelineHost host(QSize(308, 150));
    ASSERT_EQ(host.view.PlotRect().width(), 300);
    std::vector<HeapFigures> figures(14'400, HeapFigures{2000, 10, 4000, 1000, 8192});
    // Each column stands for 14400 / 300 = 48 steps. An average would hide this one, as (47 * 10 +
    // 40) / 48 is about 10.6, so the column has to show its extremes.
    figures[7001].freeBlocks = 40;  // the top of its scale
    figures[9003].largestFree = 0;  // the bottom of its scale, and fragmentation at its top
    host.view.SetSteps(figures);
    const QImage shown = host.Shown();
    const QRect plot = host.view.PlotRect();
    const int spike = host.view.StepX(7001);
    const int dip = host.view.StepX(9003);
    for (int x = plot.left(); x <= plot.right(); ++x) {
        SCOPED_TRACE("x " + std::to_string(x));
        // Comparing two truth values checks both directions: the colour is at the edge in the
        // spike's column and in no other.
        EXPECT_EQ(shown.pixel(x, plot.top()) == Rgb(TimelineFigure::freeBlocks), x == spike);
        EXPECT_EQ(shown.pixel(x, plot.top()) == Rgb(TimelineFigure::fragmentation), x == dip);
        EXPECT_EQ(shown.pixel(x, plot.bottom()) == Rgb(TimelineFigure::largestFree), x == dip);
    }
}

TEST(Timeline, KeysMoveTheCursorWhenFocused)
{
    TimelineHost host;
    // The arrow keys count from the current step, so the host must make each requested step
    // current before the next key.
    host.follows = true;
    host.view.SetSteps(Varied(20));
    host.view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host.view));
    host.Click(host.view.StepX(5));
    ASSERT_EQ(QApplication::focusWidget(), &host.view);
    const auto press = [&](Qt::Key key) {
        // Sent to whichever widget has the focus, not straight to the view, so the keys arrive
        // only if the click gave the view the focus.
        QTest::keyClick(QApplication::focusWidget(), key);
        return host.view.CurrentStep();
    };
    EXPECT_EQ(press(Qt::Key_Right), 6);
    EXPECT_EQ(press(Qt::Key_Left), 5);
    EXPECT_EQ(press(Qt::Key_Left), 4);
    EXPECT_EQ(press(Qt::Key_End), 19);
    EXPECT_EQ(press(Qt::Key_Right), 19);
    EXPECT_EQ(press(Qt::Key_Home), 0);
    EXPECT_EQ(press(Qt::Key_Left), 0);
    // One click and seven keys make six requests: Right at 19 and Left at 0 ask for nothing.
    EXPECT_EQ(host.chosen, (std::vector<int>{5, 6, 5, 4, 19, 0})) << "nothing is asked past either end";
    EXPECT_EQ(host.CursorColumns(host.Shown()), std::vector<int>{host.view.StepX(0)});
    EXPECT_TRUE(host.view.accessibleDescription().startsWith("Step 0\nLargest free: 0 bytes\n"))
        << "a screen reader hears where the cursor is: " << host.view.accessibleDescription().toStdString();
}

TEST(Timeline, TheTooltipReadsAsTheStatusBar)
{
    TimelineHost host;
    // 300 steps fit the 312 columns, so StepX leads back to exactly the step under test.
    const std::vector<HeapFigures> figures = PlayTimelineWorkload(300);
    host.view.SetSteps(figures);
    HeapStatusBar bar;
    for (const int step : {0, 137, 299}) {
        SCOPED_TRACE("step " + std::to_string(step));
        const QPoint at(host.view.StepX(step), host.view.PlotRect().center().y());
        // Sending the help event directly avoids waiting for the pointer to rest.
        QHelpEvent help(QEvent::ToolTip, at, host.view.mapToGlobal(at));
        QCoreApplication::sendEvent(&host.view, &help);
        ASSERT_TRUE(QToolTip::isVisible());
        bar.ShowFigures(figures[static_cast<std::size_t>(step)]);
        const QStringList lines{QStringLiteral("Step %1").arg(step), bar.FigureText(HeapStatusBar::kLargestFree),
                                bar.FigureText(HeapStatusBar::kFreeBlocks), bar.FigureText(HeapStatusBar::kFragmentation),
                                bar.FigureText(HeapStatusBar::kUtilisation)};
        EXPECT_EQ(QToolTip::text(), lines.join('\n'));
    }
    const QPoint legend(40, 4);
    QHelpEvent above(QEvent::ToolTip, legend, host.view.mapToGlobal(legend));
    QCoreApplication::sendEvent(&host.view, &above);
    // The last step's tip is still up at this point; it gets about a second to go.
    for (int wait = 0; wait < 100 && QToolTip::isVisible(); ++wait)
        QTest::qWait(10); // a tip goes after a short fade
    EXPECT_FALSE(QToolTip::isVisible()) << "the legend has no step";
}

// At 320 pixels the legend takes two rows; each swatch is found in reading order.
TEST(Timeline, TheLegendShowsEachFigureInItsColourInOrder)
{
    for (const int width : {800, 320}) {
        SCOPED_TRACE("width " + std::to_string(width));
        TimelineHost host(QSize(width, 150));
        host.view.SetSteps(Varied(10));
        const QImage shown = host.Shown();
        std::vector<std::pair<int, int>> starts; // row, then x
        for (const TimelineFigure figure : {TimelineFigure::utilisation, TimelineFigure::fragmentation,
                                            TimelineFigure::largestFree, TimelineFigure::freeBlocks}) {
            std::pair<int, int> found{-1, -1};
            // The search stays above the plot, where the chart's own lines in the same colours
            // can't be taken for a swatch.
            for (int y = 0; y < host.view.PlotRect().top() - 1 && found.first < 0; ++y)
                for (int x = 0; x < width && found.first < 0; ++x)
                    if (shown.pixel(x, y) == Rgb(figure))
                        found = {y, x};
            ASSERT_GE(found.first, 0) << "no swatch of figure " << static_cast<int>(figure);
            starts.push_back(found);
        }
        // Pairs compare by row first and then by x, which is reading order.
        EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
        EXPECT_EQ(starts.front().first == starts.back().first, width == 800) << "one row when it fits";
    }
}

TEST(Timeline, StepsAppendedOneByOneShowAsStepsSetAtOnce)
{
    const std::vector<HeapFigures> figures = PlayTimelineWorkload(1500);
    TimelineHost appended;
    TimelineHost set;
    for (std::size_t step = 0; step < 1200; ++step)
        appended.view.AppendStep(figures[step]);
    // Draws all 1200 steps before some are dropped, so that anything the view keeps from drawing
    // must survive the change too.
    appended.Shown();
    // An undo to step 999 and a new history from there.
    appended.view.DropStepsAfter(999);
    // Dropping after 999 keeps step 999 itself, so 1000 steps remain. Steps 1300 to 1499 add 200,
    // and the count is 1200 again as before the drop: only the picture can tell the new branch
    // from the old steps.
    std::vector<HeapFigures> branch(figures.begin(), figures.begin() + 1000);
    for (std::size_t step = 1300; step < figures.size(); ++step) {
        appended.view.AppendStep(figures[step]);
        branch.push_back(figures[step]);
    }
    set.view.SetSteps(branch);
    appended.view.SetCurrentStep(700);
    set.view.SetCurrentStep(700);
    EXPECT_EQ(appended.view.StepCount(), 1200);
    EXPECT_EQ(appended.Shown(), set.Shown());
}

TEST(Timeline, EmptyTinyAndHeaplessTimelinesStayCalm)
{
    TimelineHost host;
    host.follows = true;
    host.view.setFocus();
    host.Click(100);
    QTest::keyClick(&host.view, Qt::Key_End);
    // Step 3 does not exist in an empty timeline, so no cursor may appear.
    host.view.SetCurrentStep(3);
    EXPECT_TRUE(host.chosen.empty()) << "no steps, nothing to ask for";
    EXPECT_TRUE(host.CursorColumns(host.Shown()).empty());

    // One step without a heap: every figure 0, on scales that do not divide by zero.
    host.view.AppendStep(HeapFigures{});
    host.view.SetCurrentStep(0);
    // Far from the cursor at the left edge, yet a single step owns the whole width.
    host.Click(250);
    EXPECT_EQ(host.chosen, std::vector<int>{0});
    EXPECT_EQ(host.CursorColumns(host.Shown()), std::vector<int>{host.view.PlotRect().left()});

    // Sizes with little or no room for a plot: nothing is compared, painting and clicking just
    // have to come through.
    for (const QSize size : {QSize(1, 1), QSize(12, 30), QSize(0, 0)}) {
        host.view.resize(size);
        host.view.SetSteps(Varied(500));
        host.Painted();
        host.Click(5);
    }
}

TEST(Timeline, KeepsAPictureOf14400Steps)
{
    TimelineHost host(QSize(800, 150));
    host.view.SetSteps(PlayTimelineWorkload());
    host.view.SetCurrentStep(9000);
    const QImage shown = host.Shown();
    // The environment variable wins over the folder built into the test.
    const QString artifacts = qEnvironmentVariable("HW_ARTIFACTS", QStringLiteral(HW_ARTIFACTS_DIR));
    ASSERT_TRUE(QDir().mkpath(artifacts));
    EXPECT_TRUE(shown.save(QDir(artifacts).filePath(QStringLiteral("timeline-14400-steps.png"))));
    // Every figure is drawn in the plot, not only in the legend.
    const QRect plot = host.view.PlotRect();
    for (const TimelineFigure figure : {TimelineFigure::utilisation, TimelineFigure::fragmentation, TimelineFigure::largestFree,
                                        TimelineFigure::freeBlocks}) {
        int pixels = 0;
        for (int y = plot.top(); y <= plot.bottom(); ++y)
            for (int x = plot.left(); x <= plot.right(); ++x)
                pixels += shown.pixel(x, y) == Rgb(figure);
        // A figure's line crossing the plot would colour about a pixel in each column; asking for
        // half the width allows for lines that cover one another.
        EXPECT_GT(pixels, plot.width() / 2) << "figure " << static_cast<int>(figure);
    }
}

} // namespace
