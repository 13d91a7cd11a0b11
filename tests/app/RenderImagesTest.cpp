// The render's PNG bytes decode to exactly the pixels they were made from: a map's few colours
// as a palette image, and an image of more colours than a palette holds as it is.
#include "app/RenderImages.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

QImage Decoded(const QByteArray &png)
{
    QImage image = QImage::fromData(png, "PNG");
    return image.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(RenderImages, PalettePngKeepsEveryPixel)
{
    // A few colours, with a text's antialiased edges among them, and an odd width.
    QImage few(803, 67, QImage::Format_RGB32);
    few.fill(QColor(0, 128, 0));
    {
        QPainter painter(&few);
        painter.fillRect(10, 10, 300, 40, QColor(192, 192, 192));
        painter.setPen(Qt::black);
        painter.drawText(few.rect(), Qt::AlignCenter, QStringLiteral("0 1 2 3 16384"));
    }
    // Every colour a different one: no palette can hold them.
    QImage many(300, 300, QImage::Format_RGB32);
    for (int y = 0; y < many.height(); ++y)
        for (int x = 0; x < many.width(); ++x)
            many.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));

    for (const QImage &image : {few, many}) {
        const QByteArray png = PalettePng(image);
        ASSERT_FALSE(png.isEmpty());
        EXPECT_EQ(Decoded(png), image);
    }
    EXPECT_EQ(QImage::fromData(PalettePng(few), "PNG").format(), QImage::Format_Indexed8) << "the few colours as a palette";
}
