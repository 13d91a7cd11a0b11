// A compact legend of the memory map's colours and marks: a swatch and a word for allocated,
// free, selected (the allocated and the free shade side by side), header and gap, padding
// (shown when zoomed), the change mark and the hover mark of the block under the pointer. The swatches
// are painted with the colours the map itself paints, from the map's palette, at each paint.
#pragma once

#include "resources/StringId.h"
#include "views/MemoryMapLayout.h"

#include <QWidget>

#include <span>
#include <vector>

class MemoryMapView;
class QPainter;

// What a swatch shows over its colours: nothing, or one of the map's marks.
enum class SwatchMark { none, padding, changed, pointer };

struct LegendEntry {
    resources::StringId text;
    std::vector<MapColor> colors;
    SwatchMark mark = SwatchMark::none;
    resources::StringId tip = resources::StringId::None;
};

// The legend's entries in the order it shows them; the caption under an exported map shows the
// same ones.
std::span<const LegendEntry> LegendEntries();

// A swatch is one square of the text's height for each of its colours.
QSize LegendSwatchSize(const LegendEntry &entry, int textHeight);
// Paints the entry's swatch into `area` (of LegendSwatchSize) with the map's colours.
void PaintLegendSwatch(QPainter &painter, const QRect &area, const MemoryMapView &map, const LegendEntry &entry);

class MapLegend : public QWidget {
    Q_OBJECT

public:
    MapLegend(const MemoryMapView &map, QWidget *parent = nullptr);
};
