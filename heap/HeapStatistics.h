// The counters of one heap walk and the statistics text built from them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "heap/MyHeap.h"

// 64-bit counters: a heap of nearly 4 GiB holds byte sums beyond the range of 32 bits.
struct HeapStatistics {
    std::int64_t allocatedBlocks = 0;
    std::int64_t allocatedBytes = 0;
    std::int64_t allocatedSize = 0;
    std::int64_t freeBlocks = 0;
    std::int64_t freeBytes = 0;
    std::int64_t freeSize = 0;
};

// Adds one block of a walk to the counters.
void CountBlock(HeapStatistics &statistics, const BlockInfo &info);
// Takes a block counted before back off the counters: one that an operation changed or removed.
void UncountBlock(HeapStatistics &statistics, const BlockInfo &info);

// The statistics text for counters gathered over a heap of `heapSize` bytes, from `format`: the
// text-table text that begins "Allocated\r\n  Blocks: %d", in the program's language.
std::u16string FormatHeapStatistics(const HeapStatistics &statistics, std::uint32_t heapSize,
                                    std::u16string_view format);
