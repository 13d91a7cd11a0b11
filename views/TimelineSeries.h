// The timeline's figures: one HeapFigures for each step of the history (step 0 is the heap
// before the first operation), and how they spread over a chart's pixel columns. With more
// steps than columns a column stands for a run of steps and keeps the lowest and highest of
// each figure, so that a change lasting one step still shows however long the history grows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "heap/HeapFigures.h"

// The figures the timeline draws, in the order of its legend.
enum class TimelineFigure { utilisation, fragmentation, largestFree, freeBlocks };
inline constexpr std::size_t kTimelineFigureCount = 4;

// Indexed by TimelineFigure: the utilisation and the external fragmentation as fractions from
// 0 to 1, the largest free block in bytes, the free blocks as a count.
using FigureValues = std::array<double, kTimelineFigureCount>;
FigureValues ValuesOf(const HeapFigures &figures);

// The figures over a run of steps: the lowest and highest of each, and those of the run's
// first and last step, which the chart joins to the runs beside it.
struct FigureSpan {
    FigureValues low{};
    FigureValues high{};
    FigureValues first{};
    FigureValues last{};
};

class TimelineSeries {
public:
    // Adds the next step, in amortised constant time.
    void Append(const HeapFigures &figures);
    void Assign(const std::vector<HeapFigures> &figures);
    // Keeps the first `steps` steps: the steps undone before a new operation are gone.
    void Truncate(std::size_t steps);

    std::size_t Steps() const { return figures_.size(); }
    const HeapFigures &At(std::size_t step) const { return figures_[step]; }

    // Steps [first, end), first < end <= Steps(), in time logarithmic in the run's length.
    FigureSpan Span(std::size_t first, std::size_t end) const;

    // The value at the top of each figure's scale: 1 for the fractions, the largest heap region
    // of any step for the largest free block, the most free blocks of any step. Never below 1,
    // so that a history without a heap or without free blocks draws at 0.
    double ScaleTop(TimelineFigure figure) const;
    std::int64_t LargestRegion() const { return largestRegion_; }
    std::int64_t MostFreeBlocks() const { return mostFreeBlocks_; }

private:
    struct Bounds {
        FigureValues low;
        FigureValues high;
    };
    static constexpr std::size_t kRun = 4; // steps summarised by one bound of the first level

    static void Merge(Bounds &into, const Bounds &from);
    void MergeStep(Bounds &into, std::size_t step) const;

    std::vector<HeapFigures> figures_;
    // levels_[k][j] bounds the steps [j·kRun·2^k, (j+1)·kRun·2^k); only whole runs have one, so
    // level k holds Steps() / (kRun·2^k) of them.
    std::vector<std::vector<Bounds>> levels_;
    std::int64_t largestRegion_ = 0;
    std::int64_t mostFreeBlocks_ = 0;
};

// Steps spread over a chart `width` columns wide: step s stands at column
// round(s · (width − 1) / (steps − 1)), the first step at the left column and the last at the
// right one. With more steps than columns every column holds a run of steps; with fewer, each
// step has a column of its own and the columns between are the lines joining them.
class TimelineAxis {
public:
    TimelineAxis(std::size_t steps, int width) : steps_(steps), width_(width) {}

    int ColumnOf(std::size_t step) const;
    // The step nearest to a column, the column clamped to the chart; 0 without steps.
    std::size_t StepAt(int column) const;
    // The first step standing at or right of a column (Steps() past the last).
    std::size_t FirstStepFrom(int column) const;

private:
    std::size_t steps_;
    int width_;
};

struct ColumnSpan {
    int column = 0;
    FigureSpan span;
};

// The columns of a chart this wide that hold a step, left to right, each with the span of its
// steps: min(steps, width) of them.
std::vector<ColumnSpan> ReduceToColumns(const TimelineSeries &series, int width);
