/*
 * Collects one heap walk into a shared vector that is read-only once returned.
 */
#include "heap/BlockList.h"

BlockList WalkBlocks(MyHeap *heap)
{
    auto blocks = std::make_shared<std::vector<BlockInfo>>();
    if (heap) {
        WalkMyHeap(
            heap,
            [](const BlockInfo *info, void *list) {
                // Copied, because the walk's info is a local of its loop.
                static_cast<std::vector<BlockInfo> *>(list)->push_back(*info);
                return true;
            },
            blocks.get());
    }
    return blocks;
}
