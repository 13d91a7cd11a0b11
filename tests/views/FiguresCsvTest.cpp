#include "views/FiguresCsv.h"

#include "heap/MyHeap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A short script played on a best-fit heap of 1000 bytes, every row worked out by hand:
// the region holds a 28-byte header, then blocks of 12-byte headers and their data.
TEST(FiguresCsv, RowsOfAShortScriptMatchTheWorkedFigures)
{
    Placement placement{PlacementPolicy::best, CoalescingMode::deferred};
    MyHeap *heap = nullptr;
    std::vector<void *> blocks;
    std::int64_t failed = 0;
    std::string csv = FiguresCsvHeader();
    auto row = [&](std::int64_t step, std::string_view command) {
        csv += FiguresCsvRow({step, placement.policy, placement.coalescing, command, MeasureHeap(heap), failed});
    };
    auto allocate = [&](std::uint32_t n) {
        void *data = AllocateMyHeap(heap, placement, n);
        if (data)
            blocks.push_back(data);
        else
            ++failed;
    };

    row(0, "");
    heap = CreateMyHeap(1000, placement);
    ASSERT_NE(heap, nullptr);
    row(1, "create 1000");
    allocate(100);
    row(2, "alloc 100");
    allocate(198);
    row(3, "alloc 198");
    FreeMyHeapBlock(heap, placement, blocks[0]);
    row(4, "free 0");
    allocate(700);
    row(5, "alloc 700");
    row(6, "# say \"hi\", twice: \"\"");
    FreeMyHeap(heap);
    heap = nullptr;
    row(7, "destroy");

    EXPECT_EQ(csv,
              "step,policy,coalescing,command,blocks,free_blocks,free_bytes,largest_free,requested,"
              "external_fragmentation,utilisation,failed_requests\n"
              // No heap yet: every figure 0.
              "0,best,deferred,\"\",0,0,0,0,0,0.000000,0.000000,0\n"
              // One free block of 1000 - 40 bytes.
              "1,best,deferred,\"create 1000\",1,1,960,960,0,0.000000,0.000000,0\n"
              // 100 taken, 960 - 100 - 12 = 848 left free; 100 / 1000 asked for.
              "2,best,deferred,\"alloc 100\",2,1,848,848,100,0.000000,0.100000,0\n"
              // 198 rounds to 200: 848 - 212 = 636 free; 298 / 1000 asked for.
              "3,best,deferred,\"alloc 198\",3,1,636,636,298,0.000000,0.298000,0\n"
              // Free blocks of 100 and 636: 1 - 636 / 736 = 0.1358695...
              "4,best,deferred,\"free 0\",3,2,736,636,198,0.135870,0.198000,0\n"
              // 700 fits neither block nor, coalesced (nothing to merge), at all.
              "5,best,deferred,\"alloc 700\",3,2,736,636,198,0.135870,0.198000,1\n"
              "6,best,deferred,\"# say \"\"hi\"\", twice: \"\"\"\"\",3,2,736,636,198,0.135870,0.198000,1\n"
              "7,best,deferred,\"destroy\",0,0,0,0,0,0.000000,0.000000,1\n");
}

// A full heap is all requested bytes and no free space; one free block of all is no
// fragmentation. Fractions near 1 keep their six digits.
TEST(FiguresCsv, FractionsAtTheirBounds)
{
    Placement placement;
    MyHeap *heap = CreateMyHeap(1024, placement);
    ASSERT_NE(heap, nullptr);
    AllocateMyHeap(heap, placement, 984);
    const std::string full = FiguresCsvRow({3, PlacementPolicy::worst, CoalescingMode::immediate, "alloc 984",
                                            MeasureHeap(heap), 2});
    FreeMyHeap(heap);
    EXPECT_EQ(full, "3,worst,immediate,\"alloc 984\",1,0,0,0,984,0.000000,0.960938,2\n");

    HeapMeasure spread;
    spread.blocks = 5;
    spread.figures = {4, 1000, 4000000, 0, 4100000};
    EXPECT_EQ(FiguresCsvRow({9, PlacementPolicy::next, CoalescingMode::manual, "", spread, 0}),
              "9,next,manual,\"\",5,1000,4000000,4,0,0.999999,0.000000,0\n");
}

} // namespace
