// Text drawn from its kept shape is the text TextOut draws, pixel for pixel, in the fonts the
// lists use, with and without antialiasing, the first time and from the cache.
#include "views/Gdi.h"
#include "views/ShapedText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>

#include <functional>

namespace {

QImage Drawn(const QFont &font, const std::function<void(QPainter &)> &draw)
{
    QImage image(420, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(QColor(0, 128, 0));
    draw(painter);
    return image;
}

TEST(ShapedText, DrawsWhatTextOutDraws)
{
    const QStringList texts{"00007F0694642FB0 ", "16344 ", "Allocated", "000033fd ",
                            "12:59:15  Allocated 16384 @ 00007F0694636C58", "Ünïcödé … テキスト"};
    for (const bool antialiased : {false, true}) {
        for (QFont font : {QApplication::font(), QFontDatabase::systemFont(QFontDatabase::FixedFont)}) {
            font.setStyleStrategy(antialiased ? QFont::PreferAntialias : QFont::NoAntialias);
            ShapedTextCache cache;
            for (int pass = 0; pass < 2; ++pass) {
                for (const QString &text : texts) {
                    const QImage expected = Drawn(font, [&](QPainter &p) { TextOut(p, 3, 2, text); });
                    const QImage shaped = Drawn(font, [&](QPainter &p) { cache.Draw(p, 3, 2, text); });
                    EXPECT_EQ(shaped, expected) << text.toStdString() << (pass ? " from the cache" : " shaped")
                                                << (antialiased ? ", antialiased" : "");
                }
            }
        }
    }
}

TEST(ShapedText, AFontChangeShapesAgain)
{
    ShapedTextCache cache;
    QFont small = QApplication::font();
    small.setPixelSize(10);
    QFont large = small;
    large.setPixelSize(18);
    const QString text = QStringLiteral("Free");
    Drawn(small, [&](QPainter &p) { cache.Draw(p, 0, 0, text); });
    const QImage expected = Drawn(large, [&](QPainter &p) { TextOut(p, 0, 0, text); });
    EXPECT_EQ(Drawn(large, [&](QPainter &p) { cache.Draw(p, 0, 0, text); }), expected);
}

} // namespace
