// Heaps of one-byte blocks written straight into the chain: the state that filling a heap of
// 28 + 16 x blocks bytes with one-byte allocations leaves. Filling through the engine costs
// quadratic time (each first-fit search passes every block before it), which at a million
// blocks is minutes.
#pragma once

#include "heap/HeapValidator.h"
#include "heap/MyHeap.h"
#include "heap/MyHeapLayout.h"

#include <cstdint>

namespace benchsupport {

inline constexpr std::uint32_t kOneByteBlock = heap_layout::kBlockHeaderSize + 4;

// The heap size that holds exactly `blocks` one-byte blocks.
inline constexpr std::uint32_t OneByteHeapSize(std::uint32_t blocks)
{
    return heap_layout::kRegionHeaderSize + kOneByteBlock * blocks;
}

// Rewrites the chain of a heap of OneByteHeapSize(blocks) bytes as `blocks` one-byte blocks,
// every other one free if asked; false when the result is not a sound heap.
inline bool WriteOneByteBlocks(MyHeap *heap, std::uint32_t blocks, bool everyOtherFree)
{
    using namespace heap_layout;
    if (!heap || MyHeapSize(heap) != OneByteHeapSize(blocks))
        return false;
    for (std::uint32_t i = 0; i < blocks; ++i) {
        MyHeapBlock *block = BlockAt(heap, kFirstBlockOffset + kOneByteBlock * i);
        SetBlockSize(block, 4);
        SetBlockRequested(block, everyOtherFree && i % 2 == 0 ? 0 : 1);
        SetBlockNextOffset(block, i + 1 < blocks ? kFirstBlockOffset + kOneByteBlock * (i + 1) : 0);
    }
    ForgetHeaders(heap);
    return ValidateMyHeap(heap).empty();
}

} // namespace benchsupport
