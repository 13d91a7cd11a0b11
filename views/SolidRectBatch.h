// Solid rectangles gathered and drawn together in their order. The map is made of nothing but
// solid fills and one-pixel black outline lines, tens of thousands of them on a full heap;
// a QPainter call for each would cost most of the paint. A batch of many is set as pixels in
// one image, which is then drawn once over the area it touched; a batch of few goes to the
// painter directly. Either way every pixel ends as the last rectangle over it left it, as
// drawing them one by one would.
#pragma once

#include "views/Rect.h"

#include <QImage>
#include <QRgb>

#include <vector>

class QPainter;

class SolidRectBatch {
public:
    // Draws with the painter over a device of this logical size. A vector batch always goes
    // to the painter, so that a vector device (an SVG file) receives shapes, not an image.
    enum class Output { pixels, vector };
    SolidRectBatch(QPainter &painter, QSize logicalSize, Output output = Output::pixels);

    // Fills left..right-1 × top..bottom-1 (an empty or inverted rectangle fills nothing);
    // drawn at the next Flush.
    void Fill(const Rect &rect, QRgb color);
    // Draws every rectangle gathered since the last Flush, then forgets them.
    void Flush();

private:
    struct Solid {
        Rect rect; // logical, clipped to the device, not empty
        QRgb color;
    };
    void FlushThroughImage();

    QPainter &painter_;
    int width_;
    int height_;
    // The device pixels per logical pixel when it is a whole number; 0 otherwise, when pixels
    // cannot be set for a logical rectangle exactly as the painter would fill it.
    int ratio_ = 0;
    QImage image_; // made on first use; fully transparent between flushes
    std::vector<Solid> pending_;
};
