/*
 * Sums the blocks of a walk and derives two percentages from the sums, each giving 0 rather than
 * dividing by zero.
 */
#include "heap/HeapFigures.h"

#include "heap/MyHeap.h"

#include <algorithm>

void HeapFigures::Count(const BlockInfo &info)
{
    if (info.requested != 0) {
        requestedBytes += info.requested;
        return;
    }
    ++freeBlocks;
    freeBytes += info.size;
    largestFree = std::max<std::int64_t>(largestFree, info.size);
}

double HeapFigures::ExternalFragmentationPercent() const
{
    if (freeBytes <= 0)
        return 0.0;
    // Free blocks of 60, 30 and 10 bytes give 100 * (1 - 60/100) = 40 percent.
    return 100.0 * (1.0 - static_cast<double>(largestFree) / static_cast<double>(freeBytes));
}

double HeapFigures::UtilisationPercent() const
{
    if (regionSize <= 0)
        return 0.0;
    return 100.0 * static_cast<double>(requestedBytes) / static_cast<double>(regionSize);
}
