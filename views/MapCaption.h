// The legend and a caption under an exported map, for a picture that explains itself on a
// slide: the legend's swatches and words, then the step of the heap's history the map shows with
// the line that made it, then the four figures as the status bar shows them. The band is as wide
// as the map; its words wrap onto more rows where the map is narrow.
#pragma once

#include "heap/HeapFigures.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class MemoryMapView;
class QPainter;

struct MapCaption {
    std::uint64_t step = 0;             // steps of the history done, counting those it let go
    QString line;                       // the script line just played, or the step's name
    std::optional<HeapFigures> figures; // none without a heap
};

// The step with its line ("Step 3: alloc 100", "Step 0" without one), then the four figures
// (none without a heap).
QString MapCaptionStepText(const MapCaption &caption);
QStringList MapCaptionFigureTexts(const MapCaption &caption);

// The height of the band under a map of the map's width, in its font.
int MapCaptionHeight(const MemoryMapView &map, const MapCaption &caption);
// Paints the band with its top-left corner at (0, top), over the map's own background.
void PaintMapCaption(QPainter &painter, int top, const MemoryMapView &map, const MapCaption &caption);
