#include "views/TimelineSeries.h"

#include "tests/views/TimelineWorkload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

// The span a plain scan over the steps gives.
FigureSpan Scan(const std::vector<HeapFigures> &figures, std::size_t first, std::size_t end)
{
    FigureSpan span{ValuesOf(figures[first]), ValuesOf(figures[first]), ValuesOf(figures[first]), ValuesOf(figures[end - 1])};
    for (std::size_t step = first; step < end; ++step) {
        const FigureValues values = ValuesOf(figures[step]);
        for (std::size_t f = 0; f < kTimelineFigureCount; ++f) {
            span.low[f] = std::min(span.low[f], values[f]);
            span.high[f] = std::max(span.high[f], values[f]);
        }
    }
    return span;
}

void ExpectSpansOfScan(const TimelineSeries &series, const std::vector<HeapFigures> &figures, unsigned seed)
{
    ASSERT_EQ(series.Steps(), figures.size());
    std::mt19937 random(seed);
    for (int trial = 0; trial < 2000; ++trial) {
        std::size_t first = random() % figures.size();
        std::size_t end = first + 1 + random() % std::min<std::size_t>(figures.size() - first, trial % 2 ? 40 : figures.size());
        SCOPED_TRACE("steps " + std::to_string(first) + " to " + std::to_string(end) + ", seed " + std::to_string(seed));
        const FigureSpan got = series.Span(first, end);
        const FigureSpan want = Scan(figures, first, end);
        ASSERT_EQ(got.low, want.low);
        ASSERT_EQ(got.high, want.high);
        ASSERT_EQ(got.first, want.first);
        ASSERT_EQ(got.last, want.last);
    }
}

TEST(TimelineSeries, SpansAreThoseOfAScanWhetherAppendedSetOrCut)
{
    const std::vector<HeapFigures> figures = PlayTimelineWorkload(5000);
    TimelineSeries appended;
    for (const HeapFigures &step : figures)
        appended.Append(step);
    ExpectSpansOfScan(appended, figures, 1);

    TimelineSeries assigned;
    assigned.Assign(figures);
    ExpectSpansOfScan(assigned, figures, 2);

    // An undo and a new operation: the steps after 3001 go, new ones follow.
    std::vector<HeapFigures> branched(figures.begin(), figures.begin() + 3002);
    appended.Truncate(3002);
    for (std::size_t step = 4000; step < figures.size(); ++step) {
        branched.push_back(figures[step]);
        appended.Append(figures[step]);
    }
    ExpectSpansOfScan(appended, branched, 3);
}

TEST(TimelineSeries, ScalesFollowTheHistoryAndNeverFallToZero)
{
    TimelineSeries series;
    for (const TimelineFigure figure : {TimelineFigure::utilisation, TimelineFigure::largestFree, TimelineFigure::freeBlocks})
        EXPECT_EQ(series.ScaleTop(figure), 1.0) << "no steps";
    series.Append(HeapFigures{}); // no heap: every figure 0
    EXPECT_EQ(series.ScaleTop(TimelineFigure::largestFree), 1.0);
    EXPECT_EQ(series.ScaleTop(TimelineFigure::freeBlocks), 1.0);
    EXPECT_EQ(ValuesOf(series.At(0)), (FigureValues{0, 0, 0, 0}));

    series.Append({4000, 7, 5000, 1000, 8192});
    series.Append({100, 2, 150, 3000, 4096});
    EXPECT_EQ(series.ScaleTop(TimelineFigure::largestFree), 8192.0);
    EXPECT_EQ(series.ScaleTop(TimelineFigure::freeBlocks), 7.0);
    EXPECT_EQ(series.ScaleTop(TimelineFigure::fragmentation), 1.0);
    series.Truncate(1);
    EXPECT_EQ(series.ScaleTop(TimelineFigure::largestFree), 1.0) << "the larger heap was undone";
    EXPECT_EQ(series.ScaleTop(TimelineFigure::freeBlocks), 1.0);
}

struct AxisCase {
    std::size_t steps;
    int width;
};

class TimelineAxisTest : public ::testing::TestWithParam<AxisCase> {};

TEST_P(TimelineAxisTest, StepsAndColumnsMapBackAndForth)
{
    const auto [steps, width] = GetParam();
    const TimelineAxis axis(steps, width);
    EXPECT_EQ(axis.ColumnOf(0), 0);
    EXPECT_EQ(axis.ColumnOf(steps - 1), steps > 1 ? width - 1 : 0);
    EXPECT_EQ(axis.StepAt(-5), 0u);
    EXPECT_EQ(axis.StepAt(width + 5), width > 1 ? steps - 1 : 0) << "past the right edge clamps to the last step";
    int before = 0;
    for (std::size_t step = 0; step < steps; ++step) {
        const int column = axis.ColumnOf(step);
        ASSERT_GE(column, before) << "step " << step;
        // The first step from a column is the least step standing at or right of it.
        ASSERT_LE(axis.FirstStepFrom(column), step) << "step " << step;
        if (column > 0) {
            ASSERT_LT(axis.ColumnOf(axis.FirstStepFrom(column) - 1), column) << "step " << step;
        }
        if (steps <= static_cast<std::size_t>(width)) {
            ASSERT_EQ(axis.StepAt(column), step) << "each step has its own column";
        }
        before = column;
    }
    if (steps > static_cast<std::size_t>(width)) {
        for (int column = 0; column < width; ++column)
            ASSERT_EQ(axis.ColumnOf(axis.StepAt(column)), column) << "every column holds the step it chooses";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TimelineAxisTest,
                         ::testing::Values(AxisCase{1, 300}, AxisCase{2, 300}, AxisCase{7, 300}, AxisCase{300, 300},
                                           AxisCase{301, 300}, AxisCase{14'400, 300}, AxisCase{14'400, 792},
                                           AxisCase{5, 1}, AxisCase{100'003, 977}));

TEST(TimelineColumns, EachColumnKeepsTheLowestAndHighestOfItsSteps)
{
    // 14,400 steps in 300 columns, 48 steps a column: one step with many free blocks and one
    // with no free space at all must both reach their column.
    std::vector<HeapFigures> figures(14'400, HeapFigures{2000, 10, 4000, 1000, 8192});
    figures[7001].freeBlocks = 40;
    figures[9003].largestFree = 0;
    TimelineSeries series;
    series.Assign(figures);
    const std::vector<ColumnSpan> columns = ReduceToColumns(series, 300);
    ASSERT_EQ(columns.size(), 300u);
    const TimelineAxis axis(figures.size(), 300);
    const std::size_t blocks = static_cast<std::size_t>(TimelineFigure::freeBlocks);
    const std::size_t largest = static_cast<std::size_t>(TimelineFigure::largestFree);
    for (const ColumnSpan &column : columns) {
        const bool spike = column.column == axis.ColumnOf(7001);
        const bool dip = column.column == axis.ColumnOf(9003);
        EXPECT_EQ(column.span.high[blocks], spike ? 40.0 : 10.0) << "column " << column.column;
        EXPECT_EQ(column.span.low[largest], dip ? 0.0 : 2000.0) << "column " << column.column;
    }

    EXPECT_TRUE(ReduceToColumns(TimelineSeries{}, 300).empty());
    EXPECT_TRUE(ReduceToColumns(series, 0).empty());
    series.Truncate(20);
    const std::vector<ColumnSpan> few = ReduceToColumns(series, 300);
    ASSERT_EQ(few.size(), 20u) << "fewer steps than columns: one column each";
    EXPECT_EQ(few.back().column, 299);
}

} // namespace
