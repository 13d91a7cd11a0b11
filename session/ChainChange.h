// What one heap operation changed in the chain, as the runs of blocks that differ between the
// chain before it and the chain after it. Kept instead of the region's bytes: a step of the
// history then costs a few blocks, not a copy of the heap, and means the same in a region at
// another address. Also names the change for the status bar and the blocks to mark.
#pragma once

#include "heap/MyHeap.h"
#include "heap/MyHeapChain.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// oldCount blocks from oldIndex of the chain before became newCount blocks from newIndex of the
// chain after. Between two runs, and before the first and after the last, the chains agree.
struct ChainRun {
    std::uint32_t oldIndex = 0;
    std::uint32_t newIndex = 0;
    std::uint32_t oldCount = 0;
    std::uint32_t newCount = 0;
    std::size_t firstBlock = 0; // where its old blocks, then its new blocks, start in ChainChange::blocks
};

struct ChainChange {
    std::vector<ChainRun> runs;
    std::vector<ChainBlock> blocks;

    std::span<const ChainBlock> OldBlocks(const ChainRun &run) const
    {
        return std::span<const ChainBlock>(blocks).subspan(run.firstBlock, run.oldCount);
    }
    std::span<const ChainBlock> NewBlocks(const ChainRun &run) const
    {
        return std::span<const ChainBlock>(blocks).subspan(run.firstBlock + run.oldCount, run.newCount);
    }
    std::size_t MemoryBytes() const
    {
        return runs.capacity() * sizeof(ChainRun) + blocks.capacity() * sizeof(ChainBlock);
    }
};

// The runs in which `after` differs from `before`; a missing heap is an empty chain. Both
// chains tile the same region, so they are compared by offset: linear in their lengths.
ChainChange DiffChains(const HeapChain &before, const HeapChain &after);
// The same for two walks of the heap, read as chains: no chain is copied out of them.
ChainChange DiffChains(std::span<const BlockInfo> before, std::span<const BlockInfo> after);

// The walk's blocks as a chain, to apply changes to.
HeapChain ChainOf(std::span<const BlockInfo> blocks);

// Which way a change is applied: back from the chain after it, or forward from the one before.
enum class ChangeDirection { undo, redo };

// The chain at the other end of the change, or nothing when `from` is not the chain this end
// of the change describes (the heap was changed some other way).
std::optional<HeapChain> ApplyChange(const ChainChange &change, const HeapChain &from, ChangeDirection direction);
// The same on the chain itself, which becomes the other end; false, leaving it as it was, when
// it is not this end. Only the runs are written: a jump across many steps copies no chain.
bool ApplyChangeInPlace(const ChainChange &change, HeapChain &chain, ChangeDirection direction);

// The indices of the blocks that the change made, in the chain it leads to (the new blocks for
// redo, the old ones for undo), in ascending order.
std::vector<std::size_t> ChangedBlocks(const ChainChange &change, ChangeDirection direction);

// What the change did as the status bar says it: "split block 3", "merged blocks 4–6", "freed
// block 2", several runs joined by commas. Indices are those of the chain the user saw before.
QString DescribeChange(const ChainChange &change, ChangeDirection direction);
