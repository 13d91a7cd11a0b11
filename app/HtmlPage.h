// The page that `--render --format html` writes: every step's drawing of the memory map with
// its line and figures, one step shown at a time, a slider and the arrow keys to move between
// them. One self-contained file: the style sheet and the small script are written here, and
// nothing is fetched from anywhere. Without scripts the page shows every step, one below the
// other.
#pragma once

#include "app/CompactSvg.h"
#include "views/MapCaption.h"

#include <QByteArray>
#include <QString>

#include <vector>

class MemoryMapView;

class HtmlPage {
public:
    explicit HtmlPage(QString title) : title_(std::move(title)) {}

    // The classes that the drawings of the page share.
    SvgClasses &Classes() { return classes_; }
    // A step: its <svg> element (of a CompactSvg with Classes()) and what it says below it.
    void AddStep(const QByteArray &svg, const MapCaption &caption);
    // A step of the map as it is drawn now, with the caption drawn below it too with `drawCaption`.
    void AddMap(MemoryMapView &map, const MapCaption &caption, bool drawCaption);
    int StepCount() const { return static_cast<int>(steps_.size()); }

    // The whole page, UTF-8.
    QByteArray Page() const;

private:
    QString title_;
    SvgClasses classes_;
    std::vector<QByteArray> steps_; // each step's section of the page
};
