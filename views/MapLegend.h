// A compact legend of the memory map's colours: a swatch and a word for allocated, free,
// selected (the allocated and the free shade side by side) and header and gap. The swatches
// are painted with the colours the map itself paints, from the map's palette, at each paint.
#pragma once

#include <QWidget>

class MemoryMapView;

class MapLegend : public QWidget {
    Q_OBJECT

public:
    MapLegend(const MemoryMapView &map, QWidget *parent = nullptr);
};
