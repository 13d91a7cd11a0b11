// What the map tells about the heap beyond its drawing: the text under the pointer, the hover
// mark, zoom and export.
#include "views/MemoryMapView.h"

#include "views/MapExport.h"
#include "tests/views/MapTestHost.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>
#include <QXmlStreamReader>

#include <set>

namespace {

using namespace map_test;

// Scale 1.0 over 256 x 40: region header 0..27, block 0's header 28..39, block 0 (1 of 4
// bytes asked) 40..43, block 1's header 44..55, block 1 free from 56 over the next rows.
TEST(MapToolTip, TellsWhatLiesUnderThePoint)
{
    StandInHost host;
    host.Heap(kAfterOneByte);
    host.Render();
    struct Case {
        const char *what;
        QPoint at;
        QString text;
    };
    // On row 0 x equals the byte offset. The point (10, 25) is on row 2, so it means byte 2 * 256
    // + 10 = 522, inside block 1. The four rows end at y = 40, which leaves y = 44 in the client
    // but under the map. The addresses are the region's plus the offset in hexadecimal: 40 is
    // 0x28, 56 is 0x38.
    const Case cases[] = {
        {"region header", {10, 5}, "heap header, 28 bytes"},
        {"block 0's header, right after the region's", {30, 5}, "header of block 0, 12 bytes"},
        {"allocated block",
         {41, 5},
         "Block 0\nAddress 00007F0000010028, offset 40 from the region start\nSize 4 bytes\n"
         "Requested 1 bytes, padding 3 bytes\nAllocated"},
        {"its right outline belongs to the gap after it", {44, 5}, "header of block 1, 12 bytes"},
        {"header gap", {50, 5}, "header of block 1, 12 bytes"},
        {"free block, a later row",
         {10, 25},
         "Block 1\nAddress 00007F0000010038, offset 56 from the region start\nSize 968 bytes\nFree"},
        {"below the rows", {10, 44}, ""},
    };
    // Compared as std::string so that a failure prints readable text.
    for (const Case &c : cases)
        EXPECT_EQ(host.map.ToolTipAt(c.at).toStdString(), c.text.toStdString()) << c.what;
}

TEST(MapToolTip, AssistiveTechnologyReadsTheSameTextForEachBlock)
{
    StandInHost host;
    host.Heap(kAfterOneByte);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    host.Render();
    QAccessibleInterface *map = QAccessible::queryAccessibleInterface(&host.map);
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->childCount(), 2);
    // Each child index is paired with a point inside that block: byte 41 for block 0, byte 522 for
    // block 1.
    for (const auto &[index, point] : {std::pair{0, QPoint(41, 5)}, std::pair{1, QPoint(10, 25)}}) {
        const QString description = map->child(index)->text(QAccessible::Description);
        // Two empty texts would also be equal, so the comparison below needs this check first.
        EXPECT_FALSE(description.isEmpty());
        EXPECT_EQ(description, host.map.ToolTipAt(point)) << "block " << index;
    }
}

// A refill tells assistive technology once per pass of the event loop that the blocks moved:
// the block interfaces a reader holds go then, and the next pass's refill is told again.
TEST(MapToolTip, AssistiveTechnologyHearsOfARefillOncePerPass)
{
    StandInHost host;
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QAccessibleInterface *map = QAccessible::queryAccessibleInterface(&host.map);
    ASSERT_NE(map, nullptr);
    // Puts back the same two blocks, so what the test sees change comes from the refill and not
    // from different contents.
    const auto refill = [&host] {
        host.map.ResetBlocks();
        host.Heap(kAfterOneByte);
    };
    // Keeps the id of block 1's interface, not its pointer: the interface may be deleted by a
    // refill, and an id can still be looked up afterwards.
    const auto readerHolds = [map] { return QAccessible::uniqueId(map->child(1)); };
    const auto stillHeld = [](QAccessible::Id id) { return QAccessible::accessibleInterface(id) != nullptr; };

    refill();
    // Ends the pass in which the first refill was told; without it the next refill would count as
    // part of the same pass.
    QCoreApplication::processEvents();
    const QAccessible::Id before = readerHolds();
    refill();
    EXPECT_FALSE(stillHeld(before)) << "a refill in a new pass is told";

    // Taken after this pass's refill was told, so the interface belongs to the current blocks and
    // the three refills below must leave it registered.
    const QAccessible::Id during = readerHolds();
    for (int i = 0; i < 3; ++i)
        refill();
    EXPECT_TRUE(stillHeld(during)) << "refills within the pass that was told are not told again, block by block";

    // Starts a new pass, so the same id that survived three refills must go with the next one.
    QCoreApplication::processEvents();
    refill();
    EXPECT_FALSE(stillHeld(during)) << "the next pass's refill is told";
}

TEST(MapToolTip, ShowsOnAToolTipEventAndHidesWhereNothingIs)
{
    StandInHost host;
    host.Heap(kAfterOneByte);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Finds the widget a real pointer would hit at this point, and so shows that nothing in the
    // host covers the map there.
    QWidget *target = host.childAt(QPoint(100, 5));
    ASSERT_EQ(target, &host.map);
    QHelpEvent onBlock(QEvent::ToolTip, QPoint(100, 5), host.map.mapToGlobal(QPoint(100, 5)));
    QCoreApplication::sendEvent(target, &onBlock);
    EXPECT_TRUE(QToolTip::isVisible());
    // Byte 100 lies in block 1, which starts at 56.
    EXPECT_TRUE(QToolTip::text().startsWith("Block 1\n")) << QToolTip::text().toStdString();
    QHelpEvent below(QEvent::ToolTip, QPoint(10, 44), host.map.mapToGlobal(QPoint(10, 44)));
    QCoreApplication::sendEvent(target, &below);
    // Polled, because QToolTip hides after a short delay and not at once.
    QTRY_VERIFY(!QToolTip::isVisible());
}

TEST(MapHover, OutlinesTheBlockUnderThePointerWithoutSelectingIt)
{
    StandInHost host;
    host.Heap(kAfterOneByte);
    // Set directly and not through Select, so that host.calls stays empty and can prove later that
    // hovering asks for nothing.
    host.selected = At(40);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    std::vector<const void *> hovered;
    QObject::connect(&host.map, &MemoryMapView::blockHovered, [&](const void *block) { hovered.push_back(block); });
    const QColor highlight = host.map.palette().color(QPalette::Highlight);

    QTest::mouseMove(&host.map, QPoint(120, 5));
    // Byte 2 * 256 + 130 = 642 is still in block 1, so this move must not emit blockHovered a
    // second time.
    QTest::mouseMove(&host.map, QPoint(130, 25)); // the same block, another row
    EXPECT_EQ(host.map.MarkedBlock(), At(56));
    QImage image = host.Render();
    EXPECT_EQ(image.pixelColor(120, 0), highlight) << "its outline in the highlight colour";
    // At one pixel a byte, block 1 starts at x = 56 on row 0; its piece on row 2 starts at x = 0,
    // which the next check reads.
    EXPECT_EQ(image.pixelColor(56, 5), highlight) << "the first piece's left side";
    EXPECT_EQ(image.pixelColor(0, 20), highlight) << "every piece of the block is outlined";
    EXPECT_EQ(image.pixelColor(120, 1), kFreeBlue) << "the fill is untouched";
    EXPECT_EQ(image.pixelColor(42, 5), QColor(255, 128, 128)) << "the selection keeps its colour";
    EXPECT_EQ(image.pixelColor(40, 5), kBlack) << "other blocks keep black outlines";

    // Byte 50 is in block 1's header, 44 to 55, which belongs to no block for the hover mark.
    QTest::mouseMove(&host.map, QPoint(50, 5)); // a header gap
    EXPECT_EQ(host.map.MarkedBlock(), nullptr);
    EXPECT_EQ(host.Render().pixelColor(120, 0), kBlack) << "the mark goes with the pointer";
    // Three moves give two signals: entering block 1 and leaving it. The move inside the block
    // gives none.
    EXPECT_EQ(hovered, (std::vector<const void *>{At(56), nullptr}));
    EXPECT_TRUE(host.calls.empty()) << "hovering selects nothing";
    EXPECT_EQ(host.selected, At(40));
}

// The block under a client point by the arithmetic of the layout: rows of width x zoom pixels,
// the heap's 1024 bytes over all rows, scrolled by the scroll bar's value.
std::ptrdiff_t BlockByArithmetic(const MemoryMapView &map, QPoint at)
{
    // Worked out apart from the layout code, so the two can disagree. With width 256, zoom 4 and
    // four rows, a row is 1024 pixels and the scale is 4096 / 1024 = 4 pixels a byte. The point
    // (3, 15) scrolled by 700 is then pixel 1024 + 3 + 700 = 1727, byte 431.75, in block 3 of
    // kFourBlocks.
    const std::int64_t width = std::int64_t{map.width()} * map.Zoom();
    const std::int64_t rows = map.RowsHeight() / 10;
    const double scale = static_cast<double>(width * rows) / 1024.0;
    const double byte = static_cast<double>(at.y() / 10 * width + at.x() + map.ScrollX()) / scale;
    for (std::size_t i = 0; i < map.blocks.size(); ++i) {
        // Offset of the block from the region start, the same origin that byte is counted from.
        const double start = static_cast<double>(static_cast<char *>(map.blocks[i].block) - static_cast<char *>(At(0)));
        if (byte >= start && byte < start + map.blocks[i].size)
            return static_cast<std::ptrdiff_t>(i);
    }
    // The point is in a header or outside the blocks.
    return -1;
}

// Each block starts 12 bytes, one header, after the end of the one before: 44 to 56, 156 to 168,
// 176 to 188. The last ends at 188 + 836 = 1024, the region's size. Blocks 1 and 3 are free, as
// nothing was asked of them.
const std::vector<BlockInfo> kFourBlocks = {{At(40), 4, 1}, {At(56), 100, 0}, {At(168), 8, 8}, {At(188), 836, 0}};

TEST(MapZoom, AtOneTheLayoutIsTheUnzoomedOne)
{
    // Two equal states, so that the layout with a zoom argument is not taken from the state that
    // gave the expected one.
    MemoryMapState plain;
    MemoryMapState zoomed;
    for (const BlockInfo &info : kFourBlocks) {
        plain.AddBlock(info);
        zoomed.AddBlock(info);
    }
    plain.base = zoomed.base = At(0);
    plain.scaleBytes = zoomed.scaleBytes = 1024;
    const std::vector<MapPiece> expected = LayoutMemoryMap(plain, 256, 47, nullptr).pieces;
    EXPECT_EQ(LayoutMemoryMap(zoomed, 256, 47, nullptr, {1, 0}).pieces, expected);
    // A zoom of 0 is laid out as zoom 1.
    EXPECT_EQ(LayoutMemoryMap(zoomed, 256, 47, nullptr, {0, 0}).pieces, expected) << "no zoom below 1";
}

TEST(MapZoom, PointsMapToTheBlockTheArithmeticGivesAndClicksSelectIt)
{
    for (int zoom : {4, 64}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        StandInHost host;
        host.Heap(kFourBlocks);
        host.Render();
        host.map.ZoomAt(zoom, QPoint(0, 0));
        ASSERT_EQ(host.map.Zoom(), zoom);
        // The host is not shown in this test, so isVisible would be false; isVisibleTo tells
        // whether the bar would show along with the host.
        ASSERT_TRUE(host.map.HorizontalScrollBar()->isVisibleTo(&host));
        int checked = 0;
        // The left end, a place in between and the right end of the scroll range.
        for (int scroll : {0, 700, host.map.HorizontalScrollBar()->maximum()}) {
            host.map.HorizontalScrollBar()->setValue(scroll);
            host.Render();
            // Samples the middle of each row, away from the outlines, at 11 points from x = 3 to x
            // = 233.
            for (int y = 5; y < host.map.RowsHeight() / 10 * 10; y += 10)
                for (int x = 3; x < 256; x += 23) {
                    const std::ptrdiff_t expected = BlockByArithmetic(host.map, {x, y});
                    const std::ptrdiff_t hit = BlockFromPoint(host.map, x, y);
                    // Pixels on a block's edge may fall either way by truncation; the rest agree.
                    if (expected >= 0 && hit != expected && (BlockByArithmetic(host.map, {x - 1, y}) != expected ||
                                                             BlockByArithmetic(host.map, {x + 1, y}) != expected))
                        continue;
                    EXPECT_EQ(hit, expected) << "at " << x << "," << y << " scrolled " << scroll;
                    // Every fifth agreeing point inside a block is also clicked. The calls are
                    // cleared first, so exactly one select, for that block, must be recorded.
                    if (expected >= 0 && ++checked % 5 == 0) {
                        host.calls.clear();
                        host.Press(Qt::LeftButton, {x, y});
                        EXPECT_EQ(host.calls, (std::vector<Call>{{Asked::select, host.map.blocks[static_cast<std::size_t>(expected)].block}}));
                    }
                }
        }
        // Guards against a pass in which nearly all points were skipped or fell outside the
        // blocks, which would prove nothing.
        EXPECT_GT(checked, 20);
    }
}

TEST(MapZoom, LabelsAppearWherePiecesBecomeWideEnough)
{
    StandInHost host;
    host.Heap(kFourBlocks);
    // Takes the pixel just inside the outline as the fill and looks for another colour within the
    // outline; any such pixel counts as a label. The columns are clipped to the 256 of the image,
    // as a zoomed piece may reach past either side.
    const auto labelled = [&host](std::size_t block) {
        const QImage image = host.Render();
        const Rect piece = host.map.Locations(block).at(0);
        const QColor fill = image.pixelColor(piece.left + 1, piece.top + 1);
        for (int y = piece.top + 1; y < piece.bottom; ++y)
            for (int x = std::max(piece.left + 1, 0); x < std::min(piece.right, 256); ++x)
                if (image.pixelColor(x, y) != fill)
                    return true;
        return false;
    };
    EXPECT_FALSE(labelled(0)) << "4 pixels hold no label";
    // Zooms around a point in block 0, so that its piece stays in view for labelled to read.
    host.map.ZoomAt(4, QPoint(41, 5));
    EXPECT_TRUE(labelled(0));
    EXPECT_GT(host.map.Locations(0).at(0).Width(), 8);
}

TEST(MapZoom, CtrlWheelZoomsAroundThePointerAndTheWheelAloneScrolls)
{
    StandInHost host;
    host.Heap(kFourBlocks);
    host.Render();
    // Byte 200 at zoom 1; block 3 starts at 188.
    const QPoint at(200, 5); // block 3
    // Sends whole wheel steps, 120 units each, positive to zoom in, and paints the map after each
    // event before the test reads it.
    const auto wheel = [&](int steps, Qt::KeyboardModifiers modifiers) {
        QWheelEvent event(at, host.map.mapToGlobal(at), {}, QPoint(0, steps * 120), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&host.map, &event);
        host.Render();
    };
    const std::ptrdiff_t before = BlockFromPoint(host.map, at.x(), at.y());
    ASSERT_EQ(before, 3);
    // Each step doubles the zoom: 1, 2, 4, 8.
    wheel(3, Qt::ControlModifier);
    EXPECT_EQ(host.map.Zoom(), 8);
    EXPECT_EQ(BlockFromPoint(host.map, at.x(), at.y()), before) << "the block under the pointer stays";
    const std::int64_t scrolled = host.map.ScrollX();
    // Without Ctrl the same wheel moves the view sideways and leaves the zoom alone.
    wheel(-1, Qt::NoModifier);
    EXPECT_EQ(host.map.Zoom(), 8);
    EXPECT_NE(host.map.ScrollX(), scrolled);
    // Ten more doublings from 8 would give 8192; the zoom is held at its maximum.
    wheel(10, Qt::ControlModifier);
    EXPECT_EQ(host.map.Zoom(), MemoryMapView::kMaxZoom);
    // Held at 1 in the other direction, where the whole width fits again: the scroll position
    // returns to 0 and the bar goes.
    wheel(-10, Qt::ControlModifier);
    EXPECT_EQ(host.map.Zoom(), 1);
    EXPECT_EQ(host.map.ScrollX(), 0);
    EXPECT_FALSE(host.map.HorizontalScrollBar()->isVisibleTo(&host));
}

TEST(MapExport, PngIsTheMapsOwnRenderingPixelForPixel)
{
    for (int zoom : {1, 4}) {
        SCOPED_TRACE("zoom " + std::to_string(zoom));
        StandInHost host;
        host.Heap(kFourBlocks);
        // A selected block, so that the selection's colour has to be in the exported picture as
        // well.
        host.selected = At(56);
        host.map.ZoomAt(zoom, QPoint(100, 5));
        // Cropped to the rows, since the export leaves out the rest of the 47-pixel client below
        // them.
        const QImage drawn = host.Render().copy(0, 0, 256, host.map.RowsHeight());
        QImage exported;
        ASSERT_TRUE(exported.loadFromData(MapPng(host.map), "PNG"));
        // The PNG reader may choose another pixel format, and QImages of different formats do not
        // compare equal.
        exported = exported.convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(exported.size(), drawn.size());
        EXPECT_EQ(exported, drawn);
    }
}

TEST(MapExport, SvgParsesAndHoldsOneShapePerVisiblePiece)
{
    StandInHost host;
    host.Heap(kFourBlocks);
    host.selected = At(168);
    host.Render();
    std::size_t visible = 0;
    // Counts pieces that have a width and reach into the 256 columns in view. Here that is one
    // each for blocks 0, 1 and 2 and four for block 3, 7 in all.
    for (const MapPiece &piece : host.map.lastLayout.pieces)
        visible += piece.rect.Width() > 0 && piece.rect.right > 0 && piece.rect.left < 256;

    // QSvgGenerator writes each fill as a shape inside a group that carries its colour; a
    // label's group holds its text and the box behind it.
    const std::set<QString> blockColours = {"#ffc0c0", "#c0c0ff", "#ff8080", "#8080ff"};
    const QByteArray bytes = MapSvg(host.map);
    QXmlStreamReader svg(bytes);
    struct Group {
        QString fill;
        std::size_t shapes = 0;
        bool text = false;
    };
    // Groups nest, so they are kept as a stack. The first entry stands for what lies outside any
    // group, which keeps back() valid there.
    std::vector<Group> groups{Group{}};
    std::size_t shapes = 0;
    std::size_t labels = 0;
    while (!svg.atEnd()) {
        svg.readNext();
        if (svg.isStartElement() && svg.name() == QLatin1String("g")) {
            const QString fill = svg.attributes().value("fill").toString();
            // A group without a fill of its own takes the one of the group around it.
            groups.push_back(Group{fill.isEmpty() ? groups.back().fill : fill.toLower()});
        } else if (svg.isStartElement()) {
            groups.back().text |= svg.name() == QLatin1String("text");
            groups.back().shapes += svg.name() != QLatin1String("text");
        } else if (svg.isEndElement() && svg.name() == QLatin1String("g")) {
            const Group group = groups.back();
            groups.pop_back();
            // A label's group adds to the labels and not to the shapes; otherwise the box behind
            // the text could pass for a block's piece.
            if (group.text)
                ++labels;
            else if (blockColours.count(group.fill))
                shapes += group.shapes;
        }
    }
    // The loop also ends at a parse error, and the counts would then cover just a part of the
    // drawing.
    ASSERT_FALSE(svg.hasError()) << svg.errorString().toStdString();
    EXPECT_EQ(shapes, visible);
    EXPECT_GT(visible, 4u);
    // Block 0 is 4 pixels wide and gets no label, so there is one fewer than the 7 visible pieces.
    EXPECT_EQ(labels, 6u) << "blocks 1 and 2, and block 3 on each of its four rows";
}

TEST(MapExport, FormatFollowsTheFileType)
{
    EXPECT_EQ(MapExportFormatOf("/tmp/map.png"), MapExportFormat::png);
    // The suffix is matched whatever its case.
    EXPECT_EQ(MapExportFormatOf("/tmp/MAP.SVG"), MapExportFormat::svg);
    EXPECT_EQ(MapExportFormatOf("/tmp/map.jpg"), MapExportFormat::unknown);
    // A file merely named png has no suffix, so its name must not be taken for one.
    EXPECT_EQ(MapExportFormatOf("/tmp/png"), MapExportFormat::unknown);
}

} // namespace
