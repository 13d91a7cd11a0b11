// The page's compact drawings paint what the painter painted: rectangles merged into the paths
// of their colour only where nothing drawn in between lies under them, so that the drawing
// renders to the pixels of an image painted with the same calls.
#include "app/CompactSvg.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QSvgRenderer>

#include <functional>

namespace {

using Scene = std::function<void(QPainter &)>;

// An outline as the map draws one: top, right, bottom and left, each a rectangle one pixel thin.
void Outline(QPainter &painter, int x, int y, int w, int h)
{
    painter.fillRect(x, y, w, 1, Qt::black);
    painter.fillRect(x + w, y, 1, h, Qt::black);
    painter.fillRect(x + 1, y + h, w, 1, Qt::black);
    painter.fillRect(x, y + 1, 1, h, Qt::black);
}

struct SceneCase {
    const char *name;
    Scene paint;
};

void PrintTo(const SceneCase &row, std::ostream *out) { *out << row.name; }

const QColor kGreen(0x80, 0xff, 0x80);
const QColor kPink(0xff, 0xc0, 0xc0);

// Scenes of fills: a block's outline becomes a closed box drawn with the mitred corners of
// SVG's default join, which browsers draw and Qt's own SVG renderer leaves a quarter short, so
// the outlines are checked by their shape (below) rather than by pixels here.
const SceneCase kScenes[] = {
    // Blocks in a row over the heap's colour: the fills share one path.
    {"BlocksInARow",
     [](QPainter &p) {
         p.fillRect(0, 0, 120, 40, kGreen);
         for (int x = 2; x < 110; x += 12)
             p.fillRect(x + 1, 2, 10, 10, kPink);
     }},
    // A pink bar over a black bar over an earlier pink bar of the same thickness: the last one
    // stays on top, though it could share the first one's path.
    {"LaterShapesStayOnTop",
     [](QPainter &p) {
         p.fillRect(0, 0, 60, 60, Qt::white);
         p.fillRect(5, 5, 30, 10, kPink);
         p.fillRect(0, 12, 60, 8, Qt::black);
         p.fillRect(12, 16, 25, 10, kPink);
         p.fillRect(40, 40, 3, 1, Qt::black); // thin, but no outline
     }},
    // Moved by the painter.
    {"Translated",
     [](QPainter &p) {
         p.fillRect(0, 0, 50, 50, Qt::white);
         p.translate(5, 7);
         p.fillRect(0, 0, 20, 9, kPink);
         p.fillRect(3, 30, 1, 9, Qt::black);
     }},
};

class CompactSvgTest : public ::testing::TestWithParam<SceneCase> {};

QImage Painted(QSize size, const Scene &scene)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene(painter);
    return image;
}

TEST_P(CompactSvgTest, RendersThePixelsThePainterPainted)
{
    const QSize size(120, 60);
    SvgClasses classes;
    CompactSvg drawing(size, classes);
    {
        QPainter painter(&drawing);
        GetParam().paint(painter);
    }
    QByteArray svg = drawing.Element();
    // The page's style sheet, inside the drawing for the renderer.
    svg.insert(svg.indexOf('>') + 1, "<style>" + classes.StyleSheet().toUtf8() + "</style>");
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid()) << svg.constData();
    QImage rendered(size, QImage::Format_RGB32);
    rendered.fill(Qt::white);
    {
        QPainter painter(&rendered);
        renderer.render(&painter, QRectF(QPointF(0, 0), size));
    }
    EXPECT_EQ(rendered, Painted(size, GetParam().paint)) << svg.constData();
}

INSTANTIATE_TEST_SUITE_P(Scenes, CompactSvgTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<SceneCase> &row) { return row.param.name; });

// A block's four sides become one closed outline, the fills of one colour one path, and what
// is no plain fill a path of its own; texts keep their characters escaped.
TEST(CompactSvg, MergesWhatItCanAndEscapesTexts)
{
    SvgClasses classes;
    CompactSvg drawing(QSize(200, 40), classes);
    {
        QPainter painter(&drawing);
        kScenes[0].paint(painter);
        for (int x = 2; x < 110; x += 12)
            Outline(painter, x, 2, 11, 11);
        painter.setPen(Qt::blue);
        painter.drawRect(150, 5, 10, 10);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(4, 30), QStringLiteral("a <b> & \"c\""));
    }
    const QString svg = QString::fromUtf8(drawing.Element());
    EXPECT_EQ(svg.count(QStringLiteral("<path")), 4) << "the background, the fills, the outlines and the frame: " << svg.toStdString();
    EXPECT_EQ(svg.count(QLatin1Char('z')), 9) << "each outline one closed box";
    EXPECT_TRUE(svg.contains(QStringLiteral("M2.5 2.5h11v11h-11z"))) << "the first box, through the middles of its pixels";
    EXPECT_TRUE(svg.contains(QStringLiteral(">a &lt;b&gt; &amp; &quot;c&quot;</text>")));
    EXPECT_TRUE(classes.StyleSheet().contains(QStringLiteral("stroke-linejoin:miter")));
}

} // namespace
