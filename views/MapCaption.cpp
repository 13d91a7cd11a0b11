#include "views/MapCaption.h"

#include "resources/Text.h"
#include "views/HeapStatusBar.h"
#include "views/MapLegend.h"
#include "views/MemoryMapView.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace {

using resources::LoadText;
using resources::StringId;

constexpr int kMargin = 6;        // around the band's contents
constexpr int kSwatchGap = 4;     // between a swatch and its word
constexpr int kItemGap = 14;      // between the legend's entries, and between the figures
constexpr int kRowGap = 3;

// One thing drawn in the band: a swatch of a legend entry, or a text.
struct Piece {
    QRect rect;
    const LegendEntry *swatch = nullptr;
    QString text;
};

// Places the band's pieces in rows: a row ends where the next item would pass the right margin,
// and each part (legend, step, figures) starts a row of its own. Painting and the height come
// from the same placing, so the image is always as high as what is drawn.
class CaptionLayout {
public:
    CaptionLayout(const MemoryMapView &map, const MapCaption &caption) : metrics_(map.font()), right_(map.width() - kMargin)
    {
        const int textHeight = metrics_.height();
        for (const LegendEntry &entry : LegendEntries()) {
            const QSize swatch = LegendSwatchSize(entry, textHeight);
            const QString word = LoadText(entry.text);
            const int wordWidth = metrics_.horizontalAdvance(word);
            const int left = Place(swatch.width() + kSwatchGap + wordWidth);
            pieces.push_back({QRect(left, y_ + (textHeight - swatch.height()) / 2, swatch.width(), swatch.height()), &entry, {}});
            pieces.push_back({QRect(left + swatch.width() + kSwatchGap, y_, wordWidth, textHeight), nullptr, word});
        }
        NewRow();
        // A line of any length stays on one row, cut with an ellipsis where the map ends.
        const QString step = metrics_.elidedText(MapCaptionStepText(caption), Qt::ElideRight, std::max(0, right_ - kMargin));
        AddText(step);
        const QStringList figures = MapCaptionFigureTexts(caption);
        if (!figures.isEmpty())
            NewRow();
        for (const QString &figure : figures)
            AddText(figure);
        height = y_ + textHeight + kMargin;
    }

    std::vector<Piece> pieces;
    int height = 0;

private:
    void AddText(const QString &text)
    {
        const int width = metrics_.horizontalAdvance(text);
        const int left = Place(width); // before the row is read: placing may start a new one
        pieces.push_back({QRect(left, y_, width, metrics_.height()), nullptr, text});
    }
    // The left edge of an item `width` pixels wide, on this row or the next.
    int Place(int width)
    {
        if (x_ > kMargin && x_ + width > right_)
            NewRow();
        const int left = x_;
        x_ += width + kItemGap;
        return left;
    }
    void NewRow()
    {
        x_ = kMargin;
        y_ += metrics_.height() + kRowGap;
    }

    QFontMetrics metrics_;
    int right_;
    int x_ = kMargin;
    int y_ = kMargin;
};

} // namespace

QString MapCaptionStepText(const MapCaption &caption)
{
    const QString step = QString::number(caption.step);
    return caption.line.isEmpty() ? LoadText(StringId::CaptionStep).arg(step) : LoadText(StringId::CaptionStepLine).arg(step, caption.line);
}

QStringList MapCaptionFigureTexts(const MapCaption &caption)
{
    QStringList texts;
    if (!caption.figures)
        return texts;
    for (int f = 0; f < HeapStatusBar::kFigureCount; ++f)
        texts << HeapFigureText(static_cast<HeapStatusBar::Figure>(f), *caption.figures);
    return texts;
}

int MapCaptionHeight(const MemoryMapView &map, const MapCaption &caption) { return CaptionLayout(map, caption).height; }

void PaintMapCaption(QPainter &painter, int top, const MemoryMapView &map, const MapCaption &caption)
{
    const CaptionLayout layout(map, caption);
    painter.save();
    painter.translate(0, top);
    painter.fillRect(QRect(0, 0, map.width(), layout.height), map.palette().color(map.backgroundRole()));
    painter.setFont(map.font());
    painter.setPen(map.palette().color(QPalette::WindowText));
    for (const Piece &piece : layout.pieces) {
        if (piece.swatch)
            PaintLegendSwatch(painter, piece.rect, map, *piece.swatch);
        else
            painter.drawText(piece.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece.text);
    }
    painter.restore();
}
