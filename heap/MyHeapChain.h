// A heap's chain as plain values, so that a state of the heap can be kept apart from its region
// and written back: each block's size and requested size, in chain order. A block's offset
// follows from the blocks before it (the first header is at 28, each block takes its header and
// its size), so a chain means the same in any region of the same size.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "heap/MyHeap.h"

struct ChainBlock {
    std::uint32_t size;      // bytes in the data area
    std::uint32_t requested; // 0 = free
    friend bool operator==(const ChainBlock &, const ChainBlock &) = default;
};

using HeapChain = std::vector<ChainBlock>;

// The blocks of the heap in chain order; empty for a null heap.
HeapChain ReadMyHeapChain(MyHeap *heap);

// Rewrites the headers so that the heap's chain is exactly `blocks`, or writes nothing and
// returns false when the blocks do not tile the region from its first header to its end or a
// block asks for more than its size. The data areas are left as they are.
bool WriteMyHeapChain(MyHeap *heap, std::span<const ChainBlock> blocks);
