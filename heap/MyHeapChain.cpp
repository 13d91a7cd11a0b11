/*
 * Copies a heap's block headers out into a vector through the walk callback, and writes such a
 * vector back in two passes: one only checks the blocks, the next stores the headers under the
 * heap's lock.
 */
#include "heap/MyHeapChain.h"

#include <mutex>

#include "heap/MyHeapLayout.h"

using namespace heap_layout;

namespace {

bool CollectBlock(const BlockInfo *info, void *chain)
{
    static_cast<HeapChain *>(chain)->push_back({info->size, info->requested});
    return true;
}

} // namespace

HeapChain ReadMyHeapChain(MyHeap *heap)
{
    HeapChain chain;
    WalkMyHeap(heap, &CollectBlock, &chain);
    return chain;
}

bool WriteMyHeapChain(MyHeap *heap, std::span<const ChainBlock> blocks)
{
    if (!heap || blocks.empty())
        return false;
    const std::uint64_t end = MyHeapSize(heap);
    // Summed in 64 bits so that large sizes cannot wrap to a false match. Sizes 20 and 28 give 28
    // + 32 + 40 = 100.
    std::uint64_t offset = kFirstBlockOffset;
    for (const ChainBlock &block : blocks) {
        if (block.requested > block.size)
            return false;
        offset += kBlockHeaderSize + std::uint64_t{block.size};
        if (offset > end)
            return false;
    }
    if (offset != end)
        return false;

    std::lock_guard guard(*Lock(heap));
    // Remembered offsets describe the old chain; a later free must not search them.
    Lock(heap)->headers.clear();
    std::uint32_t at = kFirstBlockOffset;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        MyHeapBlock *header = BlockAt(heap, at);
        const std::uint32_t next = at + kBlockHeaderSize + blocks[i].size;
        SetBlockSize(header, blocks[i].size);
        SetBlockRequested(header, blocks[i].requested);
        SetBlockNextOffset(header, i + 1 == blocks.size() ? 0 : next);
        at = next;
    }
    return true;
}
