// A widget drawn as an image at one device pixel per pixel, or as the bytes of an SVG drawing
// of the same painting recorded as vectors: the render's images of the whole window. The
// memory map alone is drawn as File > Export Map draws it (views/MapExport).
#pragma once

#include "app/CommandLine.h"
#include "app/RenderPointer.h"

#include <QByteArray>
#include <QImage>

class QWidget;

// The widget over a white background, and `over` drawn on it; null when it could not be drawn
// (an image too large to hold).
QImage WidgetImage(QWidget &widget, const ImageOverlay &over = {});
// The SVG file's bytes, or empty when the widget has no size.
QByteArray WidgetSvg(QWidget &widget, const ImageOverlay &over = {});

// The file name extension of the format, without the dot.
QString ImageExtension(ImageFormat format);
