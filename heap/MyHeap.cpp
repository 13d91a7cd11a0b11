#include "heap/MyHeap.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <sys/mman.h>

#include "heap/MyHeapLayout.h"

using namespace heap_layout;

namespace {

class HeapGuard {
public:
    explicit HeapGuard(MyHeap *heap) : lock_(Lock(heap)) { lock_->lock(); }
    ~HeapGuard() { lock_->unlock(); }
    HeapGuard(const HeapGuard &) = delete;
    HeapGuard &operator=(const HeapGuard &) = delete;

private:
    HeapLock *lock_;
};

static_assert(Placement{}.roving == kFirstBlockOffset, "a new placement roves from the first block");

bool Fits(const MyHeapBlock *block, std::uint32_t rounded)
{
    return BlockIsFree(block) && BlockSize(block) >= rounded;
}

// The first block that fits at or after the header offset `from`, else the first that fits at
// all: first fit from 0, next fit from the roving address.
MyHeapBlock *FindFrom(MyHeap *heap, std::uint32_t rounded, std::uint32_t from)
{
    MyHeapBlock *wrapped = nullptr;
    for (MyHeapBlock *block = FirstBlock(heap); block; block = NextBlock(heap, block)) {
        if (!Fits(block, rounded))
            continue;
        if (OffsetOf(heap, block) >= from)
            return block;
        if (!wrapped)
            wrapped = block;
    }
    return wrapped;
}

// The smallest (or largest) block that fits; the strict comparison keeps the lowest address
// among equal sizes.
MyHeapBlock *FindBySize(MyHeap *heap, std::uint32_t rounded, bool smallest)
{
    MyHeapBlock *chosen = nullptr;
    for (MyHeapBlock *block = FirstBlock(heap); block; block = NextBlock(heap, block)) {
        if (!Fits(block, rounded))
            continue;
        // Nothing fits more closely than an exact fit, and nothing earlier matched it.
        if (smallest && BlockSize(block) == rounded)
            return block;
        if (!chosen || (smallest ? BlockSize(block) < BlockSize(chosen) : BlockSize(block) > BlockSize(chosen)))
            chosen = block;
    }
    return chosen;
}

MyHeapBlock *FindBlock(MyHeap *heap, const Placement &placement, std::uint32_t rounded)
{
    switch (placement.policy) {
    case PlacementPolicy::next: return FindFrom(heap, rounded, placement.roving);
    case PlacementPolicy::best: return FindBySize(heap, rounded, true);
    case PlacementPolicy::worst: return FindBySize(heap, rounded, false);
    case PlacementPolicy::first: break;
    }
    return FindFrom(heap, rounded, 0);
}

// The offsets of the chain's headers, read from the chain when they are not known; null when
// there is no room for them or the chain does not run in address order (then only a walk tells).
const std::vector<std::uint32_t> *KnownHeaders(MyHeap *heap)
{
    std::vector<std::uint32_t> &headers = Lock(heap)->headers;
    if (!headers.empty())
        return &headers;
    try {
        for (MyHeapBlock *block = FirstBlock(heap); block; block = NextBlock(heap, block)) {
            const std::uint32_t offset = OffsetOf(heap, block);
            if (!headers.empty() && offset <= headers.back()) {
                headers.clear();
                return nullptr;
            }
            headers.push_back(offset);
        }
    } catch (const std::bad_alloc &) {
        headers.clear();
        return nullptr;
    }
    return &headers;
}

// The known headers gain the one a split wrote right after `block`'s.
void AddSplitHeader(MyHeap *heap, const MyHeapBlock *block, const MyHeapBlock *rest)
{
    std::vector<std::uint32_t> &headers = Lock(heap)->headers;
    if (headers.empty())
        return;
    const auto at = std::lower_bound(headers.begin(), headers.end(), OffsetOf(heap, block));
    try {
        if (at != headers.end() && *at == OffsetOf(heap, block)) {
            headers.insert(at + 1, OffsetOf(heap, rest));
            return;
        }
    } catch (const std::bad_alloc &) {
    }
    headers.clear();
}

// Splits off what the request leaves when it can hold a header and 16 bytes, and records the
// request unrounded.
void TakeBlock(MyHeap *heap, MyHeapBlock *block, std::uint32_t rounded, std::uint32_t n)
{
    const std::uint32_t leftover = BlockSize(block) - rounded;
    if (leftover >= kSplitThreshold) {
        MyHeapBlock *rest = BlockAt(heap, OffsetOf(heap, block) + kBlockHeaderSize + rounded);
        SetBlockSize(rest, leftover - kBlockHeaderSize);
        SetBlockRequested(rest, 0);
        SetBlockNextOffset(rest, BlockNextOffset(block));
        SetBlockNextOffset(block, OffsetOf(heap, rest));
        SetBlockSize(block, rounded);
        AddSplitHeader(heap, block, rest);
    }
    SetBlockRequested(block, n);
}

// Whether a header at `offset` lies inside the region and ends where the chain goes on: at its
// `next`, or at the region's end when it is the last.
bool JoinsChain(MyHeap *heap, std::uint64_t offset)
{
    const std::uint64_t end = heap->size;
    if (offset < kFirstBlockOffset || offset + kBlockHeaderSize > end)
        return false;
    const MyHeapBlock *block = BlockAt(heap, static_cast<std::uint32_t>(offset));
    const std::uint64_t blockEnd = offset + kBlockHeaderSize + BlockSize(block);
    const std::uint32_t next = BlockNextOffset(block);
    return next == 0 ? blockEnd == end : next == blockEnd && blockEnd + kBlockHeaderSize <= end;
}

} // namespace

MyHeap *CreateMyHeap(std::uint32_t size)
{
    // Below 40 bytes the region header and the first block header do not fit.
    if (size < kSmallestHeap) {
        errno = EINVAL;
        return nullptr;
    }
    void *region = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (region == MAP_FAILED)
        return nullptr;
    madvise(region, size, MADV_HUGEPAGE);
    auto *lock = new (std::nothrow) HeapLock;
    if (!lock) {
        munmap(region, size);
        errno = ENOMEM;
        return nullptr;
    }
    auto *heap = new (region) MyHeap{size, {}};
    SetLock(heap, lock);
    MyHeapBlock *first = FirstBlock(heap);
    SetBlockSize(first, size - kSmallestHeap);
    SetBlockRequested(first, 0);
    SetBlockNextOffset(first, 0);
    return heap;
}

MyHeap *CreateMyHeap(std::uint32_t size, Placement &placement)
{
    MyHeap *heap = CreateMyHeap(size);
    if (heap)
        placement.roving = kFirstBlockOffset;
    return heap;
}

void *AllocateMyHeap(MyHeap *heap, std::uint32_t n)
{
    Placement firstFit;
    return AllocateMyHeap(heap, firstFit, n);
}

void *AllocateMyHeap(MyHeap *heap, Placement &placement, std::uint32_t n)
{
    if (n == 0 || !heap)
        return nullptr;
    const std::uint32_t rounded = (n + 3) & ~std::uint32_t{3};
    // Requests above 2^32 - 4 wrap to 0 and would otherwise take any free block.
    if (rounded == 0)
        return nullptr;

    HeapGuard guard(heap);
    MyHeapBlock *block = FindBlock(heap, placement, rounded);
    if (!block && placement.coalescing == CoalescingMode::deferred) {
        CoalesceMyHeap(heap);
        block = FindBlock(heap, placement, rounded);
    }
    if (!block)
        return nullptr;
    TakeBlock(heap, block, rounded, n);
    // The split remainder's header, or the next block's (the region's end past the last).
    placement.roving = OffsetOf(heap, block) + kBlockHeaderSize + BlockSize(block);
    return BlockData(block);
}

void FreeMyHeapBlock(MyHeap *heap, void *data)
{
    if (!heap || !data)
        return;
    HeapGuard guard(heap);
    // Only a data address found on the chain is trusted: anything else would have us write
    // 12 bytes before an arbitrary address. The headers known are the chain's.
    if (const std::vector<std::uint32_t> *headers = KnownHeaders(heap)) {
        // An address below the region wraps to one far beyond it.
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(data) - reinterpret_cast<std::uintptr_t>(heap);
        if (at >= kFirstBlockOffset + kBlockHeaderSize && at <= heap->size
            && std::binary_search(headers->begin(), headers->end(), static_cast<std::uint32_t>(at - kBlockHeaderSize)))
            SetBlockRequested(BlockAt(heap, static_cast<std::uint32_t>(at - kBlockHeaderSize)), 0);
        return;
    }
    for (MyHeapBlock *block = FirstBlock(heap); block; block = NextBlock(heap, block)) {
        if (BlockData(block) == data) {
            SetBlockRequested(block, 0);
            return;
        }
    }
}

void FreeMyHeapBlock(MyHeap *heap, const Placement &placement, void *data)
{
    if (!heap)
        return;
    HeapGuard guard(heap);
    FreeMyHeapBlock(heap, data);
    if (placement.coalescing == CoalescingMode::immediate)
        CoalesceMyHeap(heap);
}

void CoalesceMyHeap(MyHeap *heap)
{
    if (!heap)
        return;
    HeapGuard guard(heap);
    bool merged = false;
    MyHeapBlock *p = FirstBlock(heap);
    while (p) {
        MyHeapBlock *q = NextBlock(heap, p);
        if (!q)
            break;
        if (!BlockIsFree(p)) {
            p = q;
        } else if (!BlockIsFree(q)) {
            // q can neither join p nor absorb its own successor.
            p = NextBlock(heap, q);
        } else {
            // p stays, so a run of free blocks collapses into its first block.
            SetBlockSize(p, BlockSize(p) + BlockSize(q) + kBlockHeaderSize);
            SetBlockNextOffset(p, BlockNextOffset(q));
            merged = true;
        }
    }
    if (merged)
        Lock(heap)->headers.clear();
}

bool WalkMyHeap(MyHeap *heap, MyHeapWalkCallback callback, void *context)
{
    if (!heap)
        return false;
    if (!callback)
        return true;
    HeapGuard guard(heap);
    for (MyHeapBlock *block = FirstBlock(heap); block; block = NextBlock(heap, block)) {
        const BlockInfo info{BlockData(block), BlockSize(block), BlockRequested(block)};
        if (!callback(&info, context))
            break;
    }
    return true;
}

bool WalkMyHeapFrom(MyHeap *heap, const void *data, MyHeapWalkCallback callback, void *context)
{
    if (!heap)
        return false;
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(heap);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(data);
    if (at < base + kFirstBlockOffset + kBlockHeaderSize || at - base > heap->size)
        return false;
    HeapGuard guard(heap);
    std::uint64_t offset = at - base - kBlockHeaderSize;
    if (!JoinsChain(heap, offset))
        return false;
    while (callback) {
        MyHeapBlock *block = BlockAt(heap, static_cast<std::uint32_t>(offset));
        const BlockInfo info{BlockData(block), BlockSize(block), BlockRequested(block)};
        if (!callback(&info, context))
            break;
        offset = BlockNextOffset(block);
        if (offset == 0 || !JoinsChain(heap, offset))
            break;
    }
    return true;
}

void FreeMyHeap(MyHeap *heap)
{
    if (!heap)
        return;
    const std::uint32_t size = heap->size;
    delete Lock(heap);
    munmap(heap, size);
}

std::uint32_t MyHeapSize(const MyHeap *heap)
{
    return heap ? heap->size : 0;
}
