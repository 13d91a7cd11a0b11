/*
 * Builds the legend from one fixed table of entries, used both for the widget and for any other
 * painter that asks for the same swatches. The MapLegend constructor walks LegendEntries and adds
 * a swatch and a label for each. A swatch takes its size from LegendSwatchSize once, when it is
 * made, and paints itself through PaintLegendSwatch. Colours are looked up in the map's palette at
 * each paint, so nothing here has to be refreshed when the palette changes.
 */
#include "views/MapLegend.h"

#include "resources/Text.h"
#include "views/ChangeMarks.h"
#include "views/MemoryMapView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <vector>

namespace {

using resources::LoadText;
using resources::StringId;

// A square in one or two of the map's colours, outlined in black as the map outlines blocks,
// with a mark drawn as the map draws it: the lighter padding shade on its right half, the
// change ring inside the outline, or the hover frame on it.
class Swatch : public QWidget {
public:
    Swatch(const MemoryMapView &map, const LegendEntry &entry, QWidget *parent) : QWidget(parent), map_(map), entry_(entry)
    {
        setFixedSize(LegendSwatchSize(entry_, fontMetrics().height()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        PaintLegendSwatch(painter, rect(), map_, entry_);
    }

private:
    // Both are references, so the map must outlive the swatch; the entry does, since it comes from
    // the static table in LegendEntries.
    const MemoryMapView &map_;
    const LegendEntry &entry_;
};

} // namespace

std::span<const LegendEntry> LegendEntries()
{
    // Static because the returned span and the swatches' references point into it; a local array
    // would leave them dangling.
    static const LegendEntry entries[] = {
        {StringId::Allocated, {MapColor::allocatedBlock}},
        {StringId::Free, {MapColor::freeBlock}},
        {StringId::LegendSelected, {MapColor::allocatedSelected, MapColor::freeSelected}},
        {StringId::LegendHeader, {MapColor::heapArea}},
        {StringId::LegendPadding, {MapColor::allocatedBlock}, SwatchMark::padding, StringId::LegendPaddingTip},
        {StringId::LegendChanged, {MapColor::allocatedBlock}, SwatchMark::changed, StringId::LegendChangedTip},
        {StringId::LegendPointer, {MapColor::allocatedBlock}, SwatchMark::pointer, StringId::LegendPointerTip},
    };
    return entries;
}

QSize LegendSwatchSize(const LegendEntry &entry, int textHeight)
{
    const int side = textHeight - 2;
    return QSize(side * static_cast<int>(entry.colors.size()), side);
}

void PaintLegendSwatch(QPainter &painter, const QRect &area, const MemoryMapView &map, const LegendEntry &entry)
{
    painter.save();
    painter.translate(area.topLeft());
    const QRect rect(QPoint(0, 0), area.size());
    // The entry needs at least one colour, for this division and for back() below. With two
    // colours and a text height of 16, the area is 28 by 14 and each part is 14 wide.
    const int part = rect.width() / static_cast<int>(entry.colors.size());
    for (std::size_t i = 0; i < entry.colors.size(); ++i)
        painter.fillRect(QRect(static_cast<int>(i) * part, 0, part, rect.height()), MapQColor(entry.colors[i], map.palette()));
    const QColor last = MapQColor(entry.colors.back(), map.palette());
    // The right half takes the odd pixel: a width of 15 splits into 7 and 8, leaving no uncovered
    // column.
    if (entry.mark == SwatchMark::padding)
        painter.fillRect(QRect(rect.width() / 2, 0, rect.width() - rect.width() / 2, rect.height()), MapPaddingColor(last));
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right and bottom sides one pixel beyond the rectangle, so it is
    // shrunk by one to stay inside the area.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    // Fills the whole square, then refills all but a two-pixel border with the block's colour. In
    // a 14-pixel swatch the change ring is 10 across with 6 of block colour inside it, clear of
    // the outline; the pointer's frame starts at the edge and covers the outline, so it must come
    // after drawRect.
    const auto ring = [&](const QRect &outer, const QColor &color) {
        painter.fillRect(outer, color);
        painter.fillRect(outer.adjusted(2, 2, -2, -2), last);
    };
    if (entry.mark == SwatchMark::changed)
        ring(rect.adjusted(2, 2, -2, -2), ChangeMarkColor());
    else if (entry.mark == SwatchMark::pointer)
        ring(rect, map.palette().color(QPalette::Active, QPalette::Highlight));
    painter.restore();
}

MapLegend::MapLegend(const MemoryMapView &map, QWidget *parent) : QWidget(parent)
{
    setAccessibleName(LoadText(StringId::LegendName));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(4);
    for (const LegendEntry &entry : LegendEntries()) {
        auto *swatch = new Swatch(map, entry, this);
        auto *label = new QLabel(LoadText(entry.text), this);
        swatch->setAccessibleName(label->text());
        if (entry.tip != StringId::None) {
            swatch->setToolTip(LoadText(entry.tip));
            label->setToolTip(swatch->toolTip());
        }
        layout->addWidget(swatch);
        layout->addWidget(label);
        layout->addSpacing(8);
    }
    // The stretch takes the spare width, keeping the entries together at the left.
    layout->addStretch(1);
}
