// The fragmentation figures of one heap walk, gathered beside the list, the map and the
// statistics from the same blocks: the largest free block, how many blocks are free, the
// external fragmentation and the utilisation of the region.
#pragma once

#include <cstdint>

struct BlockInfo;

struct HeapFigures {
    std::int64_t largestFree = 0;    // bytes in the data area of the largest free block
    std::int64_t freeBlocks = 0;
    std::int64_t freeBytes = 0;      // data bytes of every free block
    std::int64_t requestedBytes = 0; // bytes asked for, over every allocated block
    std::int64_t regionSize = 0;     // the heap region's size in bytes

    // Adds one block of a walk.
    void Count(const BlockInfo &info);

    // 1 − largest free block / free bytes, in percent: how much of the free space a request
    // for the whole of it could not use. 0 when nothing is free.
    double ExternalFragmentationPercent() const;
    // Requested bytes / region size, in percent; 0 without a region.
    double UtilisationPercent() const;
};
