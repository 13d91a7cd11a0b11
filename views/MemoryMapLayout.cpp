#include "views/MemoryMapLayout.h"

#include "heap/MyHeap.h"
#include "platform/WinFormat.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using platform::Rect;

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
    layout.pieces.push_back(MapPiece{kind, Rect{Saturate32(left), Saturate32(y), Saturate32(right), Saturate32(y + h)}});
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
    return platform::Format(u"%Id", {static_cast<std::ptrdiff_t>(index)});
}

void MemoryMapState::AddBlock(const BlockInfo &info) { blocks.push_back(MapBlock{info.data, info.size, info.requested}); }

void MemoryMapState::ResetBlocks()
{
    blocks.clear();
    layout.blocks.clear();
    layout.pieces.clear();
}

std::vector<platform::Rect> MemoryMapState::Locations(std::size_t block) const
{
    std::vector<platform::Rect> rects;
    if (block < layout.blocks.size())
        for (const MapPiece &piece : layout.PiecesOf(block))
            rects.push_back(piece.rect);
    return rects;
}

const MapLayout &LayoutMemoryMap(MemoryMapState &state, std::int32_t width, std::int32_t height, const void *selected)
{
    const std::int32_t h = state.rowHeight;
    const std::int64_t W = width;
    // Refilled in place: a layout at every paint keeps the storage of the one before.
    MapLayout &layout = state.layout;
    layout.blocks.clear();
    layout.pieces.clear();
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

    layout.blocks.resize(state.blocks.size());
    std::int64_t carry = 0;
    std::int64_t y = 0;
    for (std::size_t i = 0; i < state.blocks.size();) {
        const MapBlock &block = state.blocks[i];
        MapBlockLayout &out = layout.blocks[i];
        if (carry > 0) {
            // Rows wholly above or below the client area can be neither seen nor clicked;
            // leaving them out bounds the work by the rows on screen, whatever the scale
            // makes of a block.
            if (y + h <= 0 && carry > W) {
                const std::int64_t skipped = std::min(-y / h, (carry - 1) / W);
                carry -= skipped * W;
                y += skipped * h;
            }
            if (y >= height) {
                carry = 0;
                ++i;
            } else if (carry > W) {
                AddPiece(layout, out, MapPieceKind::middle, 0, y, W, h);
                carry -= W;
                y += h;
            } else {
                AddPiece(layout, out, MapPieceKind::last, 0, y, carry, h);
                carry = 0;
                ++i;
            }
            continue;
        }

        out.color = BlockColor(block, selected && block.block == selected);
        out.firstPiece = layout.pieces.size();
        if (!state.base)
            state.base = block.block;
        const std::int64_t pixels = TruncatePixels(static_cast<double>(block.size) * scale);
        const std::int64_t offset =
            TruncatePixels(static_cast<double>(AddressDifference(block.block, state.base)) * scale);
        const std::int64_t row = offset / W;
        const std::int64_t x = offset % W;
        // A row beyond 32-bit pixel coordinates is far off screen; clamping it keeps y * h
        // inside 64 bits.
        y = std::clamp<std::int64_t>(row, kInt32Min, kInt32Max) * h;
        const std::int64_t space = W - x;
        if (pixels > space) {
            AddPiece(layout, out, MapPieceKind::first, x, y, W, h);
            carry = pixels - space;
            y += h;
        } else {
            AddPiece(layout, out, MapPieceKind::whole, x, y, x + pixels, h);
            carry = 0;
            ++i;
        }
    }
    return layout;
}

std::ptrdiff_t BlockFromPoint(const MemoryMapState &state, std::int32_t x, std::int32_t y)
{
    const MapLayout &layout = state.layout;
    for (std::size_t i = 0; i < layout.blocks.size(); ++i) {
        for (const MapPiece &piece : layout.PiecesOf(i)) {
            if (piece.rect.Contains(x, y))
                return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}
