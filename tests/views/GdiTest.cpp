/*
 * Paints on an 8 x 8 white image and reads pixels back to check the drawing helpers, then compares
 * the rectangle and colour conversions by value. In the drawing tests the QPainter lives in an
 * inner block, so painting has ended before the image is read. Rect excludes its right and bottom
 * edges while QRect's corners are inclusive, and the conversion checks turn on that difference.
 */
#include "views/Gdi.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPalette>

#include <climits>

namespace {

QImage Canvas()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

TEST(Gdi, FillCoversExactlyTheExclusiveRectangle)
{
    QImage image = Canvas();
    {
        QPainter painter(&image);
        FillSolidRect(painter, {1, 2, 4, 3}, Qt::red);
        // Left equals right, so no column qualifies; the pixel loop below expects column 5 to stay
        // white.
        FillSolidRect(painter, {5, 5, 5, 8}, Qt::blue); // empty
    }
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(image.pixelColor(x, y), (x >= 1 && x < 4 && y == 2) ? QColor(Qt::red) : QColor(Qt::white))
                << x << "," << y;
}

TEST(Gdi, LinesIncludeTheirStartAndNotTheirEndPixel)
{
    QImage image = Canvas();
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        LineCursor pen(painter);
        pen.MoveTo(1, 1);
        pen.LineTo(5, 1); // 1..4 on row 1
        // Starts at the corner (5, 1) that the line before left out, so joined lines leave no hole
        // there.
        pen.LineTo(5, 4); // 1..3 on column 5
        pen.MoveTo(7, 7);
        pen.LineTo(7, 7); // nothing
    }
    auto black = [&](int x, int y) { return image.pixelColor(x, y) == QColor(Qt::black); };
    for (int x = 1; x <= 4; ++x)
        EXPECT_TRUE(black(x, 1)) << x;
    EXPECT_TRUE(black(5, 1));
    EXPECT_TRUE(black(5, 3));
    EXPECT_FALSE(black(5, 4));
    EXPECT_FALSE(black(0, 1));
    EXPECT_FALSE(black(7, 7));
}

TEST(Gdi, OnePixelLineIsDrawnAlsoWithAnOpaqueBackground)
{
    QImage image = Canvas();
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        painter.setBackgroundMode(Qt::OpaqueMode);
        LineCursor pen(painter);
        pen.MoveTo(2, 2);
        pen.LineTo(3, 2);
    }
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(3, 2), QColor(Qt::white));
}

TEST(Gdi, RectangleConversionsSaturateInsteadOfOverflowing)
{
    // The inclusive bottom would be INT32_MIN - 1, which does not fit; the result has to stay at
    // INT32_MIN.
    const Rect far{0, INT32_MAX, 10, INT32_MIN};
    const QRect q = ToQRect(far);
    EXPECT_EQ(q.top(), INT32_MAX);
    EXPECT_EQ(q.bottom(), INT32_MIN);
    // The other direction adds one: an inclusive right of INT32_MAX has no exclusive counterpart,
    // so it stays INT32_MAX.
    EXPECT_EQ(FromQRect(QRect(QPoint(0, 0), QPoint(INT32_MAX, 3))).right, INT32_MAX);
    // This QRect is given by position and size: 1 + 3 = 4 on the right, 2 + 4 = 6 at the bottom.
    EXPECT_EQ(FromQRect(QRect(1, 2, 3, 4)), (Rect{1, 2, 4, 6}));
    EXPECT_EQ(ToQRect({1, 2, 4, 6}), QRect(1, 2, 3, 4));
}

TEST(Gdi, SystemColoursComeFromThePalette)
{
    QPalette palette;
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::Button, QColor(4, 5, 6));
    EXPECT_EQ(GetSysColor(kColorHighlight, palette), QColor(1, 2, 3));
    EXPECT_EQ(GetSysColor(kColorBtnFace, palette), QColor(4, 5, 6));
    // Red is the lowest byte and green the next: 0xC0 is red 192, 0x8000 is green 0x80 = 128.
    EXPECT_EQ(FromColorRef(0xC0), QColor(192, 0, 0));
    EXPECT_EQ(FromColorRef(0x8000), QColor(0, 128, 0));
}

} // namespace
