// The memory map written to a file as it is drawn, at its size and zoom: a PNG image, or an
// SVG drawing in which every fill, outline line and label is a shape of its own.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

class MemoryMapView;
class QWidget;

enum class MapExportFormat { unknown, png, svg };

// By the file name's suffix, in any case.
MapExportFormat MapExportFormatOf(const QString &path);

// The map's pixels, without the scroll bar a zoomed map shows below them.
QImage MapImage(MemoryMapView &map);
QByteArray MapPng(MemoryMapView &map);
// The drawing is as many pixels wide and high as the map (no physical units a renderer would
// scale by its own resolution) and is titled with the program and the heap.
QByteArray MapSvg(MemoryMapView &map);

// Writes an exported file through the safe file writer and reports a failure in a message box
// with the system's reason, as a failed save of the log does; what was there stays then.
bool WriteExportFile(const QString &path, const QByteArray &bytes, QWidget *dialogParent);

// File > Export Map: asks for a file (through the file-dialog seam), writes the map in the
// format its name asks for through the safe file writer, and reports a failure in a message
// box with the system's reason, as a failed save of the log does; nothing is written then.
// Returns the path written, for the window to say where the map went; none when nothing was.
std::optional<QString> ExportMap(MemoryMapView &map, QWidget *dialogParent);
// What the log and the status bar say of a map written to this path.
QString MapExportedText(const QString &path);
