// A compact legend of the memory map's colours and marks: a swatch and a word for allocated,
// free, selected (the allocated and the free shade side by side), header and gap, padding
// (shown when zoomed), the change mark and the hover mark of the block under the pointer. The swatches
// are painted with the colours the map itself paints, from the map's palette, at each paint.
#pragma once

#include <QWidget>

class MemoryMapView;

class MapLegend : public QWidget {
    Q_OBJECT

public:
    MapLegend(const MemoryMapView &map, QWidget *parent = nullptr);
};
