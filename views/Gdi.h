// Drawing helpers with the semantics owner-drawn controls are written against: rectangles with
// exclusive right and bottom edges, lines that include their start pixel and not their end
// pixel, text placed by its top edge, and the system colours by their classic indices.
#pragma once

#include "views/Rect.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>

class QPainter;
class QPalette;
class QFontMetrics;

// System colour indices, mapped onto palette roles by GetSysColor.
enum SysColor : int {
    kColorWindow = 5,
    kColorWindowText = 8,
    kColorHighlight = 13,
    kColorHighlightText = 14,
    kColorBtnFace = 15,
    kColorGrayText = 17,
    kColorBtnText = 18,
};

QColor GetSysColor(int index, const QPalette &palette);

// A colour given as 0x00bbggrr.
inline QColor FromColorRef(std::uint32_t colorRef)
{
    return QColor(colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}

// Conversions between exclusive and Qt's inclusive edges, saturating at the ends of the int
// range so that no rectangle, however far off the client area, overflows.
QRect ToQRect(const Rect &r);
Rect FromQRect(const QRect &r);

// Fills left..right-1 × top..bottom-1; an empty or inverted rectangle fills nothing.
void FillSolidRect(QPainter &painter, const Rect &rect, const QColor &color);

// A pen position with MoveTo/LineTo: each line covers its start pixel and stops one pixel short
// of its end, so closed outlines meet without overdrawing a corner. Lines are horizontal or
// vertical; the painter's pen (one pixel, no antialiasing) draws them.
class LineCursor {
public:
    explicit LineCursor(QPainter &painter) : painter_(painter) {}
    void MoveTo(int x, int y) { at_ = QPoint(x, y); }
    void LineTo(int x, int y);

private:
    QPainter &painter_;
    QPoint at_;
};

enum class TextAlign { Left, Right };

// Draws text with its top edge at y; Left starts it at x, Right ends it at x.
void TextOut(QPainter &painter, int x, int y, const QString &text, TextAlign align = TextAlign::Left);

// Width of the text in the painter's or the metrics' font, as text-extent measuring gives it.
int TextExtent(const QFontMetrics &metrics, const QString &text);

// Centres one line of text in the rectangle, horizontally and vertically.
void DrawTextCentered(QPainter &painter, const Rect &rect, const QString &text);

// The dotted focus rectangle, drawn by inverting pixels so that a second call removes it.
void DrawFocusRect(QPainter &painter, const Rect &rect);
