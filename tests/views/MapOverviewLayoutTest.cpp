// The overview's columns and frames, and the padding part of a zoomed map's pieces, without a
// window.
#include "views/MapOverviewLayout.h"

#include "heap/MyHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

const std::uintptr_t A = 0x7f0000010000; // a region address; nothing is dereferenced
void *At(std::uintptr_t offset) { return reinterpret_cast<void *>(A + offset); }

MemoryMapState Heap(std::uint32_t size, const std::vector<BlockInfo> &blocks)
{
    MemoryMapState state;
    state.base = At(0);
    state.scaleBytes = size;
    for (const BlockInfo &info : blocks)
        state.AddBlock(info);
    return state;
}

TEST(OverviewColumns, SplitEachSliceIntoAllocatedFreeAndHeaderBytes)
{
    // 100 bytes over 4 columns of 25: header 0-19, allocated 20-59, header 60-69, free 70-99,
    // and a block past the region that counts for nothing.
    const MemoryMapState state = Heap(100, {{At(20), 40, 1}, {At(70), 30, 0}, {At(200), 50, 1}});
    const std::vector<OverviewColumn> columns = OverviewColumns(state, 4);
    const std::vector<OverviewColumn> expected = {{5, 0, 20}, {25, 0, 0}, {10, 5, 10}, {0, 25, 0}};
    EXPECT_EQ(columns, expected);
}

TEST(OverviewColumns, NoneWithoutAHeapOrWidth)
{
    EXPECT_TRUE(OverviewColumns(MemoryMapState{}, 10).empty());
    EXPECT_TRUE(OverviewColumns(Heap(100, {{At(20), 40, 1}}), 0).empty());
}

TEST(OverviewFrames, OneSpanPerRowOverWhatTheZoomedMapShows)
{
    MapLayout layout;
    layout.rows = 4;
    layout.layoutWidth = 400; // a client 100 wide at zoom 4
    layout.scrollX = 100;
    // An overview 200 wide gives each row 50 columns; the map shows the second quarter of each.
    const std::vector<OverviewSpan> expected = {{12.5, 25}, {62.5, 75}, {112.5, 125}, {162.5, 175}};
    EXPECT_EQ(OverviewFrames(layout, 100, 200), expected);
    layout.layoutWidth = 100;
    EXPECT_TRUE(OverviewFrames(layout, 100, 200).empty()) << "zoom 1 shows everything";
}

TEST(OverviewFrames, APressPutsItsBytesInTheMiddleOfTheMap)
{
    MapLayout layout;
    layout.rows = 4;
    layout.layoutWidth = 400;
    // Column 70 of 200 is 20 of its row's 50: 40 % along the row, layout column 160.
    EXPECT_EQ(ScrollToOverviewColumn(layout, 100, 200, 70, 300), 160 - 50);
    EXPECT_EQ(ScrollToOverviewColumn(layout, 100, 200, 0, 300), 0) << "held to the scroll range";
    EXPECT_EQ(ScrollToOverviewColumn(layout, 100, 200, 49.9, 250), 250);
}

TEST(PaddingOf, TheLastPixelsOfAnAllocatedBlockPastWhatWasAskedFor)
{
    // One byte a pixel: 1024 bytes over rows 256 wide.
    MemoryMapState state = Heap(1024, {{At(40), 100, 60}, {At(152), 300, 300}, {At(464), 100, 0}});
    state.rowHeight = 10;
    const MapLayout &layout = LayoutMemoryMap(state, 256, 40, nullptr);
    EXPECT_EQ(PaddingOf(state, 0, layout.pieces[layout.blocks[0].firstPiece]), (Rect{100, 0, 140, 10}));
    EXPECT_EQ(PaddingOf(state, 1, layout.pieces[layout.blocks[1].firstPiece]).Width(), 0) << "no padding";
    EXPECT_EQ(PaddingOf(state, 2, layout.pieces[layout.blocks[2].firstPiece]).Width(), 0) << "a free block";
}

} // namespace
