/*
 * Walks a heap's chain under its lock and describes the first broken rule it meets, or returns an
 * empty text at a last block that ends exactly at the region's end. It moves on only when a
 * block's next equals that block's end, so the offset grows with each step and the loop ends even
 * on a corrupt chain.
 */
#include "heap/HeapValidator.h"

#include <cstdint>
#include <mutex>

#include "heap/MyHeapLayout.h"

using namespace heap_layout;

namespace {

std::string At(std::uint64_t offset)
{
    return "block at offset " + std::to_string(offset) + ": ";
}

} // namespace

std::string ValidateMyHeap(MyHeap *heap, CoalesceCheck coalesce)
{
    if (!heap)
        return "no heap";
    const std::uint64_t heapSize = heap->size;
    if (heapSize < kSmallestHeap)
        return "heap size " + std::to_string(heapSize) + " cannot hold the first block header";
    // A heap of 1002 bytes starts with one free block of 962, so the multiple-of-4 rules can hold
    // only when the heap size is itself a multiple of 4.
    const bool aligned = heapSize % 4 == 0;

    std::lock_guard guard(*Lock(heap));
    std::uint64_t offset = kFirstBlockOffset;
    bool previousFree = false;
    for (;;) {
        // Each header is bounds-checked before it is read, so that a corrupted size or link
        // can never take the check outside the region.
        if (offset + kBlockHeaderSize > heapSize)
            return At(offset) + "header runs past the region end " + std::to_string(heapSize);
        const MyHeapBlock *block = BlockAt(heap, static_cast<std::uint32_t>(offset));
        const std::uint64_t size = BlockSize(block);
        const std::uint32_t requested = BlockRequested(block);
        const std::uint64_t next = BlockNextOffset(block);
        // Summed in 64 bits so that a corrupt size cannot wrap: 0xFFFFFFFF at offset 28 ends at
        // 4294967335 and is rejected, where 32 bits would give 39.
        const std::uint64_t end = offset + kBlockHeaderSize + size;

        if (end > heapSize)
            return At(offset) + "size " + std::to_string(size) + " runs past the region end "
                + std::to_string(heapSize);
        if (requested > size)
            return At(offset) + "requested " + std::to_string(requested) + " exceeds size "
                + std::to_string(size);
        if (aligned) {
            if (size % 4 != 0)
                return At(offset) + "size " + std::to_string(size) + " is not a multiple of 4";
            if (reinterpret_cast<std::uintptr_t>(block) % 4 != 0)
                return At(offset) + "header address is not 4-byte aligned";
        }
        const bool isFree = requested == 0;
        if (coalesce == CoalesceCheck::NoFreeNeighbours && isFree && previousFree)
            return At(offset) + "free block follows a free block";
        previousFree = isFree;

        if (next == 0) {
            if (end != heapSize)
                return At(offset) + "last block ends at " + std::to_string(end)
                    + ", the region at " + std::to_string(heapSize);
            return {};
        }
        // A block at offset 28 with size 100 ends at 140, so next must be 140: 136 would overlap
        // it and 144 would leave a gap.
        if (next < end)
            return At(offset) + "next " + std::to_string(next) + " is before the block's end "
                + std::to_string(end);
        if (next > end)
            return At(offset) + "gap from " + std::to_string(end) + " to next " + std::to_string(next);
        offset = next;
    }
}
