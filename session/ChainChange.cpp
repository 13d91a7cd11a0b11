/*
 * Walks two chains side by side by byte offset, gathers each stretch where they disagree into a
 * run holding the blocks of both ends, and later uses those runs to move a chain either way or to
 * put the change into words. Because a run keeps both its old and its new blocks, one ChainChange
 * serves undo and redo: the direction just picks which side must be present and which replaces it.
 * The functions share no state, and applying and describing rely on the ascending, non-overlapping
 * runs the diff produces.
 */
#include "session/ChainChange.h"

#include "resources/StringId.h"
#include "resources/Text.h"

#include <QStringList>

#include <algorithm>

namespace {

// Counted on top of a block's size to find where the next block starts.
constexpr std::uint64_t kHeaderBytes = 12;
// The status bar names this many runs; the rest are counted.
constexpr std::size_t kRunsNamed = 3;

ChainBlock AsChainBlock(const ChainBlock &block) { return block; }
// Drops the block's address, so chains taken from regions at different addresses still compare
// equal.
ChainBlock AsChainBlock(const BlockInfo &block) { return {block.size, block.requested}; }

// The distance to the next block. Merging neighbours of 40 and 48 gives 40 + 12 + 48 = 100, so the
// total extent stays 112. It is never zero, so each block taken moves its side's offset on.
template <class Block> std::uint64_t Extent(const Block &block) { return kHeaderBytes + block.size; }

// One run as seen going from the blocks `from` (at index `at` of the chain shown before) to `to`.
QString DescribeRun(std::span<const ChainBlock> from, std::span<const ChainBlock> to, std::uint32_t at)
{
    using resources::StringId;
    const int first = static_cast<int>(at);
    // Inclusive: three blocks from index 4 end at 6. With no blocks the value means nothing, and
    // the next test returns before it is used.
    const int last = static_cast<int>(at + from.size()) - 1;
    // Chains tiling one region always give a run blocks on both sides, so an empty side means
    // there was no heap at that end.
    if (from.empty())
        return resources::LoadText(StringId::CreatedHeap);
    if (to.empty())
        return resources::LoadText(StringId::ReleasedHeap);
    if (from.size() == 1 && to.size() == 1) {
        // A requested size of 0 marks a free block. If both are free or both in use, the block
        // merely changed, for example from 10 requested bytes to 12.
        if (from[0].requested != 0 && to[0].requested == 0)
            return resources::FormatResource(StringId::FreedBlock, first);
        if (from[0].requested == 0 && to[0].requested != 0)
            return resources::FormatResource(StringId::AllocatedBlock, first);
        return resources::FormatResource(StringId::ChangedBlock, first);
    }
    if (from.size() == 1)
        return to.size() == 2 ? resources::FormatResource(StringId::SplitBlock, first)
                              : resources::FormatResource(StringId::SplitBlockInto, first, static_cast<int>(to.size()));
    if (to.size() == 1)
        return resources::FormatResource(StringId::MergedBlocks, first, last);
    return resources::FormatResource(StringId::ChangedBlocks, first, last);
}

// Both kinds of chain are diffed by one walk: a heap's walk need not be copied into a chain first.
template <class Block> ChainChange DiffRuns(std::span<const Block> before, std::span<const Block> after)
{
    const auto same = [](const Block &a, const Block &b) { return a.size == b.size && a.requested == b.requested; };
    ChainChange change;
    std::size_t i = 0;
    std::size_t j = 0;
    std::uint64_t oldOffset = 0;
    std::uint64_t newOffset = 0;
    // Equal blocks agree only at equal offsets; otherwise a block that looks the same but lies
    // elsewhere would end a run too early.
    const auto inStep = [&] { return i < before.size() && j < after.size() && oldOffset == newOffset && same(before[i], after[j]); };
    // New blocks wait here because ChainChange::blocks needs all old blocks of a run before its
    // new ones, while the walk meets them interleaved.
    std::vector<ChainBlock> taken;
    while (i < before.size() || j < after.size()) {
        if (inStep()) {
            oldOffset += Extent(before[i++]);
            newOffset += Extent(after[j++]);
            continue;
        }
        ChainRun run{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), 0, 0, change.blocks.size()};
        taken.clear();
        do {
            // The side that lags takes a block, and at equal offsets both do. For 100 becoming 40
            // and 48, the first round takes 100 and 40 (offsets 112 and 52), the second takes 48
            // (offset 112), giving a run of 1 old and 2 new blocks. Both choices are made before
            // either offset moves, and an exhausted side leaves the rest to the other.
            const bool takeOld = i < before.size() && (j >= after.size() || oldOffset <= newOffset);
            const bool takeNew = j < after.size() && (i >= before.size() || newOffset <= oldOffset);
            if (takeOld) {
                change.blocks.push_back(AsChainBlock(before[i]));
                oldOffset += Extent(before[i++]);
            }
            if (takeNew) {
                taken.push_back(AsChainBlock(after[j]));
                newOffset += Extent(after[j++]);
            }
        } while ((i < before.size() || j < after.size()) && !inStep());
        run.oldCount = static_cast<std::uint32_t>(i - run.oldIndex);
        run.newCount = static_cast<std::uint32_t>(j - run.newIndex);
        change.blocks.insert(change.blocks.end(), taken.begin(), taken.end());
        change.runs.push_back(run);
    }
    // MemoryBytes counts capacity, so spare room would be charged to the step.
    change.runs.shrink_to_fit();
    change.blocks.shrink_to_fit();
    return change;
}

} // namespace

ChainChange DiffChains(const HeapChain &before, const HeapChain &after)
{
    // The block type is spelled out because it cannot be deduced through the conversion from a
    // chain to a span.
    return DiffRuns<ChainBlock>(before, after);
}

ChainChange DiffChains(std::span<const BlockInfo> before, std::span<const BlockInfo> after)
{
    return DiffRuns<BlockInfo>(before, after);
}

HeapChain ChainOf(std::span<const BlockInfo> blocks)
{
    HeapChain chain;
    chain.reserve(blocks.size());
    for (const BlockInfo &block : blocks)
        chain.push_back(AsChainBlock(block));
    return chain;
}

bool ApplyChangeInPlace(const ChainChange &change, HeapChain &chain, ChangeDirection direction)
{
    const bool undo = direction == ChangeDirection::undo;
    const auto presentOf = [&](const ChainRun &run) { return undo ? change.NewBlocks(run) : change.OldBlocks(run); };
    // Every run is checked before any is applied: a chain that is not this end of the change
    // stays as it was.
    std::size_t cursor = 0;
    // If an earlier run split one block into two, redo expects a later run at old index 7 to have
    // new index 8 (shift 1); undo expects 8 to lead back to 7 (shift -1).
    std::ptrdiff_t shift = 0; // how far the runs before move the indices of the chain at the other end
    for (const ChainRun &run : change.runs) {
        const std::size_t at = undo ? run.newIndex : run.oldIndex;
        const std::size_t resultAt = undo ? run.oldIndex : run.newIndex;
        const std::span<const ChainBlock> present = presentOf(run);
        // The bounds are tested before the blocks are compared, so the comparison never reads past
        // the chain's end.
        if (at < cursor || at + present.size() > chain.size() || static_cast<std::ptrdiff_t>(at) + shift != static_cast<std::ptrdiff_t>(resultAt)
            || !std::equal(present.begin(), present.end(), chain.begin() + static_cast<std::ptrdiff_t>(at)))
            return false;
        // Signed before subtracting, since a merge makes this negative.
        const auto grown = static_cast<std::ptrdiff_t>(run.newCount) - static_cast<std::ptrdiff_t>(run.oldCount);
        shift += undo ? -grown : grown;
        cursor = at + present.size();
    }
    // Last run first, so that the indices of the runs still to go stay where they were.
    for (auto run = change.runs.rbegin(); run != change.runs.rend(); ++run) {
        const std::span<const ChainBlock> present = presentOf(*run);
        const std::span<const ChainBlock> wanted = undo ? change.OldBlocks(*run) : change.NewBlocks(*run);
        // Looked up afresh for each run, as an insert or erase can invalidate iterators.
        const auto at = chain.begin() + static_cast<std::ptrdiff_t>(undo ? run->newIndex : run->oldIndex);
        const std::size_t common = std::min(present.size(), wanted.size());
        // Overwrites what both sides have room for, then inserts or erases the difference: three
        // blocks merged into one copy 1 and erase 2. Equal counts erase an empty range.
        std::copy_n(wanted.begin(), common, at);
        if (wanted.size() > common)
            chain.insert(at + static_cast<std::ptrdiff_t>(common), wanted.begin() + static_cast<std::ptrdiff_t>(common), wanted.end());
        else
            chain.erase(at + static_cast<std::ptrdiff_t>(common), at + static_cast<std::ptrdiff_t>(present.size()));
    }
    return true;
}

std::optional<HeapChain> ApplyChange(const ChainChange &change, const HeapChain &from, ChangeDirection direction)
{
    // Works on a copy, so the caller's chain is untouched either way.
    HeapChain result = from;
    if (!ApplyChangeInPlace(change, result, direction))
        return std::nullopt;
    return result;
}

std::vector<std::size_t> ChangedBlocks(const ChainChange &change, ChangeDirection direction)
{
    std::vector<std::size_t> blocks;
    for (const ChainRun &run : change.runs) {
        const std::size_t first = direction == ChangeDirection::undo ? run.oldIndex : run.newIndex;
        const std::size_t count = direction == ChangeDirection::undo ? run.oldCount : run.newCount;
        // For blocks 4 to 6 merged into one, redo yields 4 and undo yields 4, 5, 6. A side without
        // blocks adds nothing.
        for (std::size_t k = 0; k < count; ++k)
            blocks.push_back(first + k);
    }
    return blocks;
}

QString DescribeChange(const ChainChange &change, ChangeDirection direction)
{
    using resources::StringId;
    if (change.runs.empty())
        return resources::LoadText(StringId::NothingChanged);
    QStringList named;
    for (std::size_t k = 0; k < std::min(change.runs.size(), kRunsNamed); ++k) {
        const ChainRun &run = change.runs[k];
        // Undo swaps the sides, so an undone split reads as a merge, numbered by the chain that is
        // being left.
        named << (direction == ChangeDirection::redo ? DescribeRun(change.OldBlocks(run), change.NewBlocks(run), run.oldIndex)
                                                     : DescribeRun(change.NewBlocks(run), change.OldBlocks(run), run.newIndex));
    }
    const QString text = named.join(QStringLiteral(", "));
    if (change.runs.size() <= kRunsNamed)
        return text;
    // With five runs, three are named and 2 is passed as the rest.
    return resources::FormatResource(StringId::MoreChanges, text, static_cast<int>(change.runs.size() - kRunsNamed));
}
