#include "views/MapLegend.h"

#include "resources/Text.h"
#include "views/MemoryMapView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <vector>

namespace {

// A square in one or two of the map's colours, outlined in black as the map outlines blocks.
class Swatch : public QWidget {
public:
    Swatch(const MemoryMapView &map, std::vector<MapColor> colors, QWidget *parent)
        : QWidget(parent), map_(map), colors_(std::move(colors))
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
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    const MemoryMapView &map_;
    std::vector<MapColor> colors_;
};

} // namespace

MapLegend::MapLegend(const MemoryMapView &map, QWidget *parent) : QWidget(parent)
{
    setAccessibleName(resources::LoadText(resources::StringId::LegendName));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(4);
    struct Entry {
        resources::StringId text;
        std::vector<MapColor> colors;
    };
    const Entry entries[] = {
        {resources::StringId::Allocated, {MapColor::allocatedBlock}},
        {resources::StringId::Free, {MapColor::freeBlock}},
        {resources::StringId::LegendSelected, {MapColor::allocatedSelected, MapColor::freeSelected}},
        {resources::StringId::LegendHeader, {MapColor::heapArea}},
    };
    for (const Entry &entry : entries) {
        auto *swatch = new Swatch(map, entry.colors, this);
        auto *label = new QLabel(resources::LoadText(entry.text), this);
        swatch->setAccessibleName(label->text());
        layout->addWidget(swatch);
        layout->addWidget(label);
        layout->addSpacing(8);
    }
    layout->addStretch(1);
}
