// A chain read from one heap and written into another region of the same size gives the same
// blocks at the same offsets; a chain that would not tile the region is refused untouched.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "heap/HeapValidator.h"
#include "heap/MyHeap.h"
#include "heap/MyHeapChain.h"
#include "tests/heap/HeapTestSupport.h"

namespace {

struct HeapDeleter {
    void operator()(MyHeap *heap) const { FreeMyHeap(heap); }
};
using HeapPtr = std::unique_ptr<MyHeap, HeapDeleter>;

TEST(MyHeapChain, WrittenIntoAnotherRegionGivesTheSameBlocksAtTheSameOffsets)
{
    const HeapPtr original(CreateMyHeap(4099)); // a size that is no multiple of 4 too
    void *a = AllocateMyHeap(original.get(), 100);
    AllocateMyHeap(original.get(), 7);
    AllocateMyHeap(original.get(), 300);
    FreeMyHeapBlock(original.get(), a);
    const HeapChain chain = ReadMyHeapChain(original.get());
    ASSERT_EQ(chain.size(), 4u);

    const HeapPtr copy(CreateMyHeap(4099));
    ASSERT_TRUE(WriteMyHeapChain(copy.get(), chain));
    EXPECT_EQ(ValidateMyHeap(copy.get()), "");
    EXPECT_TRUE(SameBlocks(Blocks(original.get()), Blocks(copy.get())));
    EXPECT_EQ(ReadMyHeapChain(copy.get()), chain);
}

struct BadChain {
    const char *name;
    HeapChain blocks;
};

TEST(MyHeapChain, AChainThatDoesNotTileTheRegionIsRefusedAndNothingWritten)
{
    // A 1024-byte heap has 996 bytes after its region header: each block takes 12 and its size.
    const BadChain kBad[] = {
        {"empty", {}},
        {"short by four", {{980, 0}}},
        {"long by four", {{988, 0}}},
        {"two blocks too long", {{500, 1}, {480, 0}}},
        {"requested above size", {{984, 985}}},
        {"a size that wraps", {{0xFFFFFFF0u, 0}, {984, 0}}},
    };
    for (const BadChain &bad : kBad) {
        SCOPED_TRACE(bad.name);
        const HeapPtr heap(CreateMyHeap(1024));
        AllocateMyHeap(heap.get(), 10);
        const HeapChain before = ReadMyHeapChain(heap.get());
        EXPECT_FALSE(WriteMyHeapChain(heap.get(), bad.blocks));
        EXPECT_EQ(ReadMyHeapChain(heap.get()), before);
    }
    EXPECT_FALSE(WriteMyHeapChain(nullptr, HeapChain{{984, 0}}));
    EXPECT_TRUE(ReadMyHeapChain(nullptr).empty());
}

} // namespace
