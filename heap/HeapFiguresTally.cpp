/*
 * Keeps running totals and an ordered count of free block sizes, so Figures can answer without
 * visiting the blocks.
 */
#include "heap/HeapFiguresTally.h"

#include "heap/MyHeap.h"

void HeapFiguresTally::Add(const BlockInfo &block)
{
    CountBlock(statistics_, block);
    if (block.requested == 0)
        ++freeSizes_[block.size];
}

void HeapFiguresTally::Remove(const BlockInfo &block)
{
    UncountBlock(statistics_, block);
    if (block.requested != 0)
        return;
    const auto found = freeSizes_.find(block.size);
    // A size leaves the map with its last block; an entry left at zero could still be reported as
    // the largest free size.
    if (found != freeSizes_.end() && --found->second == 0)
        freeSizes_.erase(found);
}

HeapFigures HeapFiguresTally::Figures(std::int64_t regionSize) const
{
    HeapFigures figures;
    figures.largestFree = freeSizes_.empty() ? 0 : std::int64_t{freeSizes_.rbegin()->first};
    figures.freeBlocks = statistics_.freeBlocks;
    figures.freeBytes = statistics_.freeBytes;
    figures.requestedBytes = statistics_.allocatedBytes;
    figures.regionSize = regionSize;
    return figures;
}
