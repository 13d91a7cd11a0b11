/*
 * Does the strip's arithmetic apart from any widget. OverviewColumns shares the blocks' bytes out
 * among the columns, while OverviewFrames and ScrollToOverviewColumn convert in opposite
 * directions between the map's scroll position and places in the strip. Both divide the strip into
 * equal spans, one for each map row, and work in doubles because the widths need not divide
 * evenly.
 */
#include "views/MapOverviewLayout.h"

#include <algorithm>
#include <cmath>

std::vector<OverviewColumn> OverviewColumns(const MemoryMapState &state, int width)
{
    std::vector<OverviewColumn> columns;
    if (width <= 0 || state.scaleBytes == 0 || !state.base)
        return columns;
    const double region = state.scaleBytes;
    const double perColumn = region / width;
    columns.assign(static_cast<std::size_t>(width), OverviewColumn{0, 0, perColumn});
    const auto base = reinterpret_cast<std::uintptr_t>(state.base);
    // Each block's bytes go to the columns its range overlaps, shares by how much; what no
    // block covers stays header.
    for (const MapBlock &block : state.blocks) {
        // For a block below the base this subtraction wraps round, so the next line compares the
        // addresses themselves before start is relied on.
        const double start = static_cast<double>(reinterpret_cast<std::uintptr_t>(block.block) - base);
        if (reinterpret_cast<std::uintptr_t>(block.block) < base || start >= region)
            continue;
        const double end = std::min(region, start + block.size);
        // With 10 bytes to a column, a block of 10 bytes at offset 25 starts in column 2 and gives
        // 5 bytes each to columns 2 and 3.
        auto column = static_cast<std::size_t>(start / perColumn);
        for (double from = start; from < end && column < columns.size(); ++column) {
            const double to = std::min(end, static_cast<double>(column + 1) * perColumn);
            const double bytes = to - from;
            (block.allocated ? columns[column].allocated : columns[column].free) += bytes;
            columns[column].header -= bytes;
            from = to;
        }
    }
    // Rounding in the subtractions can leave a header share slightly below zero.
    for (OverviewColumn &column : columns)
        column.header = std::max(0.0, column.header);
    return columns;
}

std::vector<OverviewSpan> OverviewFrames(const MapLayout &layout, int clientWidth, int width)
{
    std::vector<OverviewSpan> frames;
    if (layout.rows <= 0 || layout.layoutWidth <= clientWidth || clientWidth <= 0 || width <= 0)
        return frames;
    // Every row of the map is an equal share of the overview; the map shows the same columns
    // of each.
    const double rowSpan = static_cast<double>(width) / layout.rows;
    // With 4 rows in a strip of 400, a layout 2000 wide, a view of 500 and a scroll of 500, the
    // shares are 0.25 and 0.5, so row 1 is framed from 125 to 150.
    const double from = static_cast<double>(layout.scrollX) / static_cast<double>(layout.layoutWidth);
    const double to = static_cast<double>(layout.scrollX + clientWidth) / static_cast<double>(layout.layoutWidth);
    for (int row = 0; row < layout.rows; ++row)
        frames.push_back({(row + from) * rowSpan, (row + std::min(1.0, to)) * rowSpan});
    return frames;
}

std::int64_t ScrollToOverviewColumn(const MapLayout &layout, int clientWidth, int width, double x, std::int64_t maxScroll)
{
    if (layout.rows <= 0 || layout.layoutWidth <= 0 || width <= 0)
        return 0;
    const double rowSpan = static_cast<double>(width) / layout.rows;
    // The clamp stops just short of the width; at the full width fmod would give 0 and jump to the
    // start of a row. In the example above, x = 137.5 gives 0.375, column 750 and, less half the
    // view, a scroll of 500 again.
    const double inRow = std::fmod(std::clamp(x, 0.0, static_cast<double>(width) - 1e-9), rowSpan) / rowSpan;
    const auto column = static_cast<std::int64_t>(inRow * static_cast<double>(layout.layoutWidth));
    return std::clamp<std::int64_t>(column - clientWidth / 2, 0, std::max<std::int64_t>(0, maxScroll));
}
