// The private heap: one region from the operating system, tiled by a chain of blocks in
// address order. Allocation is first fit with splitting; freeing only marks a block; free
// neighbours merge only when CoalesceMyHeap is asked to. The placed operations below take
// another policy and coalescing mode from a Placement kept beside the heap. The layout is
// drawn in heap/README.md. Every operation accepts a null heap and then does nothing.
#pragma once

#include <cstdint>

#include "heap/Placement.h"

struct MyHeap;      // the region header at offset 0: size (4 bytes) and lock (24 bytes)
struct MyHeapBlock; // the 12-byte header in front of every block: size, requested, next

// One block as a walk reports it; valid only during the callback.
struct BlockInfo {
    void *data;               // the block's data address (header address + 12)
    std::uint32_t size;       // bytes in the data area
    std::uint32_t requested;  // bytes the caller asked for; 0 = free
};

// A fresh heap of `size` bytes holding one free block, or null when the size cannot hold the
// headers (0 to 39: errno is EINVAL) or the system refuses the region (errno says why).
MyHeap *CreateMyHeap(std::uint32_t size);

// The data address of a block of at least `n` bytes, or null for n = 0, for a request whose
// rounded size does not fit 32 bits, and when no single free block is large enough.
void *AllocateMyHeap(MyHeap *heap, std::uint32_t n);

// Marks the block whose data address is `data` as free. An address that is not the data
// address of a block of this heap changes nothing.
void FreeMyHeapBlock(MyHeap *heap, void *data);

// The placed forms: the heap was created with `placement`, which they read and keep up to
// date. CreateMyHeap sets the roving address to the first block. AllocateMyHeap takes the block
// the policy picks among the free blocks large enough, splits and records it as first fit
// does, and under deferred coalescing, when no block is large enough, coalesces the heap and
// searches once more (a request refused before any search, n = 0 or too large, coalesces
// nothing). FreeMyHeapBlock under immediate coalescing coalesces the heap after the free.
MyHeap *CreateMyHeap(std::uint32_t size, Placement &placement);
void *AllocateMyHeap(MyHeap *heap, Placement &placement, std::uint32_t n);
void FreeMyHeapBlock(MyHeap *heap, const Placement &placement, void *data);

// Merges every run of neighbouring free blocks into its first block.
void CoalesceMyHeap(MyHeap *heap);

// Returns true to continue the walk, false to stop it.
using MyHeapWalkCallback = bool (*)(const BlockInfo *info, void *context);

// Calls `callback` for each block in chain order while it returns true. The heap's lock is
// held across every call. Returns false only for a null heap.
bool WalkMyHeap(MyHeap *heap, MyHeapWalkCallback callback, void *context);

// The same from the block whose data address is `data` to the end of the chain: whoever knows
// which block an operation changed reads the chain from there instead of from its start.
// Only headers inside the region are read: an address whose header would lie outside it, or a
// header that does not end where its `next` begins (the region's end for the last block),
// stops the walk there. Returns false, calling nothing, for a null heap and for a `data` whose
// own header is not such a header.
bool WalkMyHeapFrom(MyHeap *heap, const void *data, MyHeapWalkCallback callback, void *context);

// Deletes the lock and gives the whole region back; the caller forgets the heap.
void FreeMyHeap(MyHeap *heap);

// The size the heap was created with (not rounded up to pages); 0 for a null heap.
std::uint32_t MyHeapSize(const MyHeap *heap);
