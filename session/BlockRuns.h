// Where a heap's chain differs from the blocks shown of it, found by a walk that compares the
// two block by block: runs of shown blocks that became other blocks. A refresh applies the runs
// to the list and to the figures instead of copying and counting every block again, and after
// an operation that changed the chain in known places it walks only from there.
#pragma once

#include "heap/MyHeap.h"

#include <cstddef>
#include <optional>
#include <vector>

// `count` shown blocks from index `first` became the `freshCount` blocks from `freshFirst` of
// BlockRuns::fresh. Between two runs the chain and the blocks shown agree.
struct BlockRun {
    std::size_t first = 0;
    std::size_t count = 0;
    std::size_t freshFirst = 0;
    std::size_t freshCount = 0;
};

struct BlockRuns {
    std::vector<BlockRun> runs; // in ascending order of `first`
    std::vector<BlockInfo> fresh;

    void Clear()
    {
        runs.clear();
        fresh.clear();
    }
};

// Whether two walks saw the same block at the same address; inline, as every walk of the chain
// asks it once a block.
inline bool SameBlock(const BlockInfo &a, const BlockInfo &b)
{
    return a.data == b.data && a.size == b.size && a.requested == b.requested;
}

// Compares the whole chain with the blocks shown (a null heap is an empty chain) and appends
// the runs in which they differ.
void FindRuns(MyHeap *heap, const std::vector<BlockInfo> &shown, BlockRuns &runs);

// Compares from the shown block at index `from` up to the first block of the chain that is as
// shown, and appends the run before it, if any: after an operation that changed the chain only
// from that block on, in one place. Returns the index of the first shown block not compared,
// or nothing (appending nothing) when the heap cannot be walked from that block.
std::optional<std::size_t> FindRunFrom(MyHeap *heap, const std::vector<BlockInfo> &shown, std::size_t from, BlockRuns &runs);

// The blocks shown with the runs applied.
void ApplyRuns(const BlockRuns &runs, const std::vector<BlockInfo> &shown, std::vector<BlockInfo> &result);
// The same on the list itself.
void ApplyRunsInPlace(const BlockRuns &runs, std::vector<BlockInfo> &shown);
