/*
 * Renders a timeline through its own PaintChart, into an image or an SVG generator, and its steps
 * into comma-separated text, all as byte arrays in memory. The two export functions ask for a path
 * first and build the bytes only once one is chosen, then pass both to WriteExportFile. The SVG
 * text has its size rewritten before it is returned.
 */
#include "views/TimelineExport.h"

#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "resources/Text.h"
#include "views/MapExport.h"
#include "views/TimelineView.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

#include <optional>

QImage TimelineImage(const TimelineView &timeline)
{
    QImage image(timeline.size(), QImage::Format_RGB32);
    // One image pixel for each logical unit of the view, whatever the scale of the screen it is
    // shown on.
    image.setDevicePixelRatio(1);
    QPainter painter(&image);
    timeline.PaintChart(painter, timeline.rect());
    return image;
}

QByteArray TimelinePng(const TimelineView &timeline)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    TimelineImage(timeline).save(&buffer, "PNG");
    return bytes;
}

namespace {

// QSvgGenerator gives a drawing's size in millimetres at its resolution, which each reader turns
// back into pixels at a resolution of its own (90 or 96 dots an inch): the chart would open
// larger than the view it was drawn from. In plain user units every reader takes it at the
// view's size in pixels.
QByteArray WithPixelSize(QByteArray svg, QSize size)
{
    // Each search runs only if the one before it succeeded, so text without the expected
    // attributes comes back unchanged. The 8 skips height=" to reach its closing quote; everything
    // from the tag's start through that quote is replaced.
    const qsizetype start = svg.indexOf("<svg width=\"");
    const qsizetype height = start < 0 ? -1 : svg.indexOf("height=\"", start);
    const qsizetype end = height < 0 ? -1 : svg.indexOf('"', height + 8);
    if (end >= 0)
        svg.replace(start, end + 1 - start, QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(size.width()).arg(size.height()).toLatin1());
    return svg;
}

} // namespace

QByteArray TimelineSvg(const TimelineView &timeline)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(timeline.size());
    generator.setViewBox(timeline.rect());
    generator.setTitle(timeline.accessibleName());
    {
        // The block ends the painter before the bytes are read: the generator writes its document
        // to the buffer when painting ends.
        QPainter painter(&generator);
        timeline.PaintChart(painter, timeline.rect());
    }
    return WithPixelSize(bytes, timeline.size());
}

void ExportTimeline(const TimelineView &timeline, QWidget *dialogParent)
{
    using resources::StringId;
    const std::optional<QString> path = ChooseFile(
        dialogParent, {true, resources::LoadText(StringId::TimelineExportTitle),
                       resources::LoadText(StringId::ExportFilter), QStringLiteral("png")});
    if (!path)
        return;
    const MapExportFormat format = MapExportFormatOf(*path);
    // The type is checked before anything is drawn, so an unknown one costs only the message.
    if (format == MapExportFormat::unknown) {
        ShowErrorMessage(dialogParent, resources::FormatResource(StringId::TimelineExportUnknownType, *path));
        return;
    }
    WriteExportFile(*path, format == MapExportFormat::png ? TimelinePng(timeline) : TimelineSvg(timeline), dialogParent);
}

QByteArray TimelineCsv(const TimelineView &timeline, const FiguresRowOf &rowOf)
{
    std::string csv = FiguresCsvHeader();
    // rowOf is called once for each step, in ascending order.
    for (std::int64_t step = 0; step < timeline.StepCount(); ++step)
        csv += FiguresCsvRow(rowOf(step));
    return QByteArray::fromStdString(csv);
}

void ExportTimelineFigures(const TimelineView &timeline, const FiguresRowOf &rowOf, QWidget *dialogParent)
{
    using resources::StringId;
    const std::optional<QString> path = ChooseFile(
        dialogParent, {true, resources::LoadText(StringId::FiguresExportTitle), resources::LoadText(StringId::FiguresFileFilter),
                       QStringLiteral("csv")});
    if (path)
        WriteExportFile(*path, TimelineCsv(timeline, rowOf), dialogParent);
}
