// The memory map without a window: the heap's address range folded into rows of pixels like
// text into lines, each block a run of pixels placed by its address and sized by its size.
// The window (MemoryMapView) lays out at every paint, draws the result and hit-tests clicks on
// the pieces the last layout left behind.
#pragma once

#include "views/Rect.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct BlockInfo;

// One heap block as the map keeps it, in walk (address) order.
struct MapBlock {
    void *block = nullptr;        // the block's data address
    std::uint32_t size = 0;       // bytes in the data area
    std::uint32_t allocated = 0;  // the size asked for; 0 for a free block
};

// Which sides of a piece get an outline follows from where the piece lies in its block.
enum class MapPieceKind { whole, first, middle, last };

struct MapPiece {
    MapPieceKind kind = MapPieceKind::whole;
    Rect rect;
    friend bool operator==(const MapPiece &, const MapPiece &) = default;
};

// The map's colours. buttonFace is the platform's system colour; the others are fixed.
enum class MapColor { buttonFace, heapArea, freeBlock, allocatedBlock, freeSelected, allocatedSelected };

// The colour as 0x00bbggrr; 0 for buttonFace, which the window takes from its palette.
std::uint32_t MapColorRef(MapColor color);

struct MapArea {
    Rect rect;
    MapColor color = MapColor::buttonFace;
};

// A block's colour and its run of pieces in MapLayout::pieces. Its label is MapBlockLabel of
// its index, made only where a piece is wide enough to show it.
struct MapBlockLayout {
    MapColor color = MapColor::freeBlock;
    std::size_t firstPiece = 0;
    std::size_t pieceCount = 0;
};

struct MapLayout {
    std::int32_t rows = 0;
    std::int32_t rowHeight = 0;
    std::int64_t layoutWidth = 0; // pixels per row: the client width times the zoom
    std::int64_t scrollX = 0;     // the layout column at the client's left edge
    double scale = 0;             // pixels per byte; 0 when nothing was placed
    MapArea heapArea;
    MapArea belowArea; // empty when its top lies below its bottom
    std::vector<MapBlockLayout> blocks; // one per block, in list order; empty when nothing is placed
    std::vector<MapPiece> pieces;       // every block's pieces, block after block

    std::span<const MapPiece> PiecesOf(std::size_t block) const
    {
        return std::span<const MapPiece>(pieces).subspan(blocks[block].firstPiece, blocks[block].pieceCount);
    }
};

// The label of the block at this index: the index in decimal ("%Id").
std::u16string MapBlockLabel(std::size_t index);

// The map's state. base and scaleBytes are written from outside when a heap is created or
// released; a layout fills in either one that is still 0 while there are blocks.
struct MemoryMapState {
    std::vector<MapBlock> blocks;
    MapLayout lastLayout; // which hit tests use; its blocks are a prefix of `blocks`
    std::int32_t rowHeight = 10;
    void *base = nullptr;
    std::uint32_t scaleBytes = 0;
    std::ptrdiff_t popupBlock = -1; // the block the context menu was opened on
    std::uint64_t layouts = 0;      // LayoutMemoryMap calls so far: whoever keeps a layout knows it is still the last

    // Appends the block (no merging, no sorting: the caller adds in walk order).
    void AddBlock(const BlockInfo &info);
    // Replaces every block with these, in walk order, and drops the last layout.
    void SetBlocks(std::span<const BlockInfo> walk);
    // Removes every block and the last layout; base, scaleBytes and rowHeight stay.
    void ResetBlocks();

    // The rectangles of the block's pieces in the last layout, first row first; empty for a
    // block the last layout did not place.
    std::vector<Rect> Locations(std::size_t block) const;
};

// The part of the map in view. At zoom z the blocks are laid out over rows z times as wide
// as the client area, which shows them from column scrollX on.
struct MapViewport {
    std::int32_t zoom = 1;
    std::int64_t scrollX = 0;
};

// Lays the blocks out over a client area of width x height pixels into state.lastLayout and
// returns it; the block whose data address is `selected` (null: none) takes the selected
// colour. Pieces are in client coordinates. A width of 0 or less gives the areas and no
// pieces. At zoom 1 every block is placed, in time linear in blocks plus the rows in view;
// zoomed, only the blocks that reach into the columns in view, found by a search per row, and
// the others keep no pieces.
const MapLayout &LayoutMemoryMap(MemoryMapState &state, std::int32_t width, std::int32_t height,
                                 const void *selected, const MapViewport &view = {});

// The part of a piece of the last layout that shows the block's padding (its size less the
// bytes asked for), as wide as the piece and counted as the layout counts pixels; empty for a
// free block, a block without padding or a piece that holds none of it.
Rect PaddingOf(const MemoryMapState &state, std::size_t block, const MapPiece &piece);

// The index of the first block whose last-layout pieces contain the point, or -1.
std::ptrdiff_t BlockFromPoint(const MemoryMapState &state, std::int32_t x, std::int32_t y);

// What lies under a point of the last layout: a block (as BlockFromPoint finds it), the
// 12-byte header in front of a block (the gap between two blocks), the region's own header
// before the first block, or nothing (outside the rows, past the last block, no layout).
enum class MapSpotKind { nothing, block, blockHeader, regionHeader };
struct MapSpot {
    MapSpotKind kind = MapSpotKind::nothing;
    std::size_t block = 0; // for block and blockHeader
    friend bool operator==(const MapSpot &, const MapSpot &) = default;
};
MapSpot SpotAt(const MemoryMapState &state, std::int32_t x, std::int32_t y);
