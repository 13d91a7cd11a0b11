// The memory map's painting: fills, outlines and the padding of a zoomed map in one batch of
// solid rectangles, then the change marks and the hover mark, then the block numbers on top,
// so that no mark cuts a number.
#include "views/MemoryMapView.h"

#include "views/Gdi.h"
#include "resources/Text.h"
#include "views/ChangeMarks.h"
#include "views/MapLabels.h"
#include "views/SolidRectBatch.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace {

// The map's colours for one paint, looked up by MapColor.
class MapPalette {
public:
    explicit MapPalette(const QPalette &palette)
    {
        for (int c = 0; c < kCount; ++c)
            colors_[c] = MapQColor(static_cast<MapColor>(c), palette);
    }
    const QColor &operator[](MapColor color) const { return colors_[static_cast<int>(color)]; }

private:
    static constexpr int kCount = static_cast<int>(MapColor::allocatedSelected) + 1;
    QColor colors_[kCount];
};

// A pen that draws each line as a one-pixel rectangle (black for the map's outlines) into the batch: each line
// covers its start pixel and not its end pixel, as LineCursor draws it; outlines
// are made of horizontal and vertical lines only. The edges are worked out in 64 bits: a
// piece that reaches the map from far off ends at the limit of 32-bit coordinates, one
// pixel short of overflowing.
class OutlinePen {
public:
    explicit OutlinePen(SolidRectBatch &batch, QRgb color = 0xFF000000u) : batch_(batch), color_(color) {}
    void MoveTo(int x, int y) { at_ = QPoint(x, y); }
    // The pixels top..bottom-1 of column x.
    void Column(std::int64_t x, std::int64_t top, std::int64_t bottom) { Fill(x, top, x + 1, bottom); }
    void LineTo(int x, int y)
    {
        const std::int64_t ax = at_.x();
        const std::int64_t ay = at_.y();
        if (x != ax)
            x > ax ? Fill(ax, y, x, std::int64_t{y} + 1) : Fill(std::int64_t{x} + 1, y, ax + 1, std::int64_t{y} + 1);
        else if (y != ay)
            y > ay ? Column(x, ay, y) : Column(x, std::int64_t{y} + 1, ay + 1);
        at_ = QPoint(x, y);
    }

private:
    void Fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
    {
        const auto clamp = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); };
        batch_.Fill(Rect{clamp(left), clamp(top), clamp(right), clamp(bottom)}, color_);
    }

    SolidRectBatch &batch_;
    QRgb color_;
    QPoint at_;
};

// The outline of a piece: a block that spans rows reads as one shape cut at the row breaks.
void AddOutline(OutlinePen &line, const MapPiece &piece)
{
    const auto [L, T, R, B] = piece.rect;
    switch (piece.kind) {
    case MapPieceKind::whole:
        if (L == R) {
            // A block of no width, as most are on a full map: its sides are one column.
            line.Column(L, T, std::int64_t{B} + 1);
            break;
        }
        line.MoveTo(L, T);
        line.LineTo(R, T);
        line.LineTo(R, B);
        line.LineTo(L, B);
        line.LineTo(L, T);
        break;
    case MapPieceKind::first:
        line.MoveTo(R, T);
        line.LineTo(L, T);
        line.LineTo(L, B);
        line.LineTo(R, B);
        break;
    case MapPieceKind::middle:
        line.MoveTo(L, T);
        line.LineTo(R, T);
        line.MoveTo(L, B);
        line.LineTo(R, B);
        break;
    case MapPieceKind::last:
        line.MoveTo(L, T);
        line.LineTo(R, T);
        line.LineTo(R, B);
        line.LineTo(L, B);
        break;
    }
}


} // namespace

QColor MapQColor(MapColor color, const QPalette &palette)
{
    return color == MapColor::buttonFace ? GetSysColor(kColorBtnFace, palette)
                                         : FromColorRef(MapColorRef(color));
}

QColor MapPaddingColor(const QColor &blockColor)
{
    // Just over halfway to white: lighter than the block, and still of its hue.
    const auto lighter = [](int channel) { return channel + (255 - channel) * 11 / 20; };
    return QColor(lighter(blockColor.red()), lighter(blockColor.green()), lighter(blockColor.blue()));
}

void MemoryMapView::PaintMap(QPainter &painter, bool vector)
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    const int areaHeight = RowsHeight();
    const QFont &windowFont = parentWidget() ? parentWidget()->font() : font();
    const BlocksPaintKey key{blocksGeneration_, layouts, width(), areaHeight, Selected(), zoom_, ScrollX(), rowHeight,
                             base, scaleBytes, palette().cacheKey(), painter.device()->devicePixelRatio(), windowFont};
    // A vector copy keeps a shape for every piece, and a device of fractional pixels would
    // not take an image's pixels exactly as it fills rectangles: both draw their blocks afresh.
    const bool kept = !vector && key.pixelRatio == std::floor(key.pixelRatio);
    const MapLayout &layout = kept && painted_.key == key ? lastLayout
                                                          : LayoutMemoryMap(*this, width(), areaHeight, key.selected, {zoom_, key.scrollX});
    // The labels' font is found by drawing digits at several sizes: a map without blocks (the
    // window's first paint, before a heap is made) has nothing to label and leaves it for later.
    std::optional<MapLabelStyle> labelStyle;
    if (!layout.blocks.empty()) {
        labelStyle = MapLabelStyleFor(windowFont, rowHeight);
        painter.setFont(labelStyle->font);
    }

    const MapPalette colors(palette());
    FillSolidRect(painter, layout.heapArea.rect, colors[layout.heapArea.color]);
    FillSolidRect(painter, layout.belowArea.rect, colors[layout.belowArea.color]);

    const QFontMetrics metrics = painter.fontMetrics();
    SolidRectBatch batch(painter, QSize(width(), areaHeight),
                         vector ? SolidRectBatch::Output::vector : SolidRectBatch::Output::pixels);
    std::vector<PendingLabel> fresh;
    const std::vector<PendingLabel> *labels = &fresh;
    if (kept) {
        BlocksPaintKey laidOut = key;
        laidOut.layouts = layouts; // the layout just made, when it was made
        laidOut.base = base;       // a layout fills in a base and a scale still 0
        laidOut.scaleBytes = scaleBytes;
        const PaintedBlocks &blocksPainted = BlocksFor(laidOut, metrics);
        if (!blocksPainted.image.isNull())
            painter.drawImage(QPointF(0, 0), blocksPainted.image);
        labels = &blocksPainted.labels;
    } else {
        fresh = AddBlocks(batch, layout, metrics, vector);
    }
    AddChangeMarks(batch, layout, changeMarks);
    AddHoverFrame(batch, layout);
    batch.Flush();

    painter.setPen(Qt::black); // the labels' text colour
    // On screen a label clears the box behind it, within the piece's outline; a vector copy
    // keeps the text alone, so that every shape in it is a piece, an outline line or a label.
    painter.setBackgroundMode(vector ? Qt::TransparentMode : Qt::OpaqueMode);
    for (const PendingLabel &label : *labels) {
        const Rect &r = label.piece;
        if (!vector)
            painter.setClipRect(QRect(r.left + 1, r.top + 1, r.Width() - 1, r.Height() - 1));
        painter.setBackground(label.background);
        DrawMapLabel(painter, *labelStyle, r, resources::ToQString(MapBlockLabel(label.block)), label.width);
    }
    painter.setClipping(false);
}

const MemoryMapView::PaintedBlocks &MemoryMapView::BlocksFor(const BlocksPaintKey &key, const QFontMetrics &metrics)
{
    if (painted_.key == key)
        return painted_;
    painted_.key = key;
    const QSize size(key.width, key.height);
    const int ratio = static_cast<int>(key.pixelRatio);
    if (size.isEmpty() || ratio < 1) {
        painted_.image = QImage();
        painted_.labels.clear();
        return painted_;
    }
    if (painted_.image.size() != size * ratio) {
        painted_.image = QImage(size * ratio, QImage::Format_ARGB32_Premultiplied);
        painted_.image.setDevicePixelRatio(ratio);
    }
    painted_.image.fill(Qt::transparent);
    QPainter onImage(&painted_.image);
    onImage.setRenderHint(QPainter::Antialiasing, false);
    SolidRectBatch batch(onImage, size);
    painted_.labels = AddBlocks(batch, lastLayout, metrics, false);
    batch.Flush();
    return painted_;
}

std::vector<MemoryMapView::PendingLabel> MemoryMapView::AddBlocks(SolidRectBatch &batch, const MapLayout &layout,
                                                                  const QFontMetrics &metrics, bool vector) const
{
    const MapPalette colors(palette());
    const int areaHeight = RowsHeight();
    // Without blocks (the window before a heap is made) there is nothing to measure for.
    std::optional<MapLabelWidths> labelWidths;
    if (!layout.blocks.empty())
        labelWidths.emplace(metrics);
    const int narrowestLabel = labelWidths ? labelWidths->Narrowest() : INT_MAX;
    // The padding of each allocated block shows once blocks are wide enough to tell it apart.
    const bool showPadding = zoom_ > 1;

    OutlinePen pen(batch);
    std::vector<PendingLabel> labels;
    for (std::size_t i = 0; i < layout.blocks.size(); ++i) {
        const QColor &color = colors[layout.blocks[i].color];
        std::optional<int> labelWidth; // measured once, and only for a piece that could hold it
        for (const MapPiece &piece : layout.PiecesOf(i)) {
            // A piece wholly outside the client area, outline included (it lies on right and
            // bottom), would draw nothing.
            const Rect &r = piece.rect;
            if (r.left >= width() || r.right < 0 || r.top >= areaHeight || r.bottom < 0)
                continue;
            const int pieceWidth = r.Width();
            // A piece one pixel wide with a left side is all outline: its fill would only
            // stand between outlines that merge. A vector copy keeps a shape for every piece.
            const bool allOutline = pieceWidth == 1 && (piece.kind == MapPieceKind::whole || piece.kind == MapPieceKind::first);
            if (vector || !allOutline)
                batch.Fill(piece.rect, color.rgb());
            if (showPadding)
                if (const Rect padding = PaddingOf(*this, i, piece); padding.Width() > 0)
                    batch.Fill(padding, MapPaddingColor(color).rgb());
            AddOutline(pen, piece);
            // No label is narrower than the narrowest digit: a piece no wider than that can
            // hold none, and its label is never measured. On a full map that is nearly every piece.
            if (pieceWidth <= narrowestLabel)
                continue;
            if (!labelWidth)
                labelWidth = labelWidths->Width(i);
            if (pieceWidth > *labelWidth)
                labels.push_back({piece.rect, i, *labelWidth, color});
        }
    }
    return labels;
}

// The hovered block drawn with a frame in the highlight colour: the block stands out whatever
// its width.
void MemoryMapView::AddHoverFrame(SolidRectBatch &batch, const MapLayout &layout) const
{
    if (!marked_)
        return;
    const QRgb color = palette().color(QPalette::Active, QPalette::Highlight).rgb();
    for (std::size_t i = 0; i < layout.blocks.size(); ++i) {
        if (blocks[i].block != marked_)
            continue;
        for (const MapPiece &piece : layout.PiecesOf(i))
            AddHoverMark(batch, piece, color);
        break;
    }
}
