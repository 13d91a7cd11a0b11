#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "heap/HeapStatistics.h"
#include "heap/HeapValidator.h"
#include "heap/MyHeap.h"
#include "tests/heap/HeapTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

constexpr std::int64_t kNull = -1;

// One operation of a scenario. Alloc and Free name blocks by data offset; `expect` is the data
// offset an allocation must return, or kNull.
struct Step {
    enum Kind { Alloc, Free, Coalesce } kind;
    std::uint32_t arg = 0;
    std::int64_t expect = kNull;
};

Step Alloc(std::uint32_t n, std::int64_t expect) { return {Step::Alloc, n, expect}; }
Step Free(std::uint32_t dataOffset) { return {Step::Free, dataOffset}; }
Step Coalesce() { return {Step::Coalesce}; }

struct Scenario {
    const char *name;
    std::uint32_t heapSize;
    std::vector<Step> steps;
    std::vector<Block> expected;
};

void PrintTo(const Scenario &c, std::ostream *out) { *out << c.name; }

// 61 one-byte blocks fill a fresh 1024-byte heap: 60 splits of 16 bytes, then the last free
// block of 24 is taken whole.
Scenario FillWithOneByteBlocks()
{
    Scenario s{"OneByteUntilFull", 1024, {}, {}};
    for (std::uint32_t i = 0; i < 61; ++i) {
        s.steps.push_back(Alloc(1, 40 + 16 * i));
        s.expected.push_back({40 + 16 * i, i < 60 ? 4u : 24u, 1});
    }
    s.steps.push_back(Alloc(1, kNull));
    return s;
}

std::vector<Scenario> Scenarios()
{
    return {
        {"Fresh1024", 1024, {}, {{40, 984, 0}}},
        {"OneByte", 1024, {Alloc(1, 40)}, {{40, 4, 1}, {56, 968, 0}}},
        {"LeftoverOf24StaysAsPadding", 1024, {Alloc(960, 40)}, {{40, 984, 960}}},
        {"LeftoverOf28Splits", 1024, {Alloc(956, 40)}, {{40, 956, 956}, {1008, 16, 0}}},
        {"TooLargeForTheOnlyBlock", 1024, {Alloc(985, kNull)}, {{40, 984, 0}}},
        FillWithOneByteBlocks(),
        {"FragmentedUntilCoalesced", 4096,
         {Alloc(1024, 40), Alloc(1024, 1076), Alloc(1024, 2112), Free(40), Free(1076),
          Alloc(2048, kNull), Coalesce(), Alloc(2048, 40)},
         {{40, 2060, 2048}, {2112, 1024, 1024}, {3148, 948, 0}}},
        {"FreeAllocFreeFreeCoalesces", 4096,
         {Alloc(100, 40), Alloc(100, 152), Alloc(100, 264), Free(40), Free(264), Coalesce()},
         {{40, 100, 0}, {152, 100, 100}, {264, 3832, 0}}},
        {"FirstFitNotBestFit", 1024,
         {Alloc(100, 40), Alloc(8, 152), Free(40), Alloc(8, 40)},
         {{40, 8, 8}, {60, 80, 0}, {152, 8, 8}, {172, 852, 0}}},
        {"RequestedKeptUnrounded", 1024, {Alloc(5, 40), Alloc(7, 60)},
         {{40, 8, 5}, {60, 8, 7}, {80, 944, 0}}},
        {"FreeTwiceChangesNothingMore", 1024, {Alloc(1, 40), Free(40), Free(40)},
         {{40, 4, 0}, {56, 968, 0}}},
        {"CoalesceAllFreeIntoFirst", 1024,
         {Alloc(1, 40), Alloc(1, 56), Alloc(1, 72), Free(56), Free(40), Free(72), Coalesce()},
         {{40, 984, 0}}},
        {"CoalesceSkipsPastAllocated", 1024,
         {Alloc(4, 40), Alloc(4, 56), Alloc(4, 72), Alloc(4, 88), Free(40), Free(72), Free(88),
          Coalesce()},
         {{40, 4, 0}, {56, 4, 4}, {72, 952, 0}}},
        {"Unaligned1027Fresh", 1027, {}, {{40, 987, 0}}},
        {"Unaligned1027RoundedPastTheBlock", 1027, {Alloc(985, kNull), Alloc(984, 40)},
         {{40, 987, 984}}},
        {"Unaligned1027LeftoverOf27StaysAsPadding", 1027, {Alloc(960, 40)}, {{40, 987, 960}}},
        {"Unaligned1027LeftoverOf31Splits", 1027, {Alloc(956, 40)},
         {{40, 956, 956}, {1008, 19, 0}}},
        {"Unaligned1027Splits", 1027, {Alloc(1, 40), Alloc(3, 56)},
         {{40, 4, 1}, {56, 4, 3}, {72, 955, 0}}},
        {"Smallest40HoldsAnEmptyBlock", 40, {Alloc(1, kNull)}, {{40, 0, 0}}},
        {"Heap41TooSmallForARoundedByte", 41, {Alloc(1, kNull)}, {{40, 1, 0}}},
        {"Heap44TakesOneWord", 44, {Alloc(4, 40), Alloc(1, kNull)}, {{40, 4, 4}}},
    };
}

class HeapScenario : public testing::TestWithParam<Scenario> {};

TEST_P(HeapScenario, ChainMatchesAfterEveryStep)
{
    const Scenario &s = GetParam();
    HeapOwner owner(CreateMyHeap(s.heapSize));
    MyHeap *heap = owner.heap;
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(MyHeapSize(heap), s.heapSize);

    for (std::size_t i = 0; i < s.steps.size(); ++i) {
        const Step &step = s.steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        switch (step.kind) {
        case Step::Alloc: {
            void *data = AllocateMyHeap(heap, step.arg);
            EXPECT_EQ(data ? std::int64_t{DataOffset(heap, data)} : kNull, step.expect)
                << "allocating " << step.arg;
            break;
        }
        case Step::Free:
            FreeMyHeapBlock(heap, DataAt(heap, step.arg));
            break;
        case Step::Coalesce:
            CoalesceMyHeap(heap);
            EXPECT_EQ(ValidateMyHeap(heap, CoalesceCheck::NoFreeNeighbours), "");
            break;
        }
        ASSERT_EQ(ValidateMyHeap(heap), "");
    }
    EXPECT_TRUE(SameBlocks(s.expected, Blocks(heap)));

    // The overhead is always the region header plus one header per block.
    HeapStatistics stats;
    for (const Block &b : Blocks(heap))
        CountBlock(stats, BlockInfo{DataAt(heap, b.dataOffset), b.size, b.requested});
    const std::int64_t blocks = stats.allocatedBlocks + stats.freeBlocks;
    EXPECT_EQ(std::int64_t{s.heapSize} - stats.freeSize - stats.allocatedSize, 28 + 12 * blocks);
}

INSTANTIATE_TEST_SUITE_P(Table, HeapScenario, testing::ValuesIn(Scenarios()),
                         hwtest::CaseName());

// Creation: sizes that cannot hold the two headers are refused with a reason; every other
// size gives one free block of size - 40.
struct CreateCase {
    std::uint32_t size;
    bool created;
};

class HeapCreation : public testing::TestWithParam<CreateCase> {};

TEST_P(HeapCreation, RefusesOrTilesTheRegion)
{
    const CreateCase c = GetParam();
    errno = 0;
    HeapOwner owner(CreateMyHeap(c.size));
    if (!c.created) {
        EXPECT_EQ(owner.heap, nullptr);
        EXPECT_EQ(errno, EINVAL);
        return;
    }
    if (!owner.heap && errno == ENOMEM)
        GTEST_SKIP() << "the system refused a region of " << c.size << " bytes";
    ASSERT_NE(owner.heap, nullptr) << "errno " << errno;
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(owner.heap) % 4096, 0u) << "region is page aligned";
    EXPECT_EQ(MyHeapSize(owner.heap), c.size);
    EXPECT_TRUE(SameBlocks({{40, c.size - 40, 0}}, Blocks(owner.heap)));
    EXPECT_EQ(ValidateMyHeap(owner.heap), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, HeapCreation,
                         testing::Values(CreateCase{0, false}, CreateCase{1, false},
                                         CreateCase{39, false}, CreateCase{40, true},
                                         CreateCase{41, true}, CreateCase{43, true},
                                         CreateCase{4097, true}, CreateCase{262144, true},
                                         CreateCase{std::numeric_limits<std::uint32_t>::max(), true}),
                         [](const testing::TestParamInfo<CreateCase> &param) {
                             return "Size" + std::to_string(param.param.size);
                         });

// Requests of 0 and those whose rounded size wraps past 2^32 are refused and leave the heap
// as it was.
TEST(HeapAllocation, RefusesZeroAndWrappingRequests)
{
    HeapOwner owner(CreateMyHeap(1024));
    for (std::uint32_t n : {0u, 0xFFFFFFFCu, 0xFFFFFFFDu, 0xFFFFFFFEu, 0xFFFFFFFFu}) {
        EXPECT_EQ(AllocateMyHeap(owner.heap, n), nullptr) << n;
        EXPECT_TRUE(SameBlocks({{40, 984, 0}}, Blocks(owner.heap))) << n;
    }
}

// The largest heap: a request for all of it but three bytes takes the one block whole.
TEST(HeapAllocation, LargestHeapTakesTheLargestRequest)
{
    constexpr std::uint32_t kSize = std::numeric_limits<std::uint32_t>::max();
    HeapOwner owner(CreateMyHeap(kSize));
    if (!owner.heap)
        GTEST_SKIP() << "the system refused a region of 4 GiB - 1, errno " << errno;
    EXPECT_EQ(AllocateMyHeap(owner.heap, 0xFFFFFFFCu), nullptr);
    EXPECT_EQ(AllocateMyHeap(owner.heap, kSize - 39), nullptr);
    void *data = AllocateMyHeap(owner.heap, kSize - 43);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(SameBlocks({{40, kSize - 40, kSize - 43}}, Blocks(owner.heap)));
    EXPECT_EQ(ValidateMyHeap(owner.heap), "");
    FreeMyHeapBlock(owner.heap, data);
    EXPECT_TRUE(SameBlocks({{40, kSize - 40, 0}}, Blocks(owner.heap)));
}

// Only the data address of a block of this heap frees anything.
TEST(HeapFree, IgnoresAddressesThatAreNotDataAddresses)
{
    HeapOwner owner(CreateMyHeap(1024));
    HeapOwner other(CreateMyHeap(1024));
    MyHeap *heap = owner.heap;
    ASSERT_NE(AllocateMyHeap(heap, 8), nullptr);
    ASSERT_NE(AllocateMyHeap(heap, 8), nullptr);
    void *foreignBlock = AllocateMyHeap(other.heap, 8);
    const std::vector<Block> before = Blocks(heap);
    int onTheStack = 0;
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(heap);
    const std::vector<std::pair<const char *, void *>> addresses{
        {"region start", heap},
        {"first header", DataAt(heap, 28)},
        {"inside the first block", DataAt(heap, 41)},
        {"last byte of the first block", DataAt(heap, 47)},
        {"second header", DataAt(heap, 48)},
        {"region end", DataAt(heap, 1024)},
        {"far past the region", reinterpret_cast<void *>(base + (1u << 20))},
        {"before the region", reinterpret_cast<void *>(base - 4096)},
        {"a block of another heap", foreignBlock},
        {"the stack", &onTheStack},
        {"null", nullptr},
    };
    for (const auto &[what, address] : addresses) {
        FreeMyHeapBlock(heap, address);
        EXPECT_TRUE(SameBlocks(before, Blocks(heap))) << what;
    }
    EXPECT_TRUE(SameBlocks({{40, 8, 8}, {60, 964, 0}}, Blocks(other.heap)));
}

// A free finds its block by the headers the engine knows once a free has needed them: after a
// split adds a header, a coalesce removes some and a chain written whole replaces them, it
// still frees exactly the block at the address and nothing for an address that is no block's.
TEST(HeapFree, FindsItsBlockAfterEveryChangeOfTheChain)
{
    HeapOwner owner(CreateMyHeap(1024));
    MyHeap *heap = owner.heap;
    const auto freeAt = [heap](std::uint32_t dataOffset) { FreeMyHeapBlock(heap, DataAt(heap, dataOffset)); };
    for (int i = 0; i < 4; ++i)
        AllocateMyHeap(heap, 16); // data at 40, 68, 96, 124; the rest free at 152
    freeAt(68);
    EXPECT_TRUE(SameBlocks({{40, 16, 16}, {68, 16, 0}, {96, 16, 16}, {124, 16, 16}, {152, 872, 0}}, Blocks(heap)));
    AllocateMyHeap(heap, 100); // splits the last block: the rest at 264
    AllocateMyHeap(heap, 50);  // takes the rest and splits it: the rest at 328
    freeAt(264);
    freeAt(316); // a header, not a data address
    EXPECT_TRUE(SameBlocks({{40, 16, 16}, {68, 16, 0}, {96, 16, 16}, {124, 16, 16}, {152, 100, 100}, {264, 52, 0}, {328, 696, 0}},
                           Blocks(heap)));
    freeAt(124);
    CoalesceMyHeap(heap); // 328 joins 264
    // 328 is no block's data address any more: the bytes where its header was are data.
    const std::uint32_t marker = 0x5a5a5a5a;
    std::memcpy(DataAt(heap, 320), &marker, sizeof marker);
    freeAt(328);
    std::uint32_t kept = 0;
    std::memcpy(&kept, DataAt(heap, 320), sizeof kept);
    EXPECT_EQ(kept, marker);
    freeAt(152);
    EXPECT_TRUE(SameBlocks({{40, 16, 16}, {68, 16, 0}, {96, 16, 16}, {124, 16, 0}, {152, 100, 0}, {264, 760, 0}}, Blocks(heap)));
    ASSERT_TRUE(WriteMyHeapChain(heap, HeapChain{{4, 4}, {4, 4}, {952, 900}})); // data at 40, 56, 72
    freeAt(68);
    freeAt(56);
    EXPECT_TRUE(SameBlocks({{40, 4, 4}, {56, 4, 0}, {72, 952, 900}}, Blocks(heap)));
}

TEST(HeapWalk, StopsWhenTheCallbackSaysSo)
{
    HeapOwner owner(CreateMyHeap(1024));
    for (int i = 0; i < 4; ++i)
        AllocateMyHeap(owner.heap, 16);
    for (int stopAfter : {1, 2, 5}) {
        struct Count {
            int visits = 0;
            int stopAfter;
        } count{0, stopAfter};
        EXPECT_TRUE(WalkMyHeap(owner.heap, [](const BlockInfo *, void *context) {
            auto *c = static_cast<Count *>(context);
            return ++c->visits < c->stopAfter;
        }, &count));
        EXPECT_EQ(count.visits, stopAfter);
    }
}

// A walk from a block sees that block and the rest of the chain, as the whole walk sees them;
// an address that is no block's data address, or a header that does not join the chain, is
// not walked from.
TEST(HeapWalk, FromABlockSeesTheRestOfTheChain)
{
    HeapOwner owner(CreateMyHeap(1024));
    MyHeap *heap = owner.heap;
    for (int i = 0; i < 3; ++i)
        AllocateMyHeap(heap, 16);
    const std::vector<Block> whole = Blocks(heap);
    ASSERT_EQ(whole.size(), 4u);
    const auto walkFrom = [heap](const void *data, std::vector<Block> &seen) {
        return WalkMyHeapFrom(heap, data, [](const BlockInfo *info, void *context) {
            static_cast<std::vector<Block> *>(context)->push_back({0, info->size, info->requested});
            return true;
        }, &seen);
    };
    for (std::size_t from = 0; from < whole.size(); ++from) {
        std::vector<Block> seen;
        ASSERT_TRUE(walkFrom(DataAt(heap, static_cast<std::uint32_t>(whole[from].dataOffset)), seen)) << from;
        ASSERT_EQ(seen.size(), whole.size() - from) << from;
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_TRUE(seen[i].size == whole[from + i].size && seen[i].requested == whole[from + i].requested) << from << ' ' << i;
    }
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(heap);
    for (void *address : {static_cast<void *>(heap), DataAt(heap, 28), DataAt(heap, 44), DataAt(heap, 1025),
                          reinterpret_cast<void *>(base + (1u << 20)), reinterpret_cast<void *>(base - 4096),
                          static_cast<void *>(nullptr)}) {
        std::vector<Block> seen;
        EXPECT_FALSE(walkFrom(address, seen));
        EXPECT_TRUE(seen.empty());
    }
    // The third block's next no longer joins the chain: the walk from the second stops before it.
    std::uint32_t wrongNext = 200;
    std::memcpy(DataAt(heap, static_cast<std::uint32_t>(whole[2].dataOffset) - 4), &wrongNext, sizeof wrongNext);
    std::vector<Block> seen;
    EXPECT_TRUE(walkFrom(DataAt(heap, static_cast<std::uint32_t>(whole[1].dataOffset)), seen));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_FALSE(WalkMyHeapFrom(nullptr, DataAt(heap, 40), [](const BlockInfo *, void *) { return true; }, nullptr));
}

TEST(HeapNull, EveryOperationAcceptsANullHeap)
{
    bool called = false;
    EXPECT_EQ(AllocateMyHeap(nullptr, 16), nullptr);
    EXPECT_EQ(AllocateMyHeap(nullptr, 0), nullptr);
    FreeMyHeapBlock(nullptr, &called);
    CoalesceMyHeap(nullptr);
    EXPECT_FALSE(WalkMyHeap(nullptr, [](const BlockInfo *, void *context) {
        *static_cast<bool *>(context) = true;
        return true;
    }, &called));
    EXPECT_FALSE(called);
    FreeMyHeap(nullptr);
    EXPECT_EQ(MyHeapSize(nullptr), 0u);
    EXPECT_EQ(ValidateMyHeap(nullptr), "no heap");
}

// The lock is recursive: a walk callback may use the same heap on the same thread.
TEST(HeapLock, WalkCallbackMayReadTheHeapAgain)
{
    HeapOwner owner(CreateMyHeap(1024));
    AllocateMyHeap(owner.heap, 16);
    struct Nested {
        MyHeap *heap;
        std::size_t inner = 0;
    } nested{owner.heap};
    EXPECT_TRUE(WalkMyHeap(owner.heap, [](const BlockInfo *, void *context) {
        auto *n = static_cast<Nested *>(context);
        n->inner += Blocks(n->heap).size();
        return true;
    }, &nested));
    EXPECT_EQ(nested.inner, 4u);
}

} // namespace
