#include "views/ChangeMarks.h"

#include "views/Gdi.h"

#include <QPainter>

QColor ChangeMarkColor() { return QColor(224, 112, 0); }

void DrawChangeMarks(QPainter &painter, const MapLayout &layout, std::span<const std::size_t> marked)
{
    const QColor color = ChangeMarkColor();
    for (const std::size_t index : marked) {
        if (index >= layout.blocks.size())
            continue;
        for (const MapPiece &piece : layout.PiecesOf(index)) {
            // The outline takes the left and top pixels of the rectangle and the column and row
            // just past it. The mark runs one pixel further in, so that a line of the block's
            // own colour stays between it and the outline.
            const platform::Rect &r = piece.rect;
            const int left = r.left + 2;
            const int right = r.right - 2; // inclusive
            const int top = r.top + 2;
            const int bottom = r.bottom - 2; // inclusive
            if (right < left || bottom < top)
                continue;
            platform::FillSolidRect(painter, platform::Rect{left, top, right + 1, top + 1}, color);
            platform::FillSolidRect(painter, platform::Rect{left, bottom, right + 1, bottom + 1}, color);
            platform::FillSolidRect(painter, platform::Rect{left, top, left + 1, bottom + 1}, color);
            platform::FillSolidRect(painter, platform::Rect{right, top, right + 1, bottom + 1}, color);
        }
    }
}

