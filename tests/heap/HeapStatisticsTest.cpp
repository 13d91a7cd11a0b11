/*
 * Checks the heap statistics from counting single blocks up to the finished text. Heaps are
 * prepared, walked into a HeapStatistics and formatted with the loaded English text, and the
 * result is compared with a string assembled independently here. The cases cover fresh, padded,
 * full and coalesced heaps and one close to 4 GiB, where 32-bit signed counts would overflow.
 */
#include <array>
#include <cstdint>
#include <ostream>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "heap/HeapStatistics.h"
#include "heap/MyHeap.h"
#include "resources/Text.h"
#include "tests/heap/HeapTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

HeapStatistics Count(MyHeap *heap)
{
    HeapStatistics stats;
    WalkMyHeap(heap, [](const BlockInfo *info, void *context) {
        CountBlock(*static_cast<HeapStatistics *>(context), *info);
        return true;
    }, &stats);
    return stats;
}

// The statistics text in English, as the window shows it.
std::u16string Formatted(const HeapStatistics &statistics, std::uint32_t heapSize)
{
    const QString format = resources::LoadText(resources::StringId::Statistics);
    return FormatHeapStatistics(statistics, heapSize, resources::ToView(format));
}

// The text as it must read, built here without the formatter.
std::u16string ExpectedText(const std::array<std::int64_t, 10> &v)
{
    auto n = [](std::int64_t value) {
        // Widening char by char is enough, as the string holds only digits and perhaps a minus
        // sign.
        const std::string s = std::to_string(value);
        return std::u16string(s.begin(), s.end());
    };
    return u"Allocated\r\n  Blocks: " + n(v[0]) + u"\r\n  Bytes:  " + n(v[1]) + u"\r\n  Size: " + n(v[2])
        + u"\r\nFree\r\n  Blocks: " + n(v[3]) + u"\r\n  Bytes:  " + n(v[4])
        + u"\r\nTotal\r\n  Blocks: " + n(v[5]) + u"\r\n  Bytes:  " + n(v[6]) + u"\r\n  Size: " + n(v[7])
        + u"\r\n  Overhead " + n(v[8]) + u"\r\n  Padding " + n(v[9]);
}

struct StatisticsCase {
    const char *name;
    std::uint32_t heapSize;
    std::function<void(MyHeap *)> prepare;
    // In the order of the text: allocated blocks, bytes and size; free blocks and bytes; total
    // blocks, bytes and size; overhead; padding. Bytes count what was requested, size what the
    // blocks hold.
    std::array<std::int64_t, 10> values;
};

void PrintTo(const StatisticsCase &c, std::ostream *out) { *out << c.name; }

void FillWithOneByteBlocks(MyHeap *heap)
{
    // In 1024 bytes, 60 blocks take 4 + 12 bytes each and leave 24 data bytes. The 61st keeps all
    // 24 instead of splitting them, so the size is 60 * 4 + 24 = 264 and the padding 264 - 61 =
    // 203.
    while (AllocateMyHeap(heap, 1)) {
    }
}

void FragmentAndCoalesce(MyHeap *heap)
{
    void *a = AllocateMyHeap(heap, 1024);
    void *b = AllocateMyHeap(heap, 1024);
    // Stays allocated, so the merged block cannot join the free tail. In 4096 bytes the merge
    // gives 1024 + 12 + 1024 = 2060 and the tail has 948, together 3008.
    AllocateMyHeap(heap, 1024);
    FreeMyHeapBlock(heap, a);
    FreeMyHeapBlock(heap, b);
    CoalesceMyHeap(heap);
}

class StatisticsText : public testing::TestWithParam<StatisticsCase> {};

TEST_P(StatisticsText, ReadsByteForByte)
{
    const StatisticsCase &c = GetParam();
    // Frees the heap even when an ASSERT leaves the test early.
    HeapOwner owner(CreateMyHeap(c.heapSize));
    ASSERT_NE(owner.heap, nullptr);
    c.prepare(owner.heap);
    EXPECT_EQ(Formatted(Count(owner.heap), MyHeapSize(owner.heap)), ExpectedText(c.values));
}

INSTANTIATE_TEST_SUITE_P(
    Values, StatisticsText,
    testing::Values(
        StatisticsCase{"Fresh1024", 1024, [](MyHeap *) {}, {0, 0, 0, 1, 984, 1, 984, 984, 40, 0}},
        StatisticsCase{"OneByte", 1024, [](MyHeap *h) { AllocateMyHeap(h, 1); },
                       {1, 1, 4, 1, 968, 2, 969, 972, 52, 3}},
        StatisticsCase{"NoFreeBlock", 1024, FillWithOneByteBlocks,
                       {61, 61, 264, 0, 0, 61, 61, 264, 760, 203}},
        // Two merged free blocks: one header fewer, 12 more free bytes than before.
        StatisticsCase{"Coalesced4096", 4096, FragmentAndCoalesce,
                       {1, 1024, 1024, 2, 3008, 3, 4032, 4032, 64, 0}}),
    hwtest::CaseName());

// Beyond 2 GiB the byte counts must stay positive.
TEST(StatisticsText, NearlyFourGiBHeapCountsWithoutOverflow)
{
    constexpr std::uint32_t kSize = std::numeric_limits<std::uint32_t>::max();
    HeapOwner owner(CreateMyHeap(kSize));
    if (!owner.heap)
        GTEST_SKIP() << "the system refused a region of 4 GiB - 1";
    // Widened before subtracting; the 40 bytes are the region header and the first block header.
    const std::int64_t fresh = std::int64_t{kSize} - 40;
    EXPECT_EQ(Formatted(Count(owner.heap), kSize),
              ExpectedText({0, 0, 0, 1, fresh, 1, fresh, fresh, 40, 0}));

    // Rounded up to 3,000,000,004, which accounts for the 3 bytes of padding expected below.
    ASSERT_NE(AllocateMyHeap(owner.heap, 3'000'000'001u), nullptr);
    ASSERT_NE(AllocateMyHeap(owner.heap, 1'000'000'000u), nullptr);
    const std::int64_t allocatedSize = 3'000'000'004 + 1'000'000'000;
    // The 24 bytes are the headers of the two added blocks. The result is 294,967,227.
    const std::int64_t freeBytes = fresh - allocatedSize - 24;
    EXPECT_EQ(Formatted(Count(owner.heap), kSize),
              ExpectedText({2, 4'000'000'001, allocatedSize, 1, freeBytes, 3, 4'000'000'001 + freeBytes,
                            allocatedSize + freeBytes, 64, 3}));
}

TEST(CountBlock, SplitsAllocatedFromFree)
{
    HeapStatistics stats;
    int data = 0;
    CountBlock(stats, {&data, 8, 5});
    // A request of 0 marks the block as free, so its 100 bytes go to the free counts; the other
    // two add up to 5 + 4 requested and 8 + 4 held.
    CountBlock(stats, {&data, 100, 0});
    CountBlock(stats, {&data, 4, 4});
    EXPECT_EQ(stats.allocatedBlocks, 2);
    EXPECT_EQ(stats.allocatedBytes, 9);
    EXPECT_EQ(stats.allocatedSize, 12);
    EXPECT_EQ(stats.freeBlocks, 1);
    EXPECT_EQ(stats.freeBytes, 100);
    EXPECT_EQ(stats.freeSize, 100);
}

} // namespace
