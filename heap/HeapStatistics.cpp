/*
 * Adds blocks to a set of counters, takes them off again, and formats the counters as text. A
 * requested size of 0 marks a block as free.
 */
#include "heap/HeapStatistics.h"

#include "resources/PrintfFormat.h"

void CountBlock(HeapStatistics &statistics, const BlockInfo &info)
{
    if (info.requested != 0) {
        ++statistics.allocatedBlocks;
        statistics.allocatedBytes += info.requested;
        statistics.allocatedSize += info.size;
    } else {
        ++statistics.freeBlocks;
        statistics.freeBytes += info.size;
        statistics.freeSize += info.size;
    }
}

// The info must hold the values it was counted with: a changed requested size would pick the wrong
// branch or subtract the wrong amount.
void UncountBlock(HeapStatistics &statistics, const BlockInfo &info)
{
    if (info.requested != 0) {
        --statistics.allocatedBlocks;
        statistics.allocatedBytes -= info.requested;
        statistics.allocatedSize -= info.size;
    } else {
        --statistics.freeBlocks;
        statistics.freeBytes -= info.size;
        statistics.freeSize -= info.size;
    }
}

std::u16string FormatHeapStatistics(const HeapStatistics &s, std::uint32_t heapSize, std::u16string_view format)
{
    // Bytes outside every data area: a new heap of 1000 bytes has one free block of 960, leaving
    // 40.
    const std::int64_t overhead = std::int64_t{heapSize} - s.freeSize - s.allocatedSize;
    // The values must stay in the order of the format's placeholders.
    return resources::Format(format,
                             {s.allocatedBlocks, s.allocatedBytes, s.allocatedSize,
                              s.freeBlocks, s.freeBytes,
                              s.allocatedBlocks + s.freeBlocks, s.allocatedBytes + s.freeBytes,
                              s.allocatedSize + s.freeSize,
                              overhead, s.allocatedSize - s.allocatedBytes});
}
