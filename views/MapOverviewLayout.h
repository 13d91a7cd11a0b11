// The overview of the memory map without a window: the whole heap region in one row of
// columns, each a slice of its bytes told apart into allocated, free and header bytes, and the
// parts of that row a zoomed map shows.
#pragma once

#include "views/MemoryMapLayout.h"

#include <cstdint>
#include <vector>

// The bytes of one column's slice of the region: in allocated blocks (their whole size, padding
// included), in free blocks, and in the headers and gaps around them (all the rest).
struct OverviewColumn {
    double allocated = 0;
    double free = 0;
    double header = 0;
    friend bool operator==(const OverviewColumn &, const OverviewColumn &) = default;
};

// `width` columns over the region of state.scaleBytes bytes from state.base; none without a
// heap or width. Blocks outside the region count for nothing.
std::vector<OverviewColumn> OverviewColumns(const MemoryMapState &state, int width);

// A run of columns left..right-1 of an overview `width` columns wide.
struct OverviewSpan {
    double left = 0;
    double right = 0;
    friend bool operator==(const OverviewSpan &, const OverviewSpan &) = default;
};

// What a map laid out as `layout` over a client `clientWidth` pixels wide shows: the same part
// of every one of its rows, so one span per row. None at zoom 1, when it shows everything.
std::vector<OverviewSpan> OverviewFrames(const MapLayout &layout, int clientWidth, int width);

// The scroll position that puts the region byte under overview column x (of `width`) in the
// middle of the map's client area, within 0..maxScroll.
std::int64_t ScrollToOverviewColumn(const MapLayout &layout, int clientWidth, int width, double x, std::int64_t maxScroll);
