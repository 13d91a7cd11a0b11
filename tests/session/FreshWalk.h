// What a session keeps of its heap, checked against the heap itself: the blocks, statistics and
// figures of a fresh walk and a count over it, and the runs of a full comparison of two chains.
#pragma once

#include "heap/BlockList.h"
#include "heap/HeapStatistics.h"
#include "session/ChainChange.h"
#include "session/HeapSession.h"

#include <gtest/gtest.h>

#include <tuple>

// The runs must agree in order as well as content; the same runs in another order count as
// different.
inline bool SameChange(const ChainChange &a, const ChainChange &b)
{
    // Comparing the lengths first keeps b.runs[i] within range below.
    if (a.runs.size() != b.runs.size() || a.blocks != b.blocks)
        return false;
    for (std::size_t i = 0; i < a.runs.size(); ++i) {
        const ChainRun &x = a.runs[i];
        const ChainRun &y = b.runs[i];
        if (x.oldIndex != y.oldIndex || x.newIndex != y.newIndex || x.oldCount != y.oldCount || x.newCount != y.newCount
            || x.firstBlock != y.firstBlock)
            return false;
    }
    return true;
}

// Call it after a change to the session's heap to catch drift in what the session updates step by
// step. A failed ASSERT leaves only this function, and the calling test goes on.
inline void ExpectAsAFreshWalk(const HeapSession &session)
{
    const BlockList walk = WalkBlocks(session.Heap());
    // Must hold before the loop, which uses one index for both lists.
    ASSERT_EQ(session.Blocks()->size(), walk->size());
    HeapStatistics statistics{};
    HeapFigures figures{};
    // Taken from the heap, as it is not a sum over blocks.
    figures.regionSize = MyHeapSize(session.Heap());
    for (std::size_t i = 0; i < walk->size(); ++i) {
        const BlockInfo &kept = (*session.Blocks())[i];
        const BlockInfo &fresh = (*walk)[i];
        ASSERT_TRUE(kept.data == fresh.data && kept.size == fresh.size && kept.requested == fresh.requested) << "block " << i;
        // Counts the fresh block, so that the totals do not rest on the session's own list.
        CountBlock(statistics, fresh);
        figures.Count(fresh);
    }
    const HeapStatistics &kept = session.Statistics();
    // Both tuples must name the fields in the same order.
    EXPECT_EQ(std::tuple(kept.allocatedBlocks, kept.allocatedBytes, kept.allocatedSize, kept.freeBlocks, kept.freeBytes, kept.freeSize),
              std::tuple(statistics.allocatedBlocks, statistics.allocatedBytes, statistics.allocatedSize, statistics.freeBlocks,
                         statistics.freeBytes, statistics.freeSize));
    const HeapFigures &keptFigures = session.Figures();
    EXPECT_EQ(std::tuple(keptFigures.largestFree, keptFigures.freeBlocks, keptFigures.freeBytes, keptFigures.requestedBytes,
                         keptFigures.regionSize),
              std::tuple(figures.largestFree, figures.freeBlocks, figures.freeBytes, figures.requestedBytes, figures.regionSize));
}
