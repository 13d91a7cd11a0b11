// The map's marks on blocks: the change mark on the blocks that the last heap operation (or
// undo, or redo) made or touched, and the hover mark on the block under the pointer here or in
// the allocation list. Both are two pixels thick and drawn over fills and outlines; the labels
// are drawn over them, so that a mark never cuts a block's number.
//   - The change mark is a ring inside the block, with a line of the block's own colour left
//     between it and the outline. A block too narrow for a ring is filled with the mark between
//     its outlines, and one with no room inside has its outline drawn in the mark's colour, so
//     that the mark shows at every zoom.
//   - The hover mark is the block's outline and the pixel line just outside it, drawn in the
//     highlight colour: a frame around the block that leaves its inside as it was.
#pragma once

#include "views/MemoryMapLayout.h"

#include <QColor>

#include <cstddef>
#include <span>

class SolidRectBatch;

// The change marks' colour: a dark orange, apart from the map's greens, blues and reds.
QColor ChangeMarkColor();

void AddChangeMark(SolidRectBatch &batch, const MapPiece &piece, QRgb color);
void AddHoverMark(SolidRectBatch &batch, const MapPiece &piece, QRgb color);

// The change marks of the blocks at these indices of the layout; indices beyond it are ignored.
void AddChangeMarks(SolidRectBatch &batch, const MapLayout &layout, std::span<const std::size_t> marked);
