// The marks on the blocks that the last heap operation (or undo, or redo) made or touched: in
// the map a thin line just inside each piece's outline, so that the block's own colour and
// outline stay as they are (pieces too narrow to have an inside carry none); in the allocation
// list a narrow bar at the row's left end, where the right-aligned address leaves room.
#pragma once

#include "views/MemoryMapLayout.h"

#include <QColor>

#include <cstddef>
#include <span>

class QPainter;

// The marks' colour: a dark orange, apart from the map's greens, blues and reds.
QColor ChangeMarkColor();

// Draws the marks of the blocks at these indices of the layout; indices beyond it are ignored.
void DrawChangeMarks(QPainter &painter, const MapLayout &layout, std::span<const std::size_t> marked);

// The bar of a marked row of the allocation list, drawn over the row's fill.
void DrawRowChangeMark(QPainter &painter, const platform::Rect &row);
