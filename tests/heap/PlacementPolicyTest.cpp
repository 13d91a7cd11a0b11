// Worked cases of the placement policies and coalescing modes: which block each policy takes
// from the same free blocks, where next fit roves, and when a mode coalesces on its own.
#include <cstdint>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "heap/HeapValidator.h"
#include "heap/MyHeap.h"
#include "heap/MyHeapChain.h"
#include "tests/heap/HeapTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

// A requested size of 0 is what marks a block as free.
constexpr ChainBlock FreeBlock(std::uint32_t size) { return {size, 0}; }
// Stands between the free blocks of the chains below, so the free ones are at positions 0, 2 and
// 4.
constexpr ChainBlock Used{16, 16};

// A heap holding exactly `chain`.
MyHeap *HeapWithChain(const HeapChain &chain)
{
    // The chain must tile the region exactly or the write is refused, so the size is summed from
    // it: 28 for the region header, then 12 and the data size for each block. The chain 32, 96, 64
    // with three used blocks of 16 needs 28 + 240 + 72 = 340 bytes.
    const std::uint32_t size = std::accumulate(chain.begin(), chain.end(), std::uint32_t{28},
                                               [](std::uint32_t sum, const ChainBlock &b) { return sum + 12 + b.size; });
    MyHeap *heap = CreateMyHeap(size);
    // On a refused write the heap is released here, since the caller gets only null; otherwise the
    // caller owns the result.
    if (heap && !WriteMyHeapChain(heap, chain)) {
        FreeMyHeap(heap);
        return nullptr;
    }
    return heap;
}

struct ChoiceCase {
    const char *name;
    HeapChain chain;
    PlacementPolicy policy;
    std::uint32_t request;
    // Used blocks count too, so the second free block is position 2.
    std::size_t taken; // position in the chain of the block the request takes
};

void PrintTo(const ChoiceCase &c, std::ostream *out) { *out << c.name; }

class PolicyChoice : public testing::TestWithParam<ChoiceCase> {};

TEST_P(PolicyChoice, TakesTheBlockItsRuleNames)
{
    const ChoiceCase &c = GetParam();
    HeapOwner owner(HeapWithChain(c.chain));
    ASSERT_NE(owner.heap, nullptr);
    // Manual mode keeps coalescing out of the choice. The roving address is left at its default,
    // and the next-fit case expects the search to reach the first block.
    Placement placement{c.policy, CoalescingMode::manual};
    void *data = AllocateMyHeap(owner.heap, placement, c.request);
    ASSERT_NE(data, nullptr);
    // The expected offset is worked out from the chain as written, because the allocation may
    // already have split a block in the heap.
    const std::vector<Block> before = BlocksOfChain(c.chain);
    EXPECT_EQ(DataOffset(owner.heap, data), before[c.taken].dataOffset)
        << "expected the block of " << before[c.taken].size << " bytes at position " << c.taken;
}

const HeapChain k32_96_64{FreeBlock(32), Used, FreeBlock(96), Used, FreeBlock(64), Used};
const HeapChain k96_32_64{FreeBlock(96), Used, FreeBlock(32), Used, FreeBlock(64), Used};
const HeapChain k32_64_64{FreeBlock(32), Used, FreeBlock(64), Used, FreeBlock(64), Used};
const HeapChain k40_24_24{FreeBlock(40), Used, FreeBlock(24), Used, FreeBlock(24), Used};

// Each request is chosen to tell the rules apart. A request of 40 rules out the block of 32 and
// leaves two equal blocks of 64, so the lower one at position 2 must win. A request of 21 rounds
// up to 24, which makes both blocks of 24 exact fits and the block of 40 the worst.
INSTANTIATE_TEST_SUITE_P(
    Table, PolicyChoice,
    testing::Values(
        ChoiceCase{"32 96 64 first takes 32", k32_96_64, PlacementPolicy::first, 24, 0},
        ChoiceCase{"32 96 64 next from a new heap takes 32", k32_96_64, PlacementPolicy::next, 24, 0},
        ChoiceCase{"32 96 64 best takes 32", k32_96_64, PlacementPolicy::best, 24, 0},
        ChoiceCase{"32 96 64 worst takes 96", k32_96_64, PlacementPolicy::worst, 24, 2},
        ChoiceCase{"96 32 64 first takes 96", k96_32_64, PlacementPolicy::first, 24, 0},
        ChoiceCase{"96 32 64 best takes 32", k96_32_64, PlacementPolicy::best, 24, 2},
        ChoiceCase{"96 32 64 worst takes 96", k96_32_64, PlacementPolicy::worst, 24, 0},
        ChoiceCase{"32 64 64 best takes the lower of equals", k32_64_64, PlacementPolicy::best, 40, 2},
        ChoiceCase{"32 64 64 worst takes the lower of equals", k32_64_64, PlacementPolicy::worst, 40, 2},
        ChoiceCase{"40 24 24 best takes the first exact fit", k40_24_24, PlacementPolicy::best, 21, 2},
        ChoiceCase{"40 24 24 worst takes 40", k40_24_24, PlacementPolicy::worst, 21, 0}),
    hwtest::CaseName{});

// Keeps one Placement for the whole life of the heap, because the roving address lives there and
// not in the heap: creation sets it, and each allocation continues from where the last one left
// it.
class NextFit : public testing::Test {
protected:
    // Must stay declared before owner, whose initializer passes it to CreateMyHeap. The 0 given
    // here is replaced by 28 when the heap is created.
    Placement placement{PlacementPolicy::next, CoalescingMode::manual, 0};
    HeapOwner owner{CreateMyHeap(1024, placement)};

    std::int64_t Allocate(std::uint32_t n)
    {
        void *data = AllocateMyHeap(owner.heap, placement, n);
        return data ? DataOffset(owner.heap, data) : -1;
    }
    void Free(std::uint32_t dataOffset) { FreeMyHeapBlock(owner.heap, placement, DataAt(owner.heap, dataOffset)); }
};

// A block's end is its data offset plus its rounded size: 40 + 100 = 140, then 152 + 100 = 252.
// The request of 50 is rounded to 52, so the last step ends at 264 + 52 = 316.
TEST_F(NextFit, RovesFromJustPastTheBlockTaken)
{
    EXPECT_EQ(placement.roving, 28u) << "a new heap roves from its first block";
    EXPECT_EQ(Allocate(100), 40);
    EXPECT_EQ(placement.roving, 140u) << "the split remainder's header";
    EXPECT_EQ(Allocate(100), 152);
    EXPECT_EQ(placement.roving, 252u);
    Free(40);
    EXPECT_EQ(placement.roving, 252u) << "a free leaves the roving address as it is";
    // First fit would take the freed block at 40; next fit goes on from 252.
    EXPECT_EQ(Allocate(50), 264);
    EXPECT_EQ(placement.roving, 316u);
}

TEST_F(NextFit, WrapsToTheStartPastTheLastBlock)
{
    EXPECT_EQ(Allocate(100), 40);
    // 1024 - 152 = 872 is all that is left, so no remainder is split off and there is no header at
    // the new roving address.
    EXPECT_EQ(Allocate(872), 152) << "takes the last block whole";
    EXPECT_EQ(placement.roving, 1024u) << "past the last block is the region's end";
    Free(40);
    EXPECT_EQ(Allocate(50), 40) << "no block lies past the roving address: the search wraps";
    // 50 rounds to 52, so the block now ends at 92. Of the 48 bytes left, 12 go to the new header
    // and 36 remain as data.
    EXPECT_EQ(placement.roving, 92u) << "the remainder split from the block of 100";
    EXPECT_TRUE(SameBlocks({{40, 52, 50}, {104, 36, 0}, {152, 872, 872}}, Blocks(owner.heap)));
}

TEST_F(NextFit, CoalescingLeavesTheRovingAddressInsideTheMergedBlock)
{
    EXPECT_EQ(Allocate(100), 40);
    EXPECT_EQ(Allocate(100), 152);
    Free(40);
    Free(152);
    // This call is not given the placement, so it cannot move the roving address along with the
    // headers it removes. The search therefore has to cope with an address that matches no block.
    CoalesceMyHeap(owner.heap);
    ASSERT_TRUE(SameBlocks({{40, 984, 0}}, Blocks(owner.heap)));
    EXPECT_EQ(placement.roving, 252u) << "an address inside the merged block, no header any more";
    EXPECT_EQ(Allocate(10), 40) << "the only block's header lies before it: the search wraps";
}

// Runs the same heap under each mode: three blocks of 1024 at 40, 1076 and 2112, then 948 free
// bytes. The third block stays allocated, so the first two can merge with each other but not with
// the free tail.
class Coalescing : public testing::TestWithParam<CoalescingMode> {
protected:
    // Declared before owner, which is created from it.
    Placement placement{PlacementPolicy::first, GetParam()};
    HeapOwner owner{CreateMyHeap(4096, placement)};
    std::vector<void *> blocks;

    void SetUp() override
    {
        for (int i = 0; i < 3; ++i)
            blocks.push_back(AllocateMyHeap(owner.heap, placement, 1024));
        // 40 + 2 * (1024 + 12) = 2112 shows that the three blocks lie side by side, which the
        // offsets in the test rely on.
        ASSERT_EQ(DataOffset(owner.heap, blocks[2]), 2112u);
    }
};

// Two freed 1024-byte neighbours: 2048 fits only once they are merged.
TEST_P(Coalescing, MergesNeighboursWhenItsModeSays)
{
    FreeMyHeapBlock(owner.heap, placement, blocks[0]);
    FreeMyHeapBlock(owner.heap, placement, blocks[1]);
    const bool immediate = GetParam() == CoalescingMode::immediate;
    // Merging also gains the second header: 1024 + 12 + 1024 = 2060. Deferred mode still shows
    // 1024 here, as it waits for an allocation that finds no fit.
    EXPECT_EQ(Blocks(owner.heap).front().size, immediate ? 2060u : 1024u) << "merged by the free itself";
    void *data = AllocateMyHeap(owner.heap, placement, 2048);
    // Without a merge the largest free block is 1024, so the request fails and the chain must stay
    // as the frees left it.
    if (GetParam() == CoalescingMode::manual) {
        EXPECT_EQ(data, nullptr);
        EXPECT_TRUE(SameBlocks({{40, 1024, 0}, {1076, 1024, 0}, {2112, 1024, 1024}, {3148, 948, 0}},
                               Blocks(owner.heap)));
        return;
    }
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(DataOffset(owner.heap, data), 40u);
    // The 12 bytes left over are too few for another block, so the taken block keeps its size of
    // 2060 with 2048 requested.
    EXPECT_TRUE(SameBlocks({{40, 2060, 2048}, {2112, 1024, 1024}, {3148, 948, 0}}, Blocks(owner.heap)));
}

// The menu names of the modes are single words, which GoogleTest accepts as test name suffixes; a
// name with a space would be rejected.
std::string ModeName(const testing::TestParamInfo<CoalescingMode> &param)
{
    return std::string(CoalescingModeMenuName(param.param));
}

INSTANTIATE_TEST_SUITE_P(Each, Coalescing, testing::ValuesIn(kCoalescingModes), ModeName);

TEST(DeferredCoalescing, MergesOnlyWhenNoBlockFits)
{
    Placement placement{PlacementPolicy::first, CoalescingMode::deferred};
    HeapOwner owner(CreateMyHeap(4096, placement));
    void *a = AllocateMyHeap(owner.heap, placement, 1024);
    void *b = AllocateMyHeap(owner.heap, placement, 1024);
    AllocateMyHeap(owner.heap, placement, 1024);
    FreeMyHeapBlock(owner.heap, placement, a);
    FreeMyHeapBlock(owner.heap, placement, b);
    // The freed block at 40 is large enough as it is, so nothing triggers a merge. The 24 bytes
    // left over stay in the block as padding.
    EXPECT_EQ(DataOffset(owner.heap, AllocateMyHeap(owner.heap, placement, 1000)), 40u);
    EXPECT_TRUE(SameBlocks({{40, 1024, 1000}, {1076, 1024, 0}, {2112, 1024, 1024}, {3148, 948, 0}},
                           Blocks(owner.heap)))
        << "a block fitted, so the free neighbours stay apart";

    // The pointer a is valid again, because the allocation above returned the same block at offset
    // 40.
    FreeMyHeapBlock(owner.heap, placement, a);
    EXPECT_EQ(AllocateMyHeap(owner.heap, placement, 2100), nullptr) << "2060 merged is still short";
    EXPECT_TRUE(SameBlocks({{40, 2060, 0}, {2112, 1024, 1024}, {3148, 948, 0}}, Blocks(owner.heap)))
        << "the failed search leaves the heap coalesced";
    EXPECT_EQ(AllocateMyHeap(owner.heap, placement, 0), nullptr);
}

TEST(ImmediateCoalescing, LeavesNoFreeNeighboursAfterAnyFree)
{
    Placement placement{PlacementPolicy::best, CoalescingMode::immediate};
    HeapOwner owner(CreateMyHeap(2048, placement));
    std::vector<void *> blocks;
    for (std::uint32_t n = 1; n <= 12; ++n)
        blocks.push_back(AllocateMyHeap(owner.heap, placement, 8 * n));
    // The order covers each kind of neighbourhood: 3 has none free, 4 joins free blocks on both
    // sides, 11 joins the free tail, 1 joins only the block before it, and 10 closes the last gap.
    // One block of 2048 - 40 = 2008 must remain.
    for (const std::size_t i : {3u, 5u, 4u, 0u, 11u, 1u, 7u, 2u, 9u, 8u, 6u, 10u}) {
        FreeMyHeapBlock(owner.heap, placement, blocks[i]);
        EXPECT_EQ(ValidateMyHeap(owner.heap, CoalesceCheck::NoFreeNeighbours), "") << "after freeing block " << i;
    }
    EXPECT_TRUE(SameBlocks({{40, 2008, 0}}, Blocks(owner.heap)));
}

TEST(PlacementNames, ReadWithoutRegardToCaseAndWrittenInLowerCase)
{
    for (const PlacementPolicy policy : kPlacementPolicies) {
        const std::string name{PlacementPolicyName(policy)};
        // The arithmetic below holds only for the letters a to z, so it relies on the names being
        // plain lower-case words.
        std::string upper = name;
        for (char &c : upper)
            c = static_cast<char>(c - 'a' + 'A');
        EXPECT_EQ(ParsePlacementPolicy(name), policy);
        EXPECT_EQ(ParsePlacementPolicy(upper), policy);
    }
    for (const CoalescingMode mode : kCoalescingModes) {
        const std::string name{CoalescingModeName(mode)};
        std::string mixed = name;
        mixed.front() = static_cast<char>(mixed.front() - 'a' + 'A');
        EXPECT_EQ(ParseCoalescingMode(name), mode);
        EXPECT_EQ(ParseCoalescingMode(mixed), mode);
    }
    EXPECT_EQ(PlacementPolicyName(PlacementPolicy::worst), "worst");
    EXPECT_EQ(CoalescingModeName(CoalescingMode::deferred), "deferred");
    // Parsing takes the whole name and nothing else: no prefix, no longer word, no surrounding
    // space, and not the menu form "First Fit" either.
    for (const char *bad : {"", "fir", "firstfit", "First Fit", " first", "first ", "b\xC3\xA9st", "nextfit"})
        EXPECT_EQ(ParsePlacementPolicy(bad), std::nullopt) << '"' << bad << '"';
    for (const char *bad : {"", "manual\t", "immediately", "coalesce", "Manual Mode"})
        EXPECT_EQ(ParseCoalescingMode(bad), std::nullopt) << '"' << bad << '"';
}

TEST(PlacementNames, MenuNames)
{
    std::vector<std::string> policies, modes;
    for (const PlacementPolicy policy : kPlacementPolicies)
        policies.emplace_back(PlacementPolicyMenuName(policy));
    for (const CoalescingMode mode : kCoalescingModes)
        modes.emplace_back(CoalescingModeMenuName(mode));
    // Comparing whole lists also pins the order and number of entries in kPlacementPolicies and
    // kCoalescingModes.
    EXPECT_EQ(policies, (std::vector<std::string>{"First Fit", "Next Fit", "Best Fit", "Worst Fit"}));
    EXPECT_EQ(modes, (std::vector<std::string>{"Manual", "Deferred", "Immediate"}));
}

} // namespace
