/*
 * Finds how many bytes a trace holds at its peak, then settles the heap size from that. One pass
 * over the operations keeps a running total and its maximum. It relies on the parsed trace's rule
 * that a free or reallocation names an id with a block; otherwise the unsigned total could wrap.
 */
#include "trace/TraceHeapSize.h"

#include "resources/Text.h"

#include <algorithm>
#include <bit>
#include <unordered_map>

using resources::StringId;

namespace trace {

namespace {

// The bytes in front of the first block: the region's own header.
constexpr std::uint64_t kRegionHeaderBytes = 28;
// The largest power of two that a 32-bit heap size holds.
constexpr std::uint64_t kLargestPowerOfTwo = std::uint64_t{1} << 31;

} // namespace

std::uint64_t PeakLiveBytes(const Trace &trace)
{
    std::unordered_map<std::uint32_t, std::uint32_t> requested;
    requested.reserve(trace.operations.size());
    std::uint64_t live = 0;
    std::uint64_t peak = 0;
    for (const Operation &operation : trace.operations) {
        switch (operation.kind) {
        case OperationKind::Allocate:
            live += operation.size + kBlockHeaderBytes;
            requested[operation.id] = operation.size;
            break;
        case OperationKind::Free:
            live -= requested[operation.id] + kBlockHeaderBytes;
            requested.erase(operation.id);
            break;
        case OperationKind::Reallocate: {
            std::uint32_t &size = requested[operation.id];
            // Added before the old size comes off, so the peak sees both blocks: growing 100 bytes
            // to 200 takes live from 112 to 324, then down to 212.
            live += operation.size + kBlockHeaderBytes;
            peak = std::max(peak, live);
            live -= size + kBlockHeaderBytes;
            size = operation.size;
            break;
        }
        }
        peak = std::max(peak, live);
    }
    return peak;
}

HeapSizeChoice ChooseHeapSize(const Trace &trace, std::optional<std::uint32_t> given)
{
    const std::uint64_t peak = PeakLiveBytes(trace);
    // A given size is returned even when too small; only the reason differs.
    if (given) {
        const std::uint64_t size = *given;
        const std::uint64_t needed = peak + kRegionHeaderBytes;
        const StringId reason = size < needed ? StringId::TraceHeapGivenTooSmall : StringId::TraceHeapGiven;
        return {*given, resources::FormatResource(reason, size, needed)};
    }
    const std::uint64_t wanted = std::max<std::uint64_t>(2 * peak, kSmallestTraceHeap);
    // Checked before rounding, since a result of 2^32 would become 0 in the cast below. A peak of
    // 40000 wants 80000 and gets 131072.
    if (wanted > kLargestPowerOfTwo)
        return {0, resources::FormatResource(StringId::TraceHeapTooLarge, peak)};
    const std::uint64_t size = std::bit_ceil(wanted);
    return {static_cast<std::uint32_t>(size), resources::FormatResource(StringId::TraceHeapChosen, size, peak)};
}

} // namespace trace
