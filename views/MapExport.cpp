#include "views/MapExport.h"

#include "platform/FileBytes.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "platform/SystemError.h"
#include "resources/Text.h"
#include "views/MapCaption.h"
#include "views/MemoryMapView.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>


MapExportFormat MapExportFormatOf(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return MapExportFormat::png;
    if (suffix == QLatin1String("svg"))
        return MapExportFormat::svg;
    return MapExportFormat::unknown;
}

// The area the map draws in: all of it at zoom 1, the rows above the scroll bar when zoomed;
// and the caption's band below them.
QSize MapDrawnSize(const MemoryMapView &map, const MapCaption *caption)
{
    return QSize(map.width(), map.RowsHeight() + (caption ? MapCaptionHeight(map, *caption) : 0));
}

void PaintMapDrawing(MemoryMapView &map, QPainter &painter, bool vector, const MapCaption *caption)
{
    painter.fillRect(QRect(QPoint(0, 0), QSize(map.width(), map.RowsHeight())), map.palette().color(map.backgroundRole()));
    if (!caption) {
        map.PaintMap(painter, vector);
        return;
    }
    // The map leaves its own font, pen and clip behind.
    painter.save();
    map.PaintMap(painter, vector);
    painter.restore();
    PaintMapCaption(painter, map.RowsHeight(), map, *caption);
}

namespace {

// The drawing's title: the program and the heap the map shows, by its size; the same script
// gives the same drawing, wherever its heap happened to lie.
QString SvgTitle(const MemoryMapView &map)
{
    using resources::LoadText;
    using resources::StringId;
    return map.base ? LoadText(StringId::ExportSvgTitle).arg(map.scaleBytes) : LoadText(StringId::ExportSvgTitleNoHeap);
}

// The generator states the size in millimetres at its resolution; renderers turn millimetres
// into pixels at resolutions of their own (72, 90, 96 dpi), so the drawing would come out
// larger or smaller than the map. The size is given in pixels instead.
QByteArray WithSizeInPixels(QByteArray svg, QSize size)
{
    static const QRegularExpression millimetres(QStringLiteral("<svg([^>]*?)\\swidth=\"[^\"]*mm\"\\s+height=\"[^\"]*mm\""));
    const QString text = QString::fromUtf8(svg);
    const QRegularExpressionMatch match = millimetres.match(text);
    if (!match.hasMatch())
        return svg;
    QString fixed = text;
    fixed.replace(match.capturedStart(), match.capturedLength(),
                  QStringLiteral("<svg%1 width=\"%2\" height=\"%3\"").arg(match.captured(1)).arg(size.width()).arg(size.height()));
    return fixed.toUtf8();
}

} // namespace

QString MapExportedText(const QString &path) { return resources::LoadText(resources::StringId::ExportWritten).arg(path); }

QImage MapImage(MemoryMapView &map, const MapCaption *caption)
{
    QImage image(MapDrawnSize(map, caption), QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    QPainter painter(&image);
    PaintMapDrawing(map, painter, false, caption);
    return image;
}

QByteArray MapPng(MemoryMapView &map, const MapCaption *caption)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    MapImage(map, caption).save(&buffer, "PNG");
    return bytes;
}

QByteArray MapSvg(MemoryMapView &map, const MapCaption *caption)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    const QSize size = MapDrawnSize(map, caption);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(SvgTitle(map));
    {
        QPainter painter(&generator);
        PaintMapDrawing(map, painter, true, caption);
    }
    return WithSizeInPixels(bytes, size);
}

std::optional<QString> ExportMap(MemoryMapView &map, QWidget *dialogParent, const MapCaption &caption, bool &withCaption)
{
    FileDialogRequest request{true, resources::LoadText(resources::StringId::ExportTitle),
                              resources::LoadText(resources::StringId::ExportFilter), QStringLiteral("png")};
    request.checkBox = resources::LoadText(resources::StringId::ExportCaptionBox);
    request.checked = &withCaption;
    const std::optional<QString> path = ChooseFile(dialogParent, request);
    if (!path)
        return std::nullopt;
    const MapExportFormat format = MapExportFormatOf(*path);
    if (format == MapExportFormat::unknown) {
        ShowErrorMessage(dialogParent, resources::LoadText(resources::StringId::ExportUnknownType).arg(*path));
        return std::nullopt;
    }
    const MapCaption *shown = withCaption ? &caption : nullptr;
    if (!WriteExportFile(*path, format == MapExportFormat::png ? MapPng(map, shown) : MapSvg(map, shown), dialogParent))
        return std::nullopt;
    return path;
}

bool WriteExportFile(const QString &path, const QByteArray &bytes, QWidget *dialogParent)
{
    if (const int error = platform::WriteFileBytes(path, bytes); error != 0) {
        ShowErrorMessage(
            dialogParent, resources::FormatResource(resources::StringId::FileOpenFailedBox, path,
                                                   platform::SystemErrorText(static_cast<std::uint32_t>(error))));
        return false;
    }
    return true;
}
