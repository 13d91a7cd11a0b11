/*
 * Stores the figures of each step under a pyramid of low and high bounds, and maps steps to pixel
 * columns and back. Append adds bounds as runs fill up, Truncate cuts them back to the whole runs
 * left, and Span reads them in place of single steps. ReduceToColumns takes each column's steps
 * from TimelineAxis and their figures from Span. The bounds must always match the number of steps,
 * because Append pairs them by parity and Span finds them by position.
 */
#include "views/TimelineSeries.h"

#include <algorithm>
#include <cassert>

FigureValues ValuesOf(const HeapFigures &figures)
{
    FigureValues values{};
    values[static_cast<std::size_t>(TimelineFigure::utilisation)] = figures.UtilisationPercent() / 100.0;
    values[static_cast<std::size_t>(TimelineFigure::fragmentation)] = figures.ExternalFragmentationPercent() / 100.0;
    values[static_cast<std::size_t>(TimelineFigure::largestFree)] = static_cast<double>(figures.largestFree);
    values[static_cast<std::size_t>(TimelineFigure::freeBlocks)] = static_cast<double>(figures.freeBlocks);
    return values;
}

void TimelineSeries::Merge(Bounds &into, const Bounds &from)
{
    for (std::size_t f = 0; f < kTimelineFigureCount; ++f) {
        into.low[f] = std::min(into.low[f], from.low[f]);
        into.high[f] = std::max(into.high[f], from.high[f]);
    }
}

// Treats the step as a run of one, whose lowest and highest figures are the same.
void TimelineSeries::MergeStep(Bounds &into, std::size_t step) const
{
    const FigureValues values = ValuesOf(figures_[step]);
    Merge(into, Bounds{values, values});
}

void TimelineSeries::Append(const HeapFigures &figures)
{
    figures_.push_back(figures);
    largestRegion_ = std::max(largestRegion_, figures.regionSize);
    mostFreeBlocks_ = std::max(mostFreeBlocks_, figures.freeBlocks);
    const std::size_t steps = figures_.size();
    if (steps % kRun != 0)
        return;
    // A run is complete: bound it, then pair each level's last two bounds into the next level
    // for as long as a level holds an even number, as a binary counter carries.
    Bounds run = {ValuesOf(figures_[steps - kRun]), ValuesOf(figures_[steps - kRun])};
    for (std::size_t step = steps - kRun + 1; step < steps; ++step)
        MergeStep(run, step);
    if (levels_.empty())
        levels_.emplace_back();
    levels_[0].push_back(run);
    // The 16th step completes the fourth run: level 0 then holds 4 bounds, its last two give level
    // 1 its second, and those two give level 2 its first. One is odd, so the carry stops.
    for (std::size_t level = 0; levels_[level].size() % 2 == 0; ++level) {
        // A copy, not a reference: adding a level below may move the vectors.
        Bounds pair = levels_[level][levels_[level].size() - 2];
        Merge(pair, levels_[level].back());
        if (level + 1 == levels_.size())
            levels_.emplace_back();
        levels_[level + 1].push_back(pair);
    }
}

void TimelineSeries::Assign(const std::vector<HeapFigures> &figures)
{
    Truncate(0);
    figures_.reserve(figures.size());
    for (const HeapFigures &step : figures)
        Append(step);
}

void TimelineSeries::Truncate(std::size_t steps)
{
    if (steps >= figures_.size())
        return;
    figures_.resize(steps);
    // Cutting to 13 steps leaves 3 whole runs: level 0 keeps 3 bounds, level 1 keeps 1, and higher
    // levels go. Step 12 has no bound until Append completes its run again.
    std::size_t runs = steps / kRun;
    std::size_t level = 0;
    for (; level < levels_.size() && runs > 0; ++level, runs /= 2)
        levels_[level].resize(runs);
    levels_.resize(level);
    // A maximum cannot be taken back step by step, so both are found afresh from the steps that
    // remain.
    largestRegion_ = 0;
    mostFreeBlocks_ = 0;
    for (const HeapFigures &step : figures_) {
        largestRegion_ = std::max(largestRegion_, step.regionSize);
        mostFreeBlocks_ = std::max(mostFreeBlocks_, step.freeBlocks);
    }
}

FigureSpan TimelineSeries::Span(std::size_t first, std::size_t end) const
{
    assert(first < end && end <= figures_.size() && "a span holds at least one step of the series");
    FigureSpan span;
    span.first = ValuesOf(figures_[first]);
    span.last = ValuesOf(figures_[end - 1]);
    Bounds bounds{span.first, span.first};
    // Steps one at a time up to a run's start, then the largest whole bound that starts there
    // and fits, so that only the two ragged ends are read step by step.
    std::size_t step = first + 1;
    while (step < end) {
        if (step % kRun != 0 || step + kRun > end) {
            MergeStep(bounds, step++);
            continue;
        }
        // A bound starts only at a multiple of its length, which makes step / length its index.
        // Span(3, 17) starts from step 3, takes steps 4 to 7 from level 0 and 8 to 15 from level
        // 1, then reads step 16 alone.
        std::size_t level = 0;
        std::size_t length = kRun;
        while (level + 1 < levels_.size() && step % (2 * length) == 0 && step + 2 * length <= end) {
            ++level;
            length *= 2;
        }
        assert(step / length < levels_[level].size() && "every whole run inside the series has its bound");
        Merge(bounds, levels_[level][step / length]);
        step += length;
    }
    span.low = bounds.low;
    span.high = bounds.high;
    return span;
}

double TimelineSeries::ScaleTop(TimelineFigure figure) const
{
    switch (figure) {
    case TimelineFigure::largestFree:
        return static_cast<double>(std::max<std::int64_t>(largestRegion_, 1));
    case TimelineFigure::freeBlocks:
        return static_cast<double>(std::max<std::int64_t>(mostFreeBlocks_, 1));
    case TimelineFigure::utilisation:
    case TimelineFigure::fragmentation:
        break;
    }
    return 1.0;
}

// Columns and steps are mapped with the rounding done in integers, half up both ways, so that
// the column of the step nearest to a column is that column whenever steps outnumber columns,
// and the step nearest to a step's column is that step whenever they do not.
int TimelineAxis::ColumnOf(std::size_t step) const
{
    if (steps_ <= 1 || width_ <= 1)
        return 0;
    const std::uint64_t gaps = steps_ - 1;
    const std::uint64_t s = std::min<std::uint64_t>(step, gaps);
    // Adding half the divisor before dividing rounds half up. With 3 steps on 4 columns, step 1
    // falls at 1.5 and gives (6 + 2) / 4 = column 2.
    return static_cast<int>((2 * s * static_cast<std::uint64_t>(width_ - 1) + gaps) / (2 * gaps));
}

std::size_t TimelineAxis::StepAt(int column) const
{
    if (steps_ <= 1 || width_ <= 1)
        return 0;
    const std::uint64_t c = static_cast<std::uint64_t>(std::clamp(column, 0, width_ - 1));
    const std::uint64_t columnGaps = static_cast<std::uint64_t>(width_ - 1);
    // The same rounding with steps and columns exchanged: with 3 steps on 4 columns, columns 1 and
    // 2 both give step 1.
    return static_cast<std::size_t>((2 * c * (steps_ - 1) + columnGaps) / (2 * columnGaps));
}

std::size_t TimelineAxis::FirstStepFrom(int column) const
{
    if (column <= 0)
        return 0;
    // The column is at least 1 here, so a width of 1 or less returns too and the divisor below is
    // never zero.
    if (steps_ <= 1 || column >= width_)
        return steps_;
    // The least s with 2·s·(width − 1) + (steps − 1) >= 2·column·(steps − 1).
    const std::uint64_t numerator = (2 * static_cast<std::uint64_t>(column) - 1) * (steps_ - 1);
    const std::uint64_t denominator = 2 * static_cast<std::uint64_t>(width_ - 1);
    // Rounded up, to get the least step that qualifies. With 10 steps on 4 columns, column 1 gives
    // (9 + 5) / 6 = 2: ColumnOf puts step 1 at column 0 and step 2 at column 1.
    return static_cast<std::size_t>((numerator + denominator - 1) / denominator);
}

std::vector<ColumnSpan> ReduceToColumns(const TimelineSeries &series, int width)
{
    const std::size_t steps = series.Steps();
    std::vector<ColumnSpan> columns;
    if (steps == 0 || width <= 0)
        return columns;
    const TimelineAxis axis(steps, width);
    if (steps <= static_cast<std::size_t>(width)) {
        columns.reserve(steps);
        for (std::size_t step = 0; step < steps; ++step)
            columns.push_back({axis.ColumnOf(step), series.Span(step, step + 1)});
        return columns;
    }
    columns.reserve(static_cast<std::size_t>(width));
    for (int column = 0; column < width; ++column) {
        const std::size_t first = axis.FirstStepFrom(column);
        // Each column ends where the next begins, so every step is counted once: 10 steps on 4
        // columns split into 0 to 1, 2 to 4, 5 to 7 and 8 to 9. No run is empty, as Span requires,
        // because steps outnumber columns here.
        const std::size_t end = column + 1 == width ? steps : axis.FirstStepFrom(column + 1);
        columns.push_back({column, series.Span(first, end)});
    }
    return columns;
}
