#include "views/MemoryMapLayout.h"

#include "heap/MyHeap.h"
#include "heap/MyHeapLayout.h"
#include "resources/PrintfFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

std::int32_t Saturate32(std::int64_t value)
{
    return static_cast<std::int32_t>(value < kInt32Min ? kInt32Min : value > kInt32Max ? kInt32Max : value);
}

// Truncation toward zero as a cast would do it, but defined for every double: a pixel count
// far beyond any screen (a tiny scaleBytes, a base far from the blocks) saturates instead of
// being undefined. 2^53 keeps every later sum and product inside 64 bits.
std::int64_t TruncatePixels(double value)
{
    constexpr double kLimit = 9007199254740992.0; // 2^53
    if (std::isnan(value))
        return 0;
    if (value >= kLimit)
        return static_cast<std::int64_t>(kLimit);
    if (value <= -kLimit)
        return -static_cast<std::int64_t>(kLimit);
    return static_cast<std::int64_t>(value);
}

// The signed distance between two addresses at full pointer width.
std::int64_t AddressDifference(const void *address, const void *origin)
{
    return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(address) -
                                     reinterpret_cast<std::uintptr_t>(origin));
}

MapColor BlockColor(const MapBlock &block, bool selected)
{
    if (block.allocated == 0)
        return selected ? MapColor::freeSelected : MapColor::freeBlock;
    return selected ? MapColor::allocatedSelected : MapColor::allocatedBlock;
}

// Appends one piece in rows of height h at row top y to the block's run in the layout (which
// always ends the layout's piece list).
void AddPiece(MapLayout &layout, MapBlockLayout &out, MapPieceKind kind, std::int64_t left, std::int64_t y,
              std::int64_t right, std::int32_t h)
{
    const std::int64_t dx = layout.scrollX;
    layout.pieces.push_back(
        MapPiece{kind, Rect{Saturate32(left - dx), Saturate32(y), Saturate32(right - dx), Saturate32(y + h)}});
    ++out.pieceCount;
}

} // namespace

std::uint32_t MapColorRef(MapColor color)
{
    switch (color) {
    case MapColor::heapArea: return 0x0080FF80;          // RGB(128, 255, 128)
    case MapColor::freeBlock: return 0x00FFC0C0;         // RGB(192, 192, 255)
    case MapColor::allocatedBlock: return 0x00C0C0FF;    // RGB(255, 192, 192)
    case MapColor::freeSelected: return 0x00FF8080;      // RGB(128, 128, 255)
    case MapColor::allocatedSelected: return 0x008080FF; // RGB(255, 128, 128)
    case MapColor::buttonFace: break;
    }
    return 0;
}

std::u16string MapBlockLabel(std::size_t index)
{
    return resources::Format(u"%Id", {static_cast<std::ptrdiff_t>(index)});
}

void MemoryMapState::AddBlock(const BlockInfo &info) { blocks.push_back(MapBlock{info.data, info.size, info.requested}); }

void MemoryMapState::SetBlocks(std::span<const BlockInfo> walk)
{
    ResetBlocks();
    blocks.reserve(walk.size());
    for (const BlockInfo &info : walk)
        AddBlock(info);
}

void MemoryMapState::ResetBlocks()
{
    blocks.clear();
    lastLayout.blocks.clear();
    lastLayout.pieces.clear();
}

std::vector<Rect> MemoryMapState::Locations(std::size_t block) const
{
    std::vector<Rect> rects;
    if (block < lastLayout.blocks.size())
        for (const MapPiece &piece : lastLayout.PiecesOf(block))
            rects.push_back(piece.rect);
    return rects;
}

const MapLayout &LayoutMemoryMap(MemoryMapState &state, std::int32_t width, std::int32_t height, const void *selected,
                                 const MapViewport &view)
{
    const std::int32_t h = state.rowHeight;
    // A zoom of 1 (or a nonsensical one) is the whole heap over the client width.
    const std::int64_t W = std::int64_t{width} * std::max(view.zoom, 1);
    // Refilled in place: a layout at every paint keeps the storage of the one before.
    MapLayout &layout = state.lastLayout;
    ++state.layouts;
    layout.blocks.clear();
    layout.pieces.clear();
    layout.rowHeight = h;
    layout.layoutWidth = W;
    layout.scrollX = view.scrollX;
    layout.scale = 0;
    layout.rows = h > 0 && height > 0 ? height / h : 0;
    const std::int64_t rowsBottom = std::int64_t{layout.rows} * h;
    layout.heapArea = {Rect{0, 0, width, Saturate32(rowsBottom + 1)},
                       state.base ? MapColor::heapArea : MapColor::buttonFace};
    layout.belowArea = {Rect{0, Saturate32(rowsBottom + 2), width, height}, MapColor::buttonFace};

    if (state.blocks.empty())
        return layout;

    // A 64-bit sum: block sizes of a hand-made state may add up past 32 bits without wrapping
    // to a total of 0.
    std::uint64_t total = 0;
    for (const MapBlock &block : state.blocks)
        total += block.size;
    if (total == 0)
        return layout;
    if (state.scaleBytes == 0)
        state.scaleBytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(total, 0xFFFFFFFFu));

    // Nothing can be placed in a client area without width (a minimised window, a widget not
    // yet laid out); the offsets would be divided by it.
    if (W <= 0)
        return layout;

    // W x rows in 64 bits: a huge window cannot overflow the product into a negative scale.
    const double scale = static_cast<double>(W * layout.rows) / static_cast<double>(state.scaleBytes);
    layout.scale = scale;

    layout.blocks.resize(state.blocks.size());
    if (!state.base)
        state.base = state.blocks.front().block;
    // Where a block starts and how many pixels it covers, counted along the rows from the
    // region start.
    const auto startPixel = [&state, scale](const MapBlock &block) {
        return TruncatePixels(static_cast<double>(AddressDifference(block.block, state.base)) * scale);
    };
    const auto pixelsOf = [scale](const MapBlock &block) { return TruncatePixels(static_cast<double>(block.size) * scale); };

    // One block's pieces: the first (or whole) one where it starts, then one per row it
    // covers. Rows wholly above or below the client area can be neither seen nor clicked;
    // leaving them out bounds the work by the rows on screen, whatever the scale makes of a
    // block.
    const auto layOut = [&](std::size_t i) {
        const MapBlock &block = state.blocks[i];
        MapBlockLayout &out = layout.blocks[i];
        out.color = BlockColor(block, selected && block.block == selected);
        out.firstPiece = layout.pieces.size();
        const std::int64_t pixels = pixelsOf(block);
        const std::int64_t offset = startPixel(block);
        const std::int64_t x = offset % W;
        // A row beyond 32-bit pixel coordinates is far off screen; clamping it keeps y * h
        // inside 64 bits.
        std::int64_t y = std::clamp<std::int64_t>(offset / W, kInt32Min, kInt32Max) * h;
        const std::int64_t space = W - x;
        if (pixels <= space) {
            AddPiece(layout, out, MapPieceKind::whole, x, y, x + pixels, h);
            return;
        }
        AddPiece(layout, out, MapPieceKind::first, x, y, W, h);
        std::int64_t carry = pixels - space;
        y += h;
        while (carry > 0) {
            if (y + h <= 0 && carry > W) {
                const std::int64_t skipped = std::min(-y / h, (carry - 1) / W);
                carry -= skipped * W;
                y += skipped * h;
            }
            if (y >= height)
                return;
            if (carry > W) {
                AddPiece(layout, out, MapPieceKind::middle, 0, y, W, h);
                carry -= W;
                y += h;
            } else {
                AddPiece(layout, out, MapPieceKind::last, 0, y, carry, h);
                carry = 0;
            }
        }
    };

    const std::size_t count = state.blocks.size();
    if (view.zoom <= 1) {
        for (std::size_t i = 0; i < count; ++i)
            layOut(i);
        return layout;
    }
    // Zoomed, each row shows only the columns scrollX .. scrollX + width: only the blocks that
    // reach into those of some row are laid out, found by a search per row (the blocks lie in
    // address order, so their pixels grow with their index). The others keep no pieces.
    std::size_t next = 0;
    for (std::int64_t row = 0; row < layout.rows && next < count; ++row) {
        // A piece's outline lies one pixel past its end: a block ending just left of the
        // columns still shows its right side.
        const std::int64_t from = row * W + layout.scrollX - 1;
        const std::int64_t to = row * W + layout.scrollX + width;
        std::size_t low = next;
        std::size_t high = count;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            const MapBlock &block = state.blocks[middle];
            if (startPixel(block) + pixelsOf(block) < from)
                low = middle + 1;
            else
                high = middle;
        }
        std::size_t i = low;
        for (; i < count && startPixel(state.blocks[i]) < to; ++i)
            layOut(i);
        next = std::max(next, i);
    }
    return layout;
}

std::ptrdiff_t BlockFromPoint(const MemoryMapState &state, std::int32_t x, std::int32_t y)
{
    const MapLayout &layout = state.lastLayout;
    for (std::size_t i = 0; i < layout.blocks.size(); ++i) {
        for (const MapPiece &piece : layout.PiecesOf(i)) {
            if (piece.rect.Contains(x, y))
                return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

MapSpot SpotAt(const MemoryMapState &state, std::int32_t x, std::int32_t y)
{
    if (const std::ptrdiff_t hit = BlockFromPoint(state, x, y); hit >= 0)
        return {MapSpotKind::block, static_cast<std::size_t>(hit)};
    const MapLayout &layout = state.lastLayout;
    const std::int64_t clientWidth = layout.heapArea.rect.right;
    if (layout.scale <= 0 || layout.rowHeight <= 0 || !state.base || x < 0 || x >= clientWidth || y < 0 ||
        y >= std::int64_t{layout.rows} * layout.rowHeight)
        return {};
    // The byte at the point's pixel, counted from the region start as the layout places them.
    const std::int64_t pixel = std::int64_t{y / layout.rowHeight} * layout.layoutWidth + x + layout.scrollX;
    const double byte = static_cast<double>(pixel) / layout.scale;
    const std::span<const MapBlock> blocks(state.blocks.data(), layout.blocks.size());
    const auto offsetOf = [&state](const MapBlock &block) {
        return static_cast<double>(AddressDifference(block.block, state.base));
    };
    // The first block that ends after the byte (the blocks are in address order).
    const auto found = std::partition_point(blocks.begin(), blocks.end(), [&](const MapBlock &block) {
        return offsetOf(block) + block.size <= byte;
    });
    if (found == blocks.end())
        return {};
    auto index = static_cast<std::size_t>(found - blocks.begin());
    const double data = offsetOf(*found);
    if (byte >= data) {
        // Inside the block's bytes but not on its pieces: the pixel where its outline closes
        // it, which hit tests give to what follows.
        if (++index == blocks.size())
            return {};
        return {MapSpotKind::blockHeader, index};
    }
    if (index == 0 && byte < data - heap_layout::kBlockHeaderSize)
        return byte >= 0 ? MapSpot{MapSpotKind::regionHeader, 0} : MapSpot{};
    return {MapSpotKind::blockHeader, index};
}

Rect PaddingOf(const MemoryMapState &state, std::size_t block, const MapPiece &piece)
{
    const MapLayout &layout = state.lastLayout;
    if (block >= state.blocks.size() || layout.scale <= 0 || layout.rowHeight <= 0 || layout.layoutWidth <= 0)
        return {};
    const MapBlock &b = state.blocks[block];
    if (b.allocated == 0 || b.allocated >= b.size)
        return {};
    // Counted along the rows from the region start, as the layout places the block.
    const std::int64_t start = TruncatePixels(static_cast<double>(AddressDifference(b.block, state.base)) * layout.scale);
    const std::int64_t paddingStart = start + TruncatePixels(static_cast<double>(b.allocated) * layout.scale);
    const std::int64_t end = start + TruncatePixels(static_cast<double>(b.size) * layout.scale);
    const std::int64_t rowStart = std::int64_t{piece.rect.top / layout.rowHeight} * layout.layoutWidth + layout.scrollX;
    const std::int64_t left = std::max<std::int64_t>(paddingStart - rowStart, piece.rect.left);
    const std::int64_t right = std::min<std::int64_t>(end - rowStart, piece.rect.right);
    if (right <= left)
        return {};
    return Rect{Saturate32(left), piece.rect.top, Saturate32(right), piece.rect.bottom};
}
