#include "views/ChangeMarks.h"

#include "views/SolidRectBatch.h"

#include <algorithm>

namespace {

// The sides of a piece that carry an outline: a block that spans rows is one shape.
struct Sides {
    bool left;
    bool right;
};

Sides SidesOf(MapPieceKind kind)
{
    switch (kind) {
    case MapPieceKind::whole: return {true, true};
    case MapPieceKind::first: return {true, false};
    case MapPieceKind::middle: return {false, false};
    case MapPieceKind::last: return {false, true};
    }
    return {true, true};
}

// Bands `thickness` pixels wide along the sides of the rectangle left..right-1 × top..bottom-1.
void AddBands(SolidRectBatch &batch, const Rect &r, Sides sides, int thickness, QRgb color)
{
    batch.Fill(Rect{r.left, r.top, r.right, std::min(r.top + thickness, r.bottom)}, color);
    batch.Fill(Rect{r.left, std::max(r.bottom - thickness, r.top), r.right, r.bottom}, color);
    if (sides.left)
        batch.Fill(Rect{r.left, r.top, std::min(r.left + thickness, r.right), r.bottom}, color);
    if (sides.right)
        batch.Fill(Rect{std::max(r.right - thickness, r.left), r.top, r.right, r.bottom}, color);
}

} // namespace

QColor ChangeMarkColor() { return QColor(224, 112, 0); }

void AddChangeMark(SolidRectBatch &batch, const MapPiece &piece, QRgb color)
{
    // The outline takes the piece's left column and top row and the column and row just past it.
    const Rect &r = piece.rect;
    const Sides sides = SidesOf(piece.kind);
    const Rect inside{r.left + (sides.left ? 1 : 0), r.top + 1, r.right, r.bottom};
    if (inside.right <= inside.left || inside.bottom - inside.top < 3) {
        // Two columns at least, so that a block narrower than a pixel shows its mark.
        batch.Fill(Rect{r.left, r.top + 1, std::max(r.right + 1, r.left + 2), r.bottom}, color);
        return;
    }
    // A line of the block's colour stays between the outline and the mark.
    const Rect ring{inside.left + (sides.left ? 1 : 0), inside.top + 1, inside.right - (sides.right ? 1 : 0),
                    inside.bottom - 1};
    constexpr int kThickness = 2;
    if (ring.Width() < 2 * kThickness + 1)
        batch.Fill(Rect{inside.left, ring.top, inside.right, ring.bottom}, color);
    else
        AddBands(batch, ring, sides, kThickness, color);
}

void AddHoverMark(SolidRectBatch &batch, const MapPiece &piece, QRgb color)
{
    const Rect &r = piece.rect;
    const Sides sides = SidesOf(piece.kind);
    // The outline's own pixels (a right side is the column past the piece, the bottom the row
    // past it) and one line outside them.
    AddBands(batch, Rect{r.left - (sides.left ? 1 : 0), r.top - 1, r.right + (sides.right ? 2 : 0), r.bottom + 2}, sides, 2,
             color);
}

void AddChangeMarks(SolidRectBatch &batch, const MapLayout &layout, std::span<const std::size_t> marked)
{
    const QRgb color = ChangeMarkColor().rgb();
    for (const std::size_t index : marked) {
        if (index >= layout.blocks.size())
            continue;
        for (const MapPiece &piece : layout.PiecesOf(index))
            AddChangeMark(batch, piece, color);
    }
}
