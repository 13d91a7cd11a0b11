#include "views/MapExport.h"

#include "platform/FileBytes.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/SystemError.h"
#include "resources/Text.h"
#include "views/MemoryMapView.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QSvgGenerator>

#include <optional>

MapExportFormat MapExportFormatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return MapExportFormat::png;
    if (suffix == QLatin1String("svg"))
        return MapExportFormat::svg;
    return MapExportFormat::unknown;
}

namespace {

// The area the map draws in: all of it at zoom 1, the rows above the scroll bar when zoomed.
QSize DrawnSize(const MemoryMapView &map) { return QSize(map.width(), map.RowsHeight()); }

// The map on any painter, over the background its own erase leaves.
void Paint(MemoryMapView &map, QPainter &painter, bool vector)
{
    painter.fillRect(QRect(QPoint(0, 0), DrawnSize(map)), map.palette().color(map.backgroundRole()));
    map.PaintMap(painter, vector);
}

} // namespace

QImage MapImage(MemoryMapView &map)
{
    QImage image(DrawnSize(map), QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    QPainter painter(&image);
    Paint(map, painter, false);
    return image;
}

QByteArray MapPng(MemoryMapView &map)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    MapImage(map).save(&buffer, "PNG");
    return bytes;
}

QByteArray MapSvg(MemoryMapView &map)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(DrawnSize(map));
    generator.setViewBox(QRect(QPoint(0, 0), DrawnSize(map)));
    {
        QPainter painter(&generator);
        Paint(map, painter, true);
    }
    return bytes;
}

void ExportMap(MemoryMapView &map, QWidget *dialogParent)
{
    const std::optional<QString> path =
        platform::ChooseFile(dialogParent, {true, resources::LoadText(resources::StringId::ExportTitle),
                                            resources::LoadText(resources::StringId::ExportFilter),
                                            QStringLiteral("png")});
    if (!path)
        return;
    const MapExportFormat format = MapExportFormatOf(*path);
    if (format == MapExportFormat::unknown) {
        platform::ShowErrorMessage(dialogParent, resources::LoadText(resources::StringId::ExportUnknownType).arg(*path));
        return;
    }
    const QByteArray bytes = format == MapExportFormat::png ? MapPng(map) : MapSvg(map);
    if (const int error = platform::WriteFileBytes(*path, bytes); error != 0) {
        platform::ShowErrorMessage(
            dialogParent, resources::FormatResource(resources::StringId::FileOpenFailedBox, *path,
                                                   platform::SystemErrorText(static_cast<std::uint32_t>(error))));
    }
}
