// What --zoom and --pointer add to the images of --render: the memory map zoomed, and the
// pointer resting on it as a person's mouse would, with what is under it marked in the map and
// the list and the map's own tooltip for it drawn over an image of the whole window.
#pragma once

#include <QPoint>

#include <functional>
#include <optional>

class MemoryMapView;
class QPainter;
class QWidget;

// Draws over an image of the window: what the window's own painting leaves out.
using ImageOverlay = std::function<void(QPainter &painter)>;

// Zooms the map `zoom` times (from the start of the heap, or around the pointer) and rests the
// pointer there. Returns what draws the tooltip the map shows there over an image of `window`
// at the pointer, as the tooltip stands beside it; empty when nothing shows one.
ImageOverlay PoseMap(QWidget &window, MemoryMapView &map, int zoom, std::optional<QPoint> pointer);
