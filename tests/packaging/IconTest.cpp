// The hicolor icons of 64 pixels and more are drawn from the vector image at their own size, so
// they are as sharp as the small ones. An icon drawn small and scaled up has a wide band of
// partly transparent pixels along every edge (about a quarter of its pixels when it comes from 32
// pixels); drawn at its size, this icon, whose squares sit on the pixel grid, has next to none.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <string>

namespace {

class RenderedIcon : public ::testing::TestWithParam<int> {};

TEST_P(RenderedIcon, IsDrawnSharpAtItsSize)
{
    const int size = GetParam();
    const QString path = QStringLiteral(HW_RENDERED_ICONS_DIR "/%1/io.github.heapwright.Heapwright.png").arg(size);
    const QImage icon = QImage(path).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(icon.isNull()) << path.toStdString();
    ASSERT_EQ(icon.size(), QSize(size, size));

    int partlyTransparent = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int alpha = qAlpha(icon.pixel(x, y));
            partlyTransparent += alpha > 16 && alpha < 240;
        }
    EXPECT_LE(partlyTransparent, size * size / 50) << "of " << size * size << " pixels";
}

INSTANTIATE_TEST_SUITE_P(Sizes, RenderedIcon, ::testing::Values(64, 128, 256),
                         [](const ::testing::TestParamInfo<int> &param) {
                             return "Size" + std::to_string(param.param);
                         });

} // namespace
