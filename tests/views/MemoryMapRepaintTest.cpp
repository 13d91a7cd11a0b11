// A map repaints the blocks of its last paint when nothing they follow from has changed. Whatever
// changed after that paint, the next one must show exactly what a map that never painted
// before shows in the same state.
#include "MapTestHost.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QScrollBar>

#include <functional>

namespace {

using namespace map_test;

// Blocks of several widths over the 1024-byte region, some wide enough for their labels.
std::vector<BlockInfo> ManyBlocks(std::uint32_t firstSize)
{
    std::vector<BlockInfo> blocks;
    const std::uint32_t sizes[] = {firstSize, 20, 52, 100, 4, 36};
    std::uint32_t offset = 40;
    for (std::size_t k = 0;; ++k) {
        const std::uint32_t size = sizes[k % std::size(sizes)];
        if (offset + size > 1024)
            break;
        blocks.push_back({At(offset), size, k % 3 == 0 ? 0u : size - static_cast<std::uint32_t>(k % 4)});
        offset += size + 12;
    }
    return blocks;
}

QImage RenderAt(StandInHost &host, qreal ratio)
{
    QImage image(host.map.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    host.map.render(&image);
    return image;
}

struct RepaintCase {
    const char *name;
    std::function<void(StandInHost &)> change;
    qreal ratio = 1; // the device pixel ratio of the paint after the change
};

void PrintTo(const RepaintCase &c, std::ostream *out) { *out << c.name; }

class MapRepaint : public ::testing::TestWithParam<RepaintCase> {};

TEST_P(MapRepaint, ShowsWhatAMapPaintedAfreshShows)
{
    StandInHost kept;
    kept.Heap(ManyBlocks(8));
    RenderAt(kept, 1); // the paint whose blocks may be kept
    GetParam().change(kept);
    const QImage again = RenderAt(kept, GetParam().ratio);

    StandInHost fresh;
    fresh.Heap(ManyBlocks(8));
    GetParam().change(fresh);
    EXPECT_EQ(again, RenderAt(fresh, GetParam().ratio));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, MapRepaint,
    ::testing::Values(
        RepaintCase{"nothing", [](StandInHost &) {}},
        RepaintCase{"another block selected", [](StandInHost &h) { h.selected = h.map.blocks[3].block; }},
        RepaintCase{"change marks", [](StandInHost &h) { h.map.SetChangeMarks({1, 2, 7}); }},
        RepaintCase{"hover mark", [](StandInHost &h) { h.map.SetMarkedBlock(h.map.blocks[2].block); }},
        RepaintCase{"blocks refilled", [](StandInHost &h) { h.map.SetBlocks(ManyBlocks(24)); }},
        RepaintCase{"a block added", [](StandInHost &h) { h.map.AddBlock({At(1000), 12, 12}); }},
        RepaintCase{"blocks reset", [](StandInHost &h) { h.map.ResetBlocks(); }},
        RepaintCase{"zoomed", [](StandInHost &h) { h.map.ZoomAt(4, {100, 20}); }},
        RepaintCase{"zoomed and scrolled", [](StandInHost &h) {
                        h.map.ZoomAt(4, {100, 20});
                        h.map.HorizontalScrollBar()->setValue(300);
                    }},
        RepaintCase{"resized", [](StandInHost &h) { h.map.resize(300, 61); }},
        RepaintCase{"palette", [](StandInHost &h) {
                        QPalette palette = h.map.palette();
                        palette.setColor(QPalette::Button, QColor(0x80, 0x90, 0xA0));
                        h.map.setPalette(palette);
                    }},
        RepaintCase{"row height", [](StandInHost &h) { h.map.rowHeight = 15; }},
        RepaintCase{"base moved", [](StandInHost &h) { h.map.base = At(16); }},
        RepaintCase{"scale", [](StandInHost &h) { h.map.scaleBytes = 2048; }},
        RepaintCase{"font", [](StandInHost &h) {
                        QFont font("DejaVu Sans");
                        font.setPixelSize(7);
                        h.setFont(font);
                    }},
        RepaintCase{"laid out elsewhere", [](StandInHost &h) { LayoutMemoryMap(h.map, 100, 20, nullptr); }},
        RepaintCase{"twice the pixels", [](StandInHost &) {}, 2}),
    hwtest::CaseName());

} // namespace
