/*
 * Draws through QPainter while callers think in rectangles whose right and bottom edges are
 * exclusive. ToQRect takes one off those edges for Qt, whose QRect includes its last pixel, and
 * FromQRect adds it back. LineCursor keeps its position between calls, so a chain of LineTo calls
 * traces an outline.
 */
#include "views/Gdi.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QPalette>

QColor GetSysColor(int index, const QPalette &palette)
{
    // The Active group is used even while the window is inactive; only grey text comes from the
    // Disabled group. An unknown index gives the window background.
    switch (index) {
    case kColorWindow: return palette.color(QPalette::Active, QPalette::Base);
    case kColorWindowText: return palette.color(QPalette::Active, QPalette::Text);
    case kColorHighlight: return palette.color(QPalette::Active, QPalette::Highlight);
    case kColorHighlightText: return palette.color(QPalette::Active, QPalette::HighlightedText);
    case kColorBtnFace: return palette.color(QPalette::Active, QPalette::Button);
    case kColorGrayText: return palette.color(QPalette::Disabled, QPalette::Text);
    case kColorBtnText: return palette.color(QPalette::Active, QPalette::ButtonText);
    default: return palette.color(QPalette::Active, QPalette::Window);
    }
}

namespace {

std::int32_t Saturate(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

QRect ToQRect(const Rect &r)
{
    // Widened to 64 bits first, since INT32_MIN - 1 would overflow an int. Left 10 and right 20
    // give Qt's right edge 19, which is a width of 10.
    return QRect(QPoint(r.left, r.top), QPoint(Saturate(std::int64_t{r.right} - 1), Saturate(std::int64_t{r.bottom} - 1)));
}

Rect FromQRect(const QRect &r)
{
    return Rect{r.left(), r.top(), Saturate(std::int64_t{r.right()} + 1), Saturate(std::int64_t{r.bottom()} + 1)};
}

void FillSolidRect(QPainter &painter, const Rect &rect, const QColor &color)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    painter.fillRect(ToQRect(rect), color);
}

void LineCursor::LineTo(int x, int y)
{
    const QPoint to(x, y);
    // From (2,5) to (6,5) the pixels 2 to 5 are drawn; a line to the current position draws
    // nothing.
    if (to != at_) {
        // Step the end back by one pixel toward the start: the end pixel is not drawn.
        const QPoint last(x - (x > at_.x()) + (x < at_.x()), y - (y > at_.y()) + (y < at_.y()));
        // A line of one pixel is a point: with an opaque background mode Qt draws nothing for
        // drawLine(p, p).
        if (last == at_)
            painter_.drawPoint(at_);
        else
            painter_.drawLine(at_, last);
    }
    // The position is the full end, not the last pixel drawn, so the next line starts on the pixel
    // this one left out.
    at_ = to;
}

void TextOut(QPainter &painter, int x, int y, const QString &text, TextAlign align)
{
    const QFontMetrics metrics = painter.fontMetrics();
    // Right-aligned text starts its own width left of x. drawText wants the baseline, hence the
    // ascent added to the top edge below.
    const int left = align == TextAlign::Right ? x - metrics.horizontalAdvance(text) : x;
    painter.drawText(left, y + metrics.ascent(), text);
}

int TextExtent(const QFontMetrics &metrics, const QString &text) { return metrics.horizontalAdvance(text); }

void DrawTextCentered(QPainter &painter, const Rect &rect, const QString &text)
{
    painter.drawText(ToQRect(rect), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                     text);
}

void DrawFocusRect(QPainter &painter, const Rect &rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    painter.save();
    QPen pen(Qt::white, 1, Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // XOR with white flips a pixel, and flipping it again restores it. The mode is set only where
    // the paint engine offers raster operations.
    if (painter.paintEngine() && painter.paintEngine()->hasFeature(QPaintEngine::RasterOpModes))
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // A one-pixel pen outlines one pixel more than the rectangle's width and height, so both
    // shrink by one to stay inside.
    painter.drawRect(ToQRect(rect).adjusted(0, 0, -1, -1));
    painter.restore();
}
