// The figures of a heap as comma-separated rows, one for each step of a played script, for
// comparing placement policies outside the program: a header naming the columns, then per
// row the step, the heap's policy and coalescing mode, the step's script line, the heap's
// blocks and fragmentation figures, and the requests that have failed so far.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "heap/Placement.h"
#include "heap/HeapFigures.h"

struct MyHeap;

// One walk of a heap: how many blocks it has and its figures; all 0 without a heap.
struct HeapMeasure {
    std::int64_t blocks = 0;
    HeapFigures figures;
};
HeapMeasure MeasureHeap(MyHeap *heap);

struct FiguresRow {
    std::int64_t step = 0;
    PlacementPolicy policy = PlacementPolicy::first;
    CoalescingMode coalescing = CoalescingMode::manual;
    std::string_view command; // the script line, UTF-8
    HeapMeasure heap;
    std::int64_t failedRequests = 0;
};

// "step,policy,coalescing,command,blocks,free_blocks,free_bytes,largest_free,requested,
// external_fragmentation,utilisation,failed_requests" and a line feed.
std::string FiguresCsvHeader();

// One row and a line feed: the policy and mode by their script names, the command in double
// quotes with every quote in it doubled, bytes and counts as integers, and the external
// fragmentation and utilisation as fractions with six digits after the point, whatever the
// locale.
std::string FiguresCsvRow(const FiguresRow &row);
