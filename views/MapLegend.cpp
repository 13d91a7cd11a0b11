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

// What a swatch shows over its colours: nothing, or one of the map's marks.
enum class SwatchMark { none, padding, changed, pointer };

// A square in one or two of the map's colours, outlined in black as the map outlines blocks,
// with a mark drawn as the map draws it: the lighter padding shade on its right half, the
// change ring inside the outline, or the hover frame on it.
class Swatch : public QWidget {
public:
    Swatch(const MemoryMapView &map, std::vector<MapColor> colors, SwatchMark mark, QWidget *parent)
        : QWidget(parent), map_(map), colors_(std::move(colors)), mark_(mark)
    {
        const int side = fontMetrics().height() - 2;
        setFixedSize(side * static_cast<int>(colors_.size()), side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int part = width() / static_cast<int>(colors_.size());
        for (std::size_t i = 0; i < colors_.size(); ++i)
            painter.fillRect(QRect(static_cast<int>(i) * part, 0, part, height()), MapQColor(colors_[i], map_.palette()));
        if (mark_ == SwatchMark::padding)
            painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()),
                             MapPaddingColor(MapQColor(colors_.back(), map_.palette())));
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        const auto ring = [&](const QRect &outer, const QColor &color) {
            painter.fillRect(outer, color);
            painter.fillRect(outer.adjusted(2, 2, -2, -2), MapQColor(colors_.back(), map_.palette()));
        };
        if (mark_ == SwatchMark::changed)
            ring(rect().adjusted(2, 2, -2, -2), ChangeMarkColor());
        else if (mark_ == SwatchMark::pointer)
            ring(rect(), map_.palette().color(QPalette::Active, QPalette::Highlight));
    }

private:
    const MemoryMapView &map_;
    std::vector<MapColor> colors_;
    SwatchMark mark_;
};

} // namespace

MapLegend::MapLegend(const MemoryMapView &map, QWidget *parent) : QWidget(parent)
{
    setAccessibleName(LoadText(StringId::LegendName));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(4);
    struct Entry {
        StringId text;
        std::vector<MapColor> colors;
        SwatchMark mark = SwatchMark::none;
        StringId tip = StringId::None;
    };
    const Entry entries[] = {
        {StringId::Allocated, {MapColor::allocatedBlock}},
        {StringId::Free, {MapColor::freeBlock}},
        {StringId::LegendSelected, {MapColor::allocatedSelected, MapColor::freeSelected}},
        {StringId::LegendHeader, {MapColor::heapArea}},
        {StringId::LegendPadding, {MapColor::allocatedBlock}, SwatchMark::padding, StringId::LegendPaddingTip},
        {StringId::LegendChanged, {MapColor::allocatedBlock}, SwatchMark::changed, StringId::LegendChangedTip},
        {StringId::LegendPointer, {MapColor::allocatedBlock}, SwatchMark::pointer, StringId::LegendPointerTip},
    };
    for (const Entry &entry : entries) {
        auto *swatch = new Swatch(map, entry.colors, entry.mark, this);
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
    layout->addStretch(1);
}
