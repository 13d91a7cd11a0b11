#include "heap/BlockList.h"

BlockList WalkBlocks(MyHeap *heap, std::size_t expected)
{
    auto blocks = std::make_shared<std::vector<BlockInfo>>();
    if (heap) {
        // A few more than last time: an allocation splits one block.
        blocks->reserve(expected + 2);
        WalkMyHeap(
            heap,
            [](const BlockInfo *info, void *list) {
                static_cast<std::vector<BlockInfo> *>(list)->push_back(*info);
                return true;
            },
            blocks.get());
    }
    return blocks;
}
