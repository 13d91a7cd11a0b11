// The memory map written to a file as it is drawn, at its size and zoom: a PNG image, or an
// SVG drawing in which every fill, outline line and label is a shape of its own.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class MemoryMapView;
class QWidget;

enum class MapExportFormat { unknown, png, svg };

// By the file name's suffix, in any case.
MapExportFormat MapExportFormatOf(const QString &path);

// The map's pixels, without the scroll bar a zoomed map shows below them.
QImage MapImage(MemoryMapView &map);
QByteArray MapPng(MemoryMapView &map);
QByteArray MapSvg(MemoryMapView &map);

// Writes an exported file through the safe file writer and reports a failure in a message box
// with the system's reason, as a failed save of the log does; what was there stays then.
void WriteExportFile(const QString &path, const QByteArray &bytes, QWidget *dialogParent);

// File > Export Map: asks for a file (through the file-dialog seam), writes the map in the
// format its name asks for through the safe file writer, and reports a failure in a message
// box with the system's reason, as a failed save of the log does; nothing is written then.
void ExportMap(MemoryMapView &map, QWidget *dialogParent);
