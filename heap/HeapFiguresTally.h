// The statistics and figures of a chain kept up to date as blocks leave it and join it, so that
// an operation that changes a few blocks of thousands costs a few updates rather than a count
// over every block. The free blocks' sizes are kept in order for the largest of them.
#pragma once

#include "heap/HeapFigures.h"
#include "heap/HeapStatistics.h"

#include <cstdint>
#include <map>

class HeapFiguresTally {
public:
    // A block that is now in the chain, and one that no longer is (as it was counted).
    void Add(const BlockInfo &block);
    void Remove(const BlockInfo &block);

    const HeapStatistics &Statistics() const { return statistics_; }
    // The figures of the blocks counted, in a region of `regionSize` bytes.
    HeapFigures Figures(std::int64_t regionSize) const;

private:
    HeapStatistics statistics_{};
    std::map<std::uint32_t, std::int64_t> freeSizes_; // a free block's size: how many have it
};
