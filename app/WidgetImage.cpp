/*
 * Renders a widget at its current size, to a raster image or to SVG bytes, and then lets the
 * optional overlay paint on top. Both ways give an empty result when the size is empty or over the
 * pixel limit.
 */
#include "app/WidgetImage.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <QWidget>

namespace {

// As a capture: beyond this many pixels the image is refused rather than allocated.
constexpr qint64 kMaxPixels = qint64{1} << 28;

// The product is taken in 64 bits, as that of two int sides can overflow. 16384 by 16384 is
// exactly the limit and passes.
bool Drawable(const QSize &size) { return !size.isEmpty() && qint64{size.width()} * size.height() <= kMaxPixels; }

} // namespace

QImage WidgetImage(QWidget &widget, const ImageOverlay &over)
{
    const QSize size = widget.size();
    if (!Drawable(size))
        return {};
    QImage image(size, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(1);
    image.fill(Qt::white);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    if (over) {
        QPainter painter(&image);
        over(painter);
    }
    return image;
}

QByteArray WidgetSvg(QWidget &widget, const ImageOverlay &over)
{
    const QSize size = widget.size();
    if (!Drawable(size))
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(widget.accessibleName().isEmpty() ? widget.windowTitle() : widget.accessibleName());
    QPainter painter(&svg);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    if (over)
        over(painter);
    // The generator completes the document when painting ends, so `bytes` is whole only after
    // this.
    painter.end();
    return bytes;
}

QString ImageExtension(ImageFormat format) { return format == ImageFormat::svg ? QStringLiteral("svg") : QStringLiteral("png"); }
