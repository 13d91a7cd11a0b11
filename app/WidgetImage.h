// A widget drawn into the bytes of an image file: PNG from an image at one device pixel per
// pixel, or SVG from the same painting recorded as vectors. The render's images of the whole
// window; the memory map alone is written as File > Export Map writes it (views/MapExport).
#pragma once

#include "app/CommandLine.h"

#include <QByteArray>

class QWidget;

// The file's bytes, or empty when the widget could not be drawn (an image too large to hold).
QByteArray WidgetImageBytes(QWidget &widget, ImageFormat format);

// The file name extension of the format, without the dot.
QString ImageExtension(ImageFormat format);
