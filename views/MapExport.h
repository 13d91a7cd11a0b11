// The memory map written to a file as it is drawn, at its size and zoom: a PNG image, or an
// SVG drawing in which every fill, outline line and label is a shape of its own.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

class MemoryMapView;
class QPainter;
class QWidget;
struct MapCaption;

enum class MapExportFormat { unknown, png, svg };

// By the file name's suffix, in any case.
MapExportFormat MapExportFormatOf(const QString &path);

// The size of the map's drawing: its rows (all of them at zoom 1, those above the scroll bar when
// zoomed), and the caption's band below them.
QSize MapDrawnSize(const MemoryMapView &map, const MapCaption *caption);
// The map on any painter (`vector`: a shape for every piece, for a drawing), over the background
// its own erase leaves, with the caption below it.
void PaintMapDrawing(MemoryMapView &map, QPainter &painter, bool vector, const MapCaption *caption);

// The map's pixels, without the scroll bar a zoomed map shows below them; with a caption, the
// legend and the caption (views/MapCaption) below the map, the image that much higher.
QImage MapImage(MemoryMapView &map, const MapCaption *caption = nullptr);
QByteArray MapPng(MemoryMapView &map, const MapCaption *caption = nullptr);
// The drawing is as many pixels wide and high as the map (no physical units a renderer would
// scale by its own resolution), with its caption, and is titled with the program and the heap.
QByteArray MapSvg(MemoryMapView &map, const MapCaption *caption = nullptr);

// Writes an exported file through the safe file writer and reports a failure in a message box
// with the system's reason, as a failed save of the log does; what was there stays then.
bool WriteExportFile(const QString &path, const QByteArray &bytes, QWidget *dialogParent);

// File > Export Map: asks for a file (through the file-dialog seam), writes the map in the
// format its name asks for through the safe file writer, and reports a failure in a message
// box with the system's reason, as a failed save of the log does; nothing is written then.
// The dialog's check box, shown as `withCaption` holds it and left there as the user leaves
// it, adds the legend and `caption` below the map.
// Returns the path written, for the window to say where the map went; none when nothing was.
std::optional<QString> ExportMap(MemoryMapView &map, QWidget *dialogParent, const MapCaption &caption, bool &withCaption);
// What the log and the status bar say of a map written to this path.
QString MapExportedText(const QString &path);
