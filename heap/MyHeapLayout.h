// The region's byte layout and one accessor per header field, shared by the engine and its
// validator. Block headers follow the heap size: when it is not a multiple of 4 they may be
// unaligned, so every field is read and written bytewise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

#include "heap/MyHeap.h"

struct MyHeap {
    std::uint32_t size;
    // Holds a pointer to the heap's recursive lock: the platform's lock object is larger than
    // the 24 bytes the layout reserves, so it lives on the free store.
    unsigned char lock[24];
};

static_assert(offsetof(MyHeap, size) == 0);
static_assert(offsetof(MyHeap, lock) == 4);
static_assert(sizeof(MyHeap) == 28);

namespace heap_layout {

// What the engine keeps of a heap outside its region: the recursive lock, and the offsets of
// the chain's headers in chain order once a free has needed them, so that later frees find
// their block by a search instead of a walk from the first block. An operation that adds a
// header adds its offset, one that removes headers forgets them all (empty: read from the
// chain again when next needed); whoever writes headers other than through the engine's
// operations forgets them too (ForgetHeaders).
struct HeapLock {
    std::recursive_mutex mutex;
    std::vector<std::uint32_t> headers;

    void lock() { mutex.lock(); }
    void unlock() { mutex.unlock(); }
};
static_assert(sizeof(HeapLock *) <= sizeof(MyHeap::lock));

inline constexpr std::uint32_t kRegionHeaderSize = 28;
inline constexpr std::uint32_t kBlockHeaderSize = 12;
inline constexpr std::uint32_t kFirstBlockOffset = kRegionHeaderSize;
inline constexpr std::uint32_t kSmallestHeap = kRegionHeaderSize + kBlockHeaderSize;
// A split must leave a free block with a header and at least 16 bytes of data.
inline constexpr std::uint32_t kSplitThreshold = kBlockHeaderSize + 16;

inline constexpr std::size_t kSizeField = 0;
inline constexpr std::size_t kRequestedField = 4;
inline constexpr std::size_t kNextField = 8;

inline unsigned char *RegionBytes(MyHeap *heap) { return reinterpret_cast<unsigned char *>(heap); }

inline HeapLock *Lock(MyHeap *heap)
{
    HeapLock *lock;
    std::memcpy(&lock, heap->lock, sizeof lock);
    return lock;
}

inline void ForgetHeaders(MyHeap *heap)
{
    HeapLock *lock = Lock(heap);
    const std::lock_guard guard(*lock);
    lock->headers.clear();
}

inline void SetLock(MyHeap *heap, HeapLock *lock)
{
    std::memset(heap->lock, 0, sizeof heap->lock);
    std::memcpy(heap->lock, &lock, sizeof lock);
}

// Blocks are named by their header's offset from the region start; 0 is never a block.
inline MyHeapBlock *BlockAt(MyHeap *heap, std::uint32_t offset)
{
    return reinterpret_cast<MyHeapBlock *>(RegionBytes(heap) + offset);
}

inline std::uint32_t OffsetOf(MyHeap *heap, const MyHeapBlock *block)
{
    return static_cast<std::uint32_t>(reinterpret_cast<const unsigned char *>(block) - RegionBytes(heap));
}

inline std::uint32_t ReadField(const MyHeapBlock *block, std::size_t field)
{
    std::uint32_t value;
    std::memcpy(&value, reinterpret_cast<const unsigned char *>(block) + field, sizeof value);
    return value;
}

inline void WriteField(MyHeapBlock *block, std::size_t field, std::uint32_t value)
{
    std::memcpy(reinterpret_cast<unsigned char *>(block) + field, &value, sizeof value);
}

inline std::uint32_t BlockSize(const MyHeapBlock *block) { return ReadField(block, kSizeField); }
inline void SetBlockSize(MyHeapBlock *block, std::uint32_t size) { WriteField(block, kSizeField, size); }

inline std::uint32_t BlockRequested(const MyHeapBlock *block) { return ReadField(block, kRequestedField); }
inline void SetBlockRequested(MyHeapBlock *block, std::uint32_t n) { WriteField(block, kRequestedField, n); }
inline bool BlockIsFree(const MyHeapBlock *block) { return BlockRequested(block) == 0; }

inline std::uint32_t BlockNextOffset(const MyHeapBlock *block) { return ReadField(block, kNextField); }
inline void SetBlockNextOffset(MyHeapBlock *block, std::uint32_t offset) { WriteField(block, kNextField, offset); }

inline MyHeapBlock *FirstBlock(MyHeap *heap) { return BlockAt(heap, kFirstBlockOffset); }

inline MyHeapBlock *NextBlock(MyHeap *heap, const MyHeapBlock *block)
{
    const std::uint32_t next = BlockNextOffset(block);
    return next == 0 ? nullptr : BlockAt(heap, next);
}

inline void *BlockData(MyHeapBlock *block)
{
    return reinterpret_cast<unsigned char *>(block) + kBlockHeaderSize;
}

} // namespace heap_layout
