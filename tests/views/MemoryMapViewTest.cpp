#include "views/MemoryMapView.h"

#include "heap/MyHeap.h"
#include "views/Gdi.h"
#include "resources/Text.h"
#include "app/MainMenu.h"
#include "tests/support/PopupSeam.h"
#include "tests/views/MapTestHost.h"
#include "views/MapLabels.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace map_test;

struct PixelCase {
    const char *what;
    int x;
    int y;
    QColor expected;
};

void ExpectPixels(const QImage &image, const std::vector<PixelCase> &cases)
{
    for (const PixelCase &c : cases)
        EXPECT_EQ(image.pixelColor(c.x, c.y).name().toStdString(), c.expected.name().toStdString())
            << c.what << " at (" << c.x << ", " << c.y << ")";
}

TEST(MemoryMap, SpanningBlockIsFilledAndOutlinedAsOneShape)
{
    StandInHost host;
    host.Heap(kFresh);
    const QImage image = host.Render();
    ExpectPixels(image, {
        {"region header in the heap colour", 20, 5, kHeapGreen},
        {"first piece: left side", 40, 5, kBlack},
        {"first piece: top starts at its left", 40, 0, kBlack},
        {"first piece: top", 200, 0, kBlack},
        {"first piece: fill", 41, 1, kFreeBlue},
        {"first piece: no right side", 255, 5, kFreeBlue},
        {"row break is one shared line", 100, 10, kBlack},
        {"middle piece: no left side", 0, 15, kFreeBlue},
        {"middle piece: no right side", 255, 15, kFreeBlue},
        {"last piece: fill from the left edge", 0, 35, kFreeBlue},
        {"last piece: bottom line stops short of its end", 0, 40, kHeapGreen},
        {"last piece: bottom line", 1, 40, kBlack},
        {"row between the areas is left erased", 10, 41, kErased},
        {"area below", 10, 42, kButtonFace},
        {"area below, last row", 255, 46, kButtonFace},
    });
}

TEST(MemoryMap, HeaderGapShowsBetweenOutlines)
{
    StandInHost host;
    host.Heap(kAfterOneByte);
    const QImage image = host.Render();
    ExpectPixels(image, {
        {"whole piece: left side", 40, 5, kBlack},
        {"whole piece: fill", 41, 5, kAllocatedRed},
        {"whole piece: last fill pixel", 43, 9, kAllocatedRed},
        {"whole piece: right side one pixel beyond the fill", 44, 5, kBlack},
        {"whole piece: bottom", 42, 10, kBlack},
        {"header gap", 45, 5, kHeapGreen},
        {"header gap, last pixel", 55, 5, kHeapGreen},
        {"next block's left side", 56, 5, kBlack},
        {"next block's fill", 57, 5, kFreeBlue},
    });
}

// Fill-coloured everywhere inside the outline: no label was drawn there.
bool InteriorIsPlain(const QImage &image, const Rect &piece, const QColor &fill)
{
    for (int y = piece.top + 1; y < piece.bottom; ++y)
        for (int x = piece.left + 1; x < piece.right; ++x)
            if (image.pixelColor(x, y) != fill)
                return false;
    return true;
}

TEST(MemoryMap, LabelOnlyWherePieceIsStrictlyWider)
{
    StandInHost host;
    const QFontMetrics metrics(MapLabelStyleFor(host.font(), host.map.rowHeight).font);
    auto width = [&](const char *label) { return static_cast<std::uint32_t>(metrics.horizontalAdvance(label)); };
    ASSERT_GT(width("0"), 1u);

    // Scale 1.0: a block's width in pixels is its size. Block 3 spans rows 2 and 3.
    host.Heap({{At(40), width("0") - 1, 1},
                 {At(100), width("1"), 1},
                 {At(160), width("2") + 1, 1},
                 {At(600), 300, 1}});
    const QImage image = host.Render();
    const MemoryMapView &map = host.map;
    ASSERT_EQ(map.Locations(3).size(), 2u);
    struct Case {
        const char *what;
        Rect piece;
        bool labelled;
    };
    for (const Case &c : {Case{"narrower than its label", map.Locations(0)[0], false},
                          Case{"exactly as wide as its label", map.Locations(1)[0], false},
                          Case{"one pixel wider than its label", map.Locations(2)[0], true},
                          Case{"first piece of a spanning block", map.Locations(3)[0], true},
                          Case{"last piece repeats the label", map.Locations(3)[1], true}})
        EXPECT_EQ(!InteriorIsPlain(image, c.piece, kAllocatedRed), c.labelled) << c.what;
}

TEST(MemoryMap, EveryPaintAsksOnceWhichBlockIsSelected)
{
    StandInHost host;
    host.Heap(kAfterOneByte);
    host.selected = At(56);
    const QImage image = host.Render();
    EXPECT_EQ(host.queries, 1);
    EXPECT_EQ(image.pixelColor(100, 5), kFreeSelected);
    EXPECT_EQ(image.pixelColor(42, 5), kAllocatedRed);
    host.selected = At(40);
    const QImage again = host.Render();
    EXPECT_EQ(host.queries, 2);
    EXPECT_EQ(again.pixelColor(42, 5), QColor(255, 128, 128)) << "the selection is asked anew, not kept";
    EXPECT_EQ(again.pixelColor(100, 5), kFreeBlue);
}

TEST(MemoryMap, WithoutAHostNothingIsSelectedOrSent)
{
    StandInHost host;
    host.Heap(kAfterOneByte);
    host.selected = At(56);
    host.map.SetHost(nullptr);
    EXPECT_EQ(host.Render().pixelColor(100, 5), kFreeBlue);
    PopupSeam popup;
    popup.choose = [](QMenu &menu) { return hwtest::MapPopupFree(menu); };
    host.Press(Qt::LeftButton, {100, 5});
    host.Press(Qt::RightButton, {42, 5});
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(host.queries, 0);
}

TEST(MemoryMap, LeftClicksSelectOnlyWhereABlockIs)
{
    struct Case {
        const char *what;
        QPoint at;
        std::vector<Call> expected;
    };
    const std::vector<Case> cases = {
        {"header gap", {48, 5}, {}},
        {"region header", {10, 5}, {}},
        {"below the heap area", {10, 44}, {}},
        {"allocated block", {41, 5}, {{Asked::select, At(40)}}},
        {"first piece", {200, 5}, {{Asked::select, At(56)}}},
        {"a middle piece", {10, 25}, {{Asked::select, At(56)}}},
        {"the last piece", {250, 35}, {{Asked::select, At(56)}}},
    };
    for (const Case &c : cases) {
        StandInHost host;
        host.Heap(kAfterOneByte);
        host.Render();
        host.Press(Qt::LeftButton, c.at);
        EXPECT_EQ(host.calls, c.expected) << c.what;
    }
}

TEST(MemoryMap, AfterReleaseShowsOnlyButtonFaceAndIgnoresClicks)
{
    StandInHost host;
    host.Heap(kFresh);
    host.Render();
    host.map.ResetBlocks();
    host.map.base = nullptr;
    host.map.scaleBytes = 0;
    const QImage image = host.Render();
    ExpectPixels(image, {{"heap area", 100, 5, kButtonFace}, {"area below", 100, 45, kButtonFace}});
    host.Press(Qt::LeftButton, {100, 5});
    host.Press(Qt::RightButton, {100, 5});
    EXPECT_TRUE(host.calls.empty());
}

// Chooses from the map's popup instead of running it, and notes what the menu offered.
struct PopupChoice {
    bool choose = false; // pick "&Free", enabled or not
    bool freeEnabled = false;
    QString freeText;
    PopupSeam seam;

    PopupChoice()
    {
        seam.choose = [this](QMenu &menu) -> QAction * {
            QAction *free = hwtest::MapPopupFree(menu);
            freeEnabled = free && free->isEnabled();
            freeText = free ? free->text() : QString();
            return choose ? free : nullptr;
        };
    }
};

TEST(MemoryMap, PopupOnFreeBlockOffersFreeGrayed)
{
    for (bool choose : {false, true}) {
        SCOPED_TRACE(choose ? "grayed item chosen anyway" : "menu dismissed");
        StandInHost host;
        host.Heap(kAfterOneByte);
        host.Render();
        PopupChoice popup;
        popup.choose = choose;
        host.Press(Qt::RightButton, {100, 5});
        EXPECT_EQ(popup.seam.shown, 1);
        EXPECT_EQ(popup.freeText, "&Free");
        EXPECT_FALSE(popup.freeEnabled);
        EXPECT_EQ(host.calls, (std::vector<Call>{{Asked::select, At(56)}})) << "selected, nothing freed";
        EXPECT_EQ(host.map.popupBlock, 1);
    }
}

TEST(MemoryMap, FreeFromPopupSendsOneFreeWithTheBlockAddress)
{
    StandInHost host;
    host.Heap(kAfterOneByte);
    host.Render();
    PopupChoice popup;
    popup.choose = true;
    host.Press(Qt::RightButton, {42, 5});
    EXPECT_TRUE(popup.freeEnabled);
    EXPECT_EQ(host.calls, (std::vector<Call>{{Asked::select, At(40)}, {Asked::free, At(40)}}));
    const QImage image = host.Render();
    EXPECT_EQ(image.pixelColor(42, 5), kFreeSelected) << "refilled: the block is free and selected";
}

TEST(MemoryMap, RightClickOutsideBlocksOpensNoMenu)
{
    StandInHost host;
    host.Heap(kAfterOneByte);
    host.Render();
    PopupChoice popup;
    host.Press(Qt::RightButton, {48, 5});
    host.Press(Qt::RightButton, {10, 44});
    EXPECT_EQ(popup.seam.shown, 0);
    EXPECT_TRUE(host.calls.empty());
}

TEST(MemoryMap, ResizeReflowsOverTheNewWidth)
{
    StandInHost host;
    host.Heap(kFresh);
    host.Render();
    host.map.resize(300, 136);
    host.Render();
    const std::vector<Rect> locations = host.map.Locations(0);
    ASSERT_EQ(locations.size(), 13u);
    EXPECT_EQ(locations.front(), (Rect{152, 0, 300, 10}));
    EXPECT_EQ(locations.back(), (Rect{0, 120, 299, 130}));
}

// The map drawn piece by piece in the order of its description, line by line with
// LineCursor, every label measured on its own and written over its piece once all pieces are
// down: the oracle for the map's own batched drawing.
QImage ReferencePaint(StandInHost &host)
{
    MemoryMapView &map = host.map;
    QImage image(map.size(), QImage::Format_RGB32);
    image.fill(kErased);
    QPainter painter(&image);
    const MapLabelStyle style = MapLabelStyleFor(host.font(), map.rowHeight);
    painter.setFont(style.font);
    struct Label {
        Rect piece;
        QString text;
        QColor fill;
    };
    std::vector<Label> labels;
    const MapLayout layout = LayoutMemoryMap(map, map.width(), map.height(), host.selected);
    auto color = [](MapColor c) { return c == MapColor::buttonFace ? kButtonFace : FromColorRef(MapColorRef(c)); };
    FillSolidRect(painter, layout.heapArea.rect, color(layout.heapArea.color));
    FillSolidRect(painter, layout.belowArea.rect, color(layout.belowArea.color));
    for (std::size_t i = 0; i < layout.blocks.size(); ++i) {
        const QColor fill = color(layout.blocks[i].color);
        const QString label = resources::ToQString(MapBlockLabel(i));
        for (const MapPiece &piece : layout.PiecesOf(i)) {
            FillSolidRect(painter, piece.rect, fill);
            painter.setPen(Qt::black);
            LineCursor line(painter);
            const auto [L, T, R, B] = piece.rect;
            switch (piece.kind) {
            case MapPieceKind::whole: line.MoveTo(L, T); line.LineTo(R, T); line.LineTo(R, B); line.LineTo(L, B); line.LineTo(L, T); break;
            case MapPieceKind::first: line.MoveTo(R, T); line.LineTo(L, T); line.LineTo(L, B); line.LineTo(R, B); break;
            case MapPieceKind::middle: line.MoveTo(L, T); line.LineTo(R, T); line.MoveTo(L, B); line.LineTo(R, B); break;
            case MapPieceKind::last: line.MoveTo(L, T); line.LineTo(R, T); line.LineTo(R, B); line.LineTo(L, B); break;
            }
            if (piece.rect.Width() > TextExtent(painter.fontMetrics(), label))
                labels.push_back({piece.rect, label, fill});
        }
    }
    // Opaque only here: QPainter drops one-pixel lines in opaque mode. A label's box stays
    // inside its piece's outline.
    painter.setBackgroundMode(Qt::OpaqueMode);
    for (const Label &label : labels) {
        const Rect &r = label.piece;
        painter.setClipRect(QRect(r.left + 1, r.top + 1, r.Width() - 1, r.Height() - 1));
        painter.setBackground(label.fill);
        DrawMapLabel(painter, style, r, label.text, TextExtent(painter.fontMetrics(), label.text));
    }
    return image;
}

TEST(MemoryMap, DenseMapMatchesLineByLineDrawing)
{
    struct Case {
        const char *name;
        std::uint32_t scaleBytes;
        std::uint32_t wideEvery; // every n-th block is 300 bytes instead of 4
        QSize mapSize = QSize(300, 60);
    };
    // The last: the map of a window at 1000 x 700 over a full 16K heap, labels of one to three
    // digits, each measured here and by digit count in the map.
    for (const Case &c : {Case{"a pixel per block or less", 16 * 1024, 0}, Case{"side by side with gaps", 6000, 0},
                          Case{"mixed widths", 4096, 7}, Case{"one to one", 1024, 3},
                          Case{"a full 16K heap", 16 * 1024, 97, QSize(688, 501)}}) {
        SCOPED_TRACE(c.name);
        StandInHost host;
        host.map.resize(c.mapSize);
        host.map.base = At(0);
        host.map.scaleBytes = c.scaleBytes;
        std::uintptr_t offset = 40;
        for (std::uint32_t i = 0; offset < c.scaleBytes; ++i) {
            const std::uint32_t size = c.wideEvery && i % c.wideEvery == 0 ? 300 : 4;
            host.map.AddBlock(BlockInfo{At(offset), size, i % 2});
            offset += size + 12;
        }
        host.selected = host.map.blocks[host.map.blocks.size() / 2].block;
        const QImage expected = ReferencePaint(host);
        const QImage actual = host.Render();
        int differing = 0;
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (expected.pixel(x, y) != actual.pixel(x, y) && ++differing <= 5)
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") " << std::hex << expected.pixel(x, y) << " drawn " << actual.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
}

TEST(MemoryMap, HostileScaleRendersOnlyWhatIsOnScreen)
{
    // A scale of one byte for the whole map puts pieces far outside any coordinate range.
    struct Case {
        const char *name;
        std::uintptr_t blockOffset;
        std::uint32_t size;
    };
    for (const Case &c : {Case{"block of 4 GiB", 40, 0xFFFFFFFFu}, Case{"block far past the base", 0x7fffffff0, 4},
                          Case{"block below the base", static_cast<std::uintptr_t>(-0x100000), 4}}) {
        SCOPED_TRACE(c.name);
        StandInHost host;
        host.map.base = At(0);
        host.map.scaleBytes = 1;
        host.map.AddBlock(BlockInfo{At(c.blockOffset), c.size, 1});
        const QImage image = host.Render();
        EXPECT_EQ(image.pixelColor(255, 46), kButtonFace) << "the area below is still drawn";
    }
}

TEST(MemoryMap, NamesItsClass)
{
    StandInHost host;
    EXPECT_STREQ(host.map.metaObject()->className(), "MemoryMapView");
    EXPECT_TRUE(host.map.inherits("QWidget"));
}

} // namespace
