// The map's marks on the blocks that the last heap operation (or undo, or redo) made or
// touched: a thin line inside each piece, a pixel in from its outline, so that the block's own
// colour and outline stay as they are around it. Pieces too narrow for it carry no mark.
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
