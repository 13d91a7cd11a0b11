// Helpers shared by the heap tests: the chain as a list of plain blocks, and a comparison
// that prints expected beside actual.
#pragma once

#include <cstdint>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "heap/MyHeap.h"
#include "heap/MyHeapChain.h"

struct Block {
    std::uint32_t dataOffset; // data address - region start
    std::uint32_t size;
    std::uint32_t requested;
    bool operator==(const Block &) const = default;
};

inline std::uint32_t DataOffset(MyHeap *heap, const void *data)
{
    return static_cast<std::uint32_t>(static_cast<const unsigned char *>(data)
                                      - reinterpret_cast<const unsigned char *>(heap));
}

inline void *DataAt(MyHeap *heap, std::uint64_t offset)
{
    return reinterpret_cast<unsigned char *>(heap) + offset;
}

inline std::vector<Block> Blocks(MyHeap *heap)
{
    struct Walk {
        MyHeap *heap;
        std::vector<Block> blocks;
    } walk{heap, {}};
    WalkMyHeap(heap, [](const BlockInfo *info, void *context) {
        auto *w = static_cast<Walk *>(context);
        w->blocks.push_back({DataOffset(w->heap, info->data), info->size, info->requested});
        return true;
    }, &walk);
    return walk.blocks;
}

// A chain snapshot with each block's data offset, which follows from the blocks before it.
inline std::vector<Block> BlocksOfChain(const HeapChain &chain)
{
    std::vector<Block> blocks;
    std::uint32_t dataOffset = 40;
    for (const ChainBlock &b : chain) {
        blocks.push_back({dataOffset, b.size, b.requested});
        dataOffset += b.size + 12;
    }
    return blocks;
}

inline testing::AssertionResult SameBlocks(const std::vector<Block> &expected,
                                           const std::vector<Block> &actual)
{
    if (expected == actual)
        return testing::AssertionSuccess();
    std::ostringstream out;
    out << "\n  #  expected (data size requested)   actual (data size requested)\n";
    for (std::size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
        auto put = [&out](const std::vector<Block> &list, std::size_t index) {
            std::ostringstream cell;
            if (index < list.size())
                cell << list[index].dataOffset << ' ' << list[index].size << ' ' << list[index].requested;
            else
                cell << "-";
            out.width(32);
            out << std::left << cell.str();
        };
        out << (i < expected.size() && i < actual.size() && expected[i] == actual[i] ? "   " : "!  ");
        out.width(3);
        out << std::left << i;
        put(expected, i);
        put(actual, i);
        out << '\n';
    }
    return testing::AssertionFailure() << out.str();
}

// Releases the heap at the end of a test, whatever the test's outcome.
struct HeapOwner {
    MyHeap *heap;
    explicit HeapOwner(MyHeap *h) : heap(h) {}
    ~HeapOwner() { FreeMyHeap(heap); }
    HeapOwner(const HeapOwner &) = delete;
    HeapOwner &operator=(const HeapOwner &) = delete;
};
