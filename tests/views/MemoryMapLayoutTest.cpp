/*
 * Checks that a list of heap blocks turns into the expected rows of rectangles, and that a point
 * on that picture leads back to the right block. The helpers build a MemoryMapState from offsets,
 * LayoutMemoryMap computes a MapLayout from it for a window size, and the tests compare
 * rectangles, kinds and colours. The state is input and output at once: a layout stores the
 * blocks' rectangles in it and may fill in base and scaleBytes, and BlockFromPoint answers from
 * what was stored. So a layout has to run before any point can hit a block.
 */
#include "views/MemoryMapLayout.h"

#include "heap/MyHeap.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// GoogleTest finds a PrintTo by argument-dependent lookup, so these overloads stand outside the
// unnamed namespace, beside the types they print. Without them a failed comparison would show raw
// bytes or numbers.
void PrintTo(const Rect &r, std::ostream *os) { *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")"; }

void PrintTo(MapPieceKind kind, std::ostream *os)
{
    // Indexed by the enumerator's value, so the order here must follow the order of MapPieceKind,
    // and a new kind needs a new name.
    static const char *const names[] = {"whole", "first", "middle", "last"};
    *os << names[static_cast<int>(kind)];
}

void PrintTo(const MapPiece &piece, std::ostream *os)
{
    PrintTo(piece.kind, os);
    *os << " ";
    PrintTo(piece.rect, os);
}

namespace {

// The region address of a heap made for these tests; the layout never dereferences it.
const std::uintptr_t A = 0x7f0000010000;

// Turns an offset from A into the address a block or base would have. It is plain integer
// arithmetic, so offsets far beyond the 1024 bytes of scale are fine as well.
void *At(std::uintptr_t offset) { return reinterpret_cast<void *>(A + offset); }

struct BlockSpec {
    std::uintptr_t offset; // from A
    std::uint32_t size;
    // Zero marks a free block, anything else an allocated one; the colour test depends on this.
    std::uint32_t requested;
};

// With heapCreated false, base and scaleBytes keep their defaults of null and 0, which is the
// condition under which a layout with blocks derives both itself. The scaleBytes argument is
// ignored in that case.
MemoryMapState MakeState(const std::vector<BlockSpec> &blocks, bool heapCreated = true, std::uint32_t scaleBytes = 1024)
{
    MemoryMapState state;
    if (heapCreated) {
        state.base = At(0);
        state.scaleBytes = scaleBytes;
    }
    for (const BlockSpec &b : blocks)
        state.AddBlock(BlockInfo{At(b.offset), b.size, b.requested});
    return state;
}

// Builds the full-width pieces between a first and a last one. Both tops are inclusive and rows
// are 10 pixels high, so Middles(10, 20, 256) gives two pieces, with tops 10 and 20.
std::vector<MapPiece> Middles(int fromTop, int toTop, int width)
{
    std::vector<MapPiece> pieces;
    for (int y = fromTop; y <= toTop; y += 10)
        pieces.push_back({MapPieceKind::middle, Rect{0, y, width, y + 10}});
    return pieces;
}

// Joins single pieces and vectors of pieces into one list, so a table row can be written as first,
// Middles(...), last. The comma fold runs left to right, which keeps the pieces in argument order.
template <typename... Parts>
std::vector<MapPiece> Pieces(const Parts &...parts)
{
    std::vector<MapPiece> all;
    auto add = [&all](const auto &part) {
        // The type of part is a const reference, so it is decayed before the comparison. The
        // choice must be made at compile time, because a MapPiece has no begin() and a vector
        // cannot be pushed as one piece.
        if constexpr (std::is_same_v<std::decay_t<decltype(part)>, MapPiece>)
            all.push_back(part);
        else
            all.insert(all.end(), part.begin(), part.end());
    };
    (add(parts), ...);
    return all;
}

// Copies the span into a vector, because std::span has no operator== and the expected values are
// vectors. The copy also stays valid after the layout is gone.
std::vector<MapPiece> PiecesOf(const MapLayout &layout, std::size_t block)
{
    const std::span<const MapPiece> pieces = layout.PiecesOf(block);
    return {pieces.begin(), pieces.end()};
}

constexpr const void *kNoneSelected = nullptr;

struct LayoutCase {
    const char *name;
    std::int32_t width;
    std::int32_t height;
    std::vector<BlockSpec> blocks;
    std::int32_t rows;
    Rect heapArea;
    Rect belowArea;
    std::vector<std::vector<MapPiece>> pieces; // per block; empty when no block is laid out
};

// Lies in the unnamed namespace with LayoutCase so that lookup finds it; parameters are then
// reported by name instead of as a byte dump.
void PrintTo(const LayoutCase &c, std::ostream *os) { *os << c.name; }

class LayoutTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTable, AreasAndPiecesAreExact)
{
    const LayoutCase &c = GetParam();
    MemoryMapState state = MakeState(c.blocks);
    const MapLayout layout = LayoutMemoryMap(state, c.width, c.height, kNoneSelected);

    EXPECT_EQ(layout.rows, c.rows);
    EXPECT_EQ(layout.heapArea.rect, c.heapArea);
    EXPECT_EQ(layout.heapArea.color, MapColor::heapArea);
    EXPECT_EQ(layout.belowArea.rect, c.belowArea);
    EXPECT_EQ(layout.belowArea.color, MapColor::buttonFace);
    // Fatal on mismatch, because the loop below uses the index for both lists.
    ASSERT_EQ(layout.blocks.size(), c.pieces.size());
    // The total has to equal the sum over the blocks, which catches pieces in the layout that
    // belong to no block.
    EXPECT_EQ(layout.pieces.size(), std::accumulate(c.pieces.begin(), c.pieces.end(), std::size_t{0},
                                                    [](std::size_t n, const auto &p) { return n + p.size(); }));
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
        SCOPED_TRACE("block " + std::to_string(i));
        EXPECT_EQ(PiecesOf(layout, i), c.pieces[i]);
        std::vector<Rect> rects;
        for (const MapPiece &p : c.pieces[i])
            rects.push_back(p.rect);
        // The layout is checked through its return value and again through the state, since
        // BlockFromPoint sees only the state.
        EXPECT_EQ(state.Locations(i), rects) << "the state keeps the pieces of the layout";
    }
}

// At 256 x 40 there are 4 rows, 1024 pixels for 1024 bytes, so offsets read directly as pixels:
// offset 268 is row 1, x 12. Only whole rows count: height 136 gives 13, the heap area ends at 13
// * 10 + 1 = 131 and the area below starts at 132. There, 3900 / 1024 pixels per byte put offset
// 40 at 152.3 and make 984 bytes 3747.7 wide; cut to 152 + 3747 = 3899, the last piece ends at
// 299, not 300. With no whole row the blocks keep zero-width pieces, while zero width or zero
// total size lays out no block.
INSTANTIATE_TEST_SUITE_P(
    Layout, LayoutTable,
    ::testing::Values(
        LayoutCase{"FreshHeap256x40", 256, 40, {{40, 984, 0}}, 4, {0, 0, 256, 41}, {0, 42, 256, 40},
                   {Pieces(MapPiece{MapPieceKind::first, {40, 0, 256, 10}}, Middles(10, 20, 256),
                           MapPiece{MapPieceKind::last, {0, 30, 256, 40}})}},
        LayoutCase{"AfterOneByte256x40", 256, 40, {{40, 4, 1}, {56, 968, 0}}, 4, {0, 0, 256, 41}, {0, 42, 256, 40},
                   {Pieces(MapPiece{MapPieceKind::whole, {40, 0, 44, 10}}),
                    Pieces(MapPiece{MapPieceKind::first, {56, 0, 256, 10}}, Middles(10, 20, 256),
                           MapPiece{MapPieceKind::last, {0, 30, 256, 40}})}},
        LayoutCase{"FreshHeap300x136", 300, 136, {{40, 984, 0}}, 13, {0, 0, 300, 131}, {0, 132, 300, 136},
                   {Pieces(MapPiece{MapPieceKind::first, {152, 0, 300, 10}}, Middles(10, 110, 300),
                           MapPiece{MapPieceKind::last, {0, 120, 299, 130}})}},
        LayoutCase{"BlockExactlyFillsItsRow", 256, 40, {{40, 216, 1}, {268, 100, 0}}, 4, {0, 0, 256, 41},
                   {0, 42, 256, 40},
                   {Pieces(MapPiece{MapPieceKind::whole, {40, 0, 256, 10}}),
                    Pieces(MapPiece{MapPieceKind::whole, {12, 10, 112, 20}})}},
        LayoutCase{"BlockEndsExactlyAtRowEnd", 256, 40, {{40, 472, 1}}, 4, {0, 0, 256, 41}, {0, 42, 256, 40},
                   {Pieces(MapPiece{MapPieceKind::first, {40, 0, 256, 10}},
                           MapPiece{MapPieceKind::last, {0, 10, 256, 20}})}},
        LayoutCase{"NoWholeRow", 256, 9, {{40, 4, 1}, {56, 968, 0}}, 0, {0, 0, 256, 1}, {0, 2, 256, 9},
                   {Pieces(MapPiece{MapPieceKind::whole, {0, 0, 0, 10}}),
                    Pieces(MapPiece{MapPieceKind::whole, {0, 0, 0, 10}})}},
        LayoutCase{"EmptyList", 256, 40, {}, 4, {0, 0, 256, 41}, {0, 42, 256, 40}, {}},
        LayoutCase{"SizesAddUpToZero", 256, 40, {{40, 0, 0}}, 4, {0, 0, 256, 41}, {0, 42, 256, 40}, {}},
        LayoutCase{"WidthZero", 0, 40, {{40, 984, 0}}, 4, {0, 0, 0, 41}, {0, 42, 0, 40}, {}},
        LayoutCase{"WidthNegative", -5, 40, {{40, 984, 0}}, 4, {0, 0, -5, 41}, {0, 42, -5, 40}, {}}),
    hwtest::CaseName());

// Selection goes by a block's own start address: 56 and 88 are starts and highlight their block,
// while 60 is the start of none and changes nothing. The highlight differs for allocated and free
// blocks.
TEST(Layout, ColoursFollowStateAndSelection)
{
    MemoryMapState state = MakeState({{40, 4, 1}, {56, 4, 1}, {72, 4, 0}, {88, 920, 0}});
    using enum MapColor;
    struct Case {
        const char *what;
        const void *selected;
        std::vector<MapColor> expected;
    };
    for (const Case &c : {Case{"none selected", nullptr, {allocatedBlock, allocatedBlock, freeBlock, freeBlock}},
                          Case{"an allocated block", At(56), {allocatedBlock, allocatedSelected, freeBlock, freeBlock}},
                          Case{"a free block", At(88), {allocatedBlock, allocatedBlock, freeBlock, freeSelected}},
                          Case{"an address inside a block", At(60), {allocatedBlock, allocatedBlock, freeBlock, freeBlock}}}) {
        const MapLayout &layout = LayoutMemoryMap(state, 256, 40, c.selected);
        ASSERT_EQ(layout.blocks.size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(layout.blocks[i].color, c.expected[i]) << c.what << ", block " << i;
    }
    EXPECT_EQ(MapColorRef(MapColor::heapArea), 0x0080FF80u);
    EXPECT_EQ(MapColorRef(MapColor::freeBlock), 0x00FFC0C0u);
    EXPECT_EQ(MapColorRef(MapColor::allocatedBlock), 0x00C0C0FFu);
    EXPECT_EQ(MapColorRef(MapColor::freeSelected), 0x00FF8080u);
    EXPECT_EQ(MapColorRef(MapColor::allocatedSelected), 0x008080FFu);
}

TEST(Layout, LabelIsTheIndexInDecimal)
{
    EXPECT_EQ(MapBlockLabel(0), u"0");
    EXPECT_EQ(MapBlockLabel(16379), u"16379");
}

// Without blocks there is nothing to derive a base or scale from, so a released heap stays at null
// and 0, and a created one keeps what it had.
TEST(Layout, EmptyListLeavesBaseAndScaleAlone)
{
    MemoryMapState released = MakeState({}, false);
    const MapLayout layout = LayoutMemoryMap(released, 256, 40, kNoneSelected);
    EXPECT_EQ(layout.heapArea.color, MapColor::buttonFace) << "no heap: the heap area is button face";
    EXPECT_EQ(released.base, nullptr);
    EXPECT_EQ(released.scaleBytes, 0u);

    MemoryMapState created = MakeState({});
    LayoutMemoryMap(created, 256, 40, kNoneSelected);
    EXPECT_EQ(created.base, At(0));
    EXPECT_EQ(created.scaleBytes, 1024u);
}

// Base becomes the first block's address and scaleBytes the sum of the sizes, 512 + 512 = 1024;
// headers are not counted. The second block therefore starts at 564 - 40 = 524, which is row 2, x
// 12.
TEST(Layout, FillsInBaseAndScaleBytesWhenZero)
{
    MemoryMapState state = MakeState({{40, 512, 1}, {564, 512, 0}}, false);
    const MapLayout first = LayoutMemoryMap(state, 256, 40, kNoneSelected);
    EXPECT_EQ(first.heapArea.color, MapColor::buttonFace) << "base was still 0 when the area was coloured";
    EXPECT_EQ(state.base, At(40));
    EXPECT_EQ(state.scaleBytes, 1024u);
    // Scale 1.0 from the first block's data on: the headers push the second block along.
    EXPECT_EQ(PiecesOf(first, 0), Pieces(MapPiece{MapPieceKind::first, {0, 0, 256, 10}},
                                             MapPiece{MapPieceKind::last, {0, 10, 256, 20}}));
    EXPECT_EQ(PiecesOf(first, 1).front(), (MapPiece{MapPieceKind::first, {12, 20, 256, 30}}));

    // Base is set now, so the same call colours the heap area as a heap, and the values derived
    // before are kept rather than computed again.
    const MapLayout second = LayoutMemoryMap(state, 256, 40, kNoneSelected);
    EXPECT_EQ(second.heapArea.color, MapColor::heapArea);
    EXPECT_EQ(state.base, At(40));
    EXPECT_EQ(state.scaleBytes, 1024u);
}

TEST(Layout, ProductOfHugeWindowDoesNotOverflow)
{
    // 100000 x 100000 rows is 10^10 pixels, far past 32 bits.
    MemoryMapState state = MakeState({{40, 984, 0}});
    const MapLayout layout = LayoutMemoryMap(state, 100000, 1000000, kNoneSelected);
    ASSERT_EQ(layout.blocks.size(), 1u);
    // PiecesOf returns a vector by value; binding it to a const reference keeps that temporary
    // alive until the test ends.
    const std::vector<MapPiece> &pieces = PiecesOf(layout, 0);
    // One byte is 10^10 / 1024 = 9765625 pixels, so offset 40 falls on pixel 390625000, which is
    // row 3906 and x 25000. Rows 3906 to 99999 make 96094 pieces.
    ASSERT_EQ(pieces.size(), 96094u);
    EXPECT_EQ(pieces.front(), (MapPiece{MapPieceKind::first, {25000, 39060, 100000, 39070}}));
    EXPECT_EQ(pieces[1], (MapPiece{MapPieceKind::middle, {0, 39070, 100000, 39080}}));
    EXPECT_EQ(pieces.back(), (MapPiece{MapPieceKind::last, {0, 999990, 100000, 1000000}}));
}

TEST(Layout, AbsurdScaleStaysBoundedByTheClientRows)
{
    // One byte of scale for a block of 4 GiB: the pixel count is beyond any screen. Rows
    // outside the client area are left out, so the layout stays as small as the window.
    struct Case {
        const char *name;
        std::uintptr_t baseOffset;
        std::uintptr_t blockOffset;
    };
    // In the second case base lies far above the block, so the block's distance from base is
    // negative.
    for (const Case &c : {Case{"block after base", 0, 40}, Case{"block far below base", 0x7f0000000000, 40}}) {
        SCOPED_TRACE(c.name);
        MemoryMapState state;
        state.base = At(c.baseOffset);
        state.scaleBytes = 1;
        state.AddBlock(BlockInfo{At(c.blockOffset), 0xFFFFFFFFu, 1});
        const MapLayout layout = LayoutMemoryMap(state, 600, 300, kNoneSelected);
        ASSERT_EQ(layout.blocks.size(), 1u);
        // A height of 300 makes 30 rows; the bound leaves room for two more pieces.
        EXPECT_LE(PiecesOf(layout, 0).size(), 32u);
        for (const MapPiece &p : PiecesOf(layout, 0))
            EXPECT_LE(p.rect.left, p.rect.right);
    }
}

// Zoomed, only what reaches into the view is laid out, and it lies exactly where the layout
// over the whole wide rows puts it, shifted by the scroll.
TEST(Layout, ZoomedPlacesWhatIsInViewAsTheWideRowsDo)
{
    MemoryMapState zoomed;
    MemoryMapState wide;
    std::uintptr_t offset = 40;
    for (std::uint32_t i = 0; i < 4000; ++i) {
        const std::uint32_t size = i % 97 == 0 ? 3000 : 4 + 4 * (i % 5); // a few blocks span rows
        zoomed.AddBlock(BlockInfo{At(offset), size, i % 3 ? 1u : 0u});
        wide.AddBlock(BlockInfo{At(offset), size, i % 3 ? 1u : 0u});
        offset += size + 12;
    }
    // Both states get the same base and scale, so any difference in the result can come only from
    // the zoom and scroll arguments.
    zoomed.base = wide.base = At(0);
    zoomed.scaleBytes = wide.scaleBytes = static_cast<std::uint32_t>(offset);
    // The window is 300 x 60. A piece whose right edge is exactly 0 still counts, so zero-width
    // pieces at the left border are compared too.
    const auto inView = [](const MapPiece &p) { return p.rect.right >= 0 && p.rect.left < 300 && p.rect.top < 60; };
    for (std::int32_t zoom : {4, 64}) {
        // Left end, somewhere in between, and the furthest scroll, where the 300-pixel view ends
        // at the right edge of the wide row: at zoom 4 that is 1200 - 300 = 900.
        for (std::int64_t scroll : {std::int64_t{0}, std::int64_t{777}, std::int64_t{300} * zoom - 300}) {
            SCOPED_TRACE("zoom " + std::to_string(zoom) + ", scrolled " + std::to_string(scroll));
            const MapLayout &z = LayoutMemoryMap(zoomed, 300, 60, At(offset / 2 + 40), {zoom, scroll});
            // The reference is an unzoomed layout whose window is as wide as the zoomed row, with
            // the same height and selected address.
            const MapLayout &w = LayoutMemoryMap(wide, 300 * zoom, 60, At(offset / 2 + 40));
            std::size_t shown = 0;
            for (std::size_t i = 0; i < 4000; ++i) {
                std::vector<MapPiece> expected;
                for (MapPiece p : w.PiecesOf(i)) {
                    p.rect.left -= static_cast<std::int32_t>(scroll);
                    p.rect.right -= static_cast<std::int32_t>(scroll);
                    if (inView(p))
                        expected.push_back(p);
                }
                std::vector<MapPiece> actual;
                // The zoomed layout may hold pieces just outside the view, so it goes through the
                // same filter before the comparison.
                for (const MapPiece &p : z.PiecesOf(i))
                    if (inView(p))
                        actual.push_back(p);
                ASSERT_EQ(actual, expected) << "block " << i;
                if (!expected.empty()) {
                    EXPECT_EQ(z.blocks[i].color, w.blocks[i].color) << "block " << i;
                    ++shown;
                }
            }
            // Guards against passing with nothing in view, when every comparison would be between
            // empty lists.
            EXPECT_GT(shown, 0u);
            // The blocks laid out are those in view and a few beside them, not all 4000.
            EXPECT_LE(z.pieces.size(), shown + 2 * 6 + 20);
        }
    }
}

struct PointCase {
    const char *name;
    std::int32_t x;
    std::int32_t y;
    // Index of the block, or -1 for none, hence the signed type.
    std::ptrdiff_t expected;
};

// Pieces include their left and top edges but not their right and bottom ones. Block 0 covers x 40
// to 43 in the first row, x 44 to 55 is the gap before block 1, and from y 10 on block 1 fills the
// rows from x 0.
TEST(BlockFromPoint, EdgesBelongToTheNextPiece)
{
    MemoryMapState state = MakeState({{40, 4, 1}, {56, 968, 0}});
    LayoutMemoryMap(state, 256, 40, kNoneSelected);
    const PointCase cases[] = {
        {"start of whole piece", 40, 0, 0},
        {"last pixel of whole piece", 43, 9, 0},
        {"right edge of whole piece is the header gap", 44, 5, -1},
        {"last pixel of the gap", 55, 0, -1},
        {"bottom edge of whole piece is the next row", 40, 10, 1},
        {"bottom edge of first piece is the same block's middle", 100, 10, 1},
        {"second row", 0, 15, 1},
        {"last piece", 255, 39, 1},
        {"right edge of the client", 256, 35, -1},
        {"below the rows", 10, 40, -1},
        {"region header", 0, 0, -1},
        {"left of the client", -1, 5, -1},
    };
    for (const PointCase &c : cases)
        EXPECT_EQ(BlockFromPoint(state, c.x, c.y), c.expected) << c.name << " (" << c.x << ", " << c.y << ")";
}

// The steps build on one state, so their order matters: each one checks what the previous layout
// left behind.
TEST(BlockFromPoint, NothingIsHitWithoutACurrentLayout)
{
    MemoryMapState state = MakeState({{40, 984, 0}});
    EXPECT_EQ(BlockFromPoint(state, 100, 5), -1) << "added but never laid out";

    LayoutMemoryMap(state, 256, 40, kNoneSelected);
    ASSERT_EQ(BlockFromPoint(state, 100, 5), 0);
    // Adding a block does not drop the stored rectangles of the earlier ones; the new block has
    // none until the next layout.
    state.AddBlock(BlockInfo{At(2000), 4, 1});
    EXPECT_EQ(BlockFromPoint(state, 100, 5), 0) << "earlier blocks keep their last layout";

    LayoutMemoryMap(state, 0, 40, kNoneSelected);
    EXPECT_EQ(BlockFromPoint(state, 100, 5), -1) << "a layout without width clears every location";

    // Height 9 holds no whole row, so the stored piece is {0, 0, 0, 10}, and no x is both at least
    // 0 and below 0.
    LayoutMemoryMap(state, 256, 9, kNoneSelected);
    EXPECT_EQ(BlockFromPoint(state, 0, 0), -1) << "zero-width pieces hold no point";

    // Resetting removes the blocks and with them their locations, but base, scaleBytes and
    // rowHeight survive for the next list of blocks.
    state.ResetBlocks();
    EXPECT_EQ(BlockFromPoint(state, 100, 5), -1);
    EXPECT_EQ(state.base, At(0)) << "reset keeps the scale";
    EXPECT_EQ(state.scaleBytes, 1024u);
    EXPECT_EQ(state.rowHeight, 10);
}

} // namespace
