/*
 * Builds small heaps in known states, adds up their blocks through a heap walk and compares the
 * totals and the two percentages with values worked out by hand. A case supplies a function that
 * brings a fresh 1024-byte heap into its state; the shared test body then walks it, frees it and
 * compares. A separate test covers figures that belong to no region.
 */
#include "heap/HeapFigures.h"

#include "heap/MyHeap.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A 1K heap: a 28-byte region header, then one free block of 984 data bytes behind its 12-byte
// header. Four blocks of 100 bytes take 112 bytes each and leave 536 bytes free at the end.
struct FiguresCase {
    const char *name;
    // Receives an empty vector in which it can keep block addresses for its later frees.
    std::function<void(MyHeap *heap, std::vector<void *> &blocks)> build;
    HeapFigures expected; // regionSize is always 1024
    double fragmentation;
    double utilisation;
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const FiguresCase &c, std::ostream *os) { *os << c.name; }

HeapFigures Walk(MyHeap *heap)
{
    HeapFigures figures;
    // A walk reports only blocks, so the region size, which utilisation divides by, is set
    // separately.
    figures.regionSize = MyHeapSize(heap);
    WalkMyHeap(
        heap, [](const BlockInfo *info, void *context) {
            static_cast<HeapFigures *>(context)->Count(*info);
            return true;
        },
        &figures);
    return figures;
}

void FourHundreds(MyHeap *heap, std::vector<void *> &blocks)
{
    for (int i = 0; i < 4; ++i)
        blocks.push_back(AllocateMyHeap(heap, 100));
}

class Figures : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(Figures, MatchTheWorkedValues)
{
    const FiguresCase &c = GetParam();
    MyHeap *heap = CreateMyHeap(1024);
    ASSERT_NE(heap, nullptr);
    std::vector<void *> blocks;
    c.build(heap, blocks);
    const HeapFigures got = Walk(heap);
    // The figures are plain numbers by now, so the heap can go before the comparisons.
    FreeMyHeap(heap);

    EXPECT_EQ(got.largestFree, c.expected.largestFree);
    EXPECT_EQ(got.freeBlocks, c.expected.freeBlocks);
    EXPECT_EQ(got.freeBytes, c.expected.freeBytes);
    EXPECT_EQ(got.requestedBytes, c.expected.requestedBytes);
    EXPECT_EQ(got.regionSize, 1024);
    EXPECT_NEAR(got.ExternalFragmentationPercent(), c.fragmentation, 1e-9);
    EXPECT_NEAR(got.UtilisationPercent(), c.utilisation, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Heaps, Figures,
    ::testing::Values(
        FiguresCase{"Fresh", [](MyHeap *, std::vector<void *> &) {}, {984, 1, 984, 0, 1024}, 0.0, 0.0},
        // One block takes every byte: nothing free, so no fragmentation.
        FiguresCase{"Full", [](MyHeap *heap, std::vector<void *> &) { AllocateMyHeap(heap, 984); },
                    {0, 0, 0, 984, 1024}, 0.0, 100.0 * 984 / 1024},
        // Blocks 0 and 2 freed between allocated ones: 100 + 100 + 536 free, 536 the largest.
        FiguresCase{"Checkerboard",
                    [](MyHeap *heap, std::vector<void *> &blocks) {
                        // The four blocks use 4 * 112 = 448 of the 984 bytes, leaving 536.
                        // Fragmentation is then 1 - 536/736, about 27.2 percent, and utilisation
                        // 200/1024, about 19.5 percent.
                        FourHundreds(heap, blocks);
                        FreeMyHeapBlock(heap, blocks[0]);
                        FreeMyHeapBlock(heap, blocks[2]);
                    },
                    {536, 3, 736, 200, 1024}, 100.0 * (1.0 - 536.0 / 736.0), 100.0 * 200 / 1024},
        // Blocks 2 and 3 and the rest merge into 100 + 12 + 100 + 12 + 536 = 760 bytes.
        FiguresCase{"AfterCoalesce",
                    [](MyHeap *heap, std::vector<void *> &blocks) {
                        FourHundreds(heap, blocks);
                        FreeMyHeapBlock(heap, blocks[0]);
                        FreeMyHeapBlock(heap, blocks[2]);
                        FreeMyHeapBlock(heap, blocks[3]);
                        // Block 0 stays apart because block 1 is still allocated, so two free
                        // blocks remain, with 100 + 760 = 860 bytes.
                        CoalesceMyHeap(heap);
                    },
                    {760, 2, 860, 100, 1024}, 100.0 * (1.0 - 760.0 / 860.0), 100.0 * 100 / 1024}),
    hwtest::CaseName());

TEST(Figures, NoRegionGivesNoUtilisation)
{
    HeapFigures figures;
    // A nonzero numerator over a region size of zero: the result must be 0, not infinity.
    figures.requestedBytes = 10;
    EXPECT_EQ(figures.UtilisationPercent(), 0.0);
    EXPECT_EQ(figures.ExternalFragmentationPercent(), 0.0);
}

} // namespace
