// The memory map in the real main window, offscreen, as a person meets it: script captures
// taken while the pointer rests on the map, the block numbers at the window's opening size,
// the marks, the export and the overview strip.
#include "tests/app/ScriptWindowFixture.h"
#include "tests/app/PauseHookWindow.h"

#include "app/ScriptRender.h"
#include "views/Gdi.h"
#include "tests/support/CaseName.h"
#include "tests/support/DialogSeams.h"
#include "views/HeapStatusBar.h"
#include "views/MapLegend.h"
#include "views/MapOverview.h"
#include "tests/support/EventClock.h"
#include "views/ChangeMarks.h"
#include "views/MapLabels.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QWheelEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolTip>

#include <map>
#include <set>

#include <cmath>
#include <functional>

namespace {

class MapWindowTest : public ScriptWindowFixture {
protected:
    void SetUp() override { ShowWindow(std::make_unique<PauseHookWindow>()); }
    PauseHookWindow &Hooked() const { return static_cast<PauseHookWindow &>(*window); }
    QByteArray CaptureOfScript(bool pointerOnMap);

    // A point inside the block at this index, away from its outline and marks, in the map as
    // it is painted now.
    QPoint InsideBlock(std::size_t index) const
    {
        Map()->repaint();
        const std::vector<Rect> pieces = Map()->Locations(index);
        EXPECT_FALSE(pieces.empty());
        const Rect &r = pieces.front();
        const int left = std::max(r.left, 0);
        const int right = std::min(r.right, Map()->width());
        return QPoint(left + (right - left) / 2, r.top + r.Height() / 2);
    }

    QTemporaryDir folder;
    std::vector<void *> heapAddresses;
};

QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Ctrl and wheel steps over the map at this point: each doubles the zoom.
void WheelZoom(MemoryMapView &map, QPoint at, int steps)
{
    for (int i = 0; i < steps; ++i) {
        QWheelEvent wheel(at, map.mapToGlobal(at), {}, QPoint(0, QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&map, &wheel);
    }
}

// The script's capture in a fresh window, with the pointer resting outside the window or, from
// the pause before the capture on, on the block the last step made, with its tooltip shown.
// The log's clock is fixed, so that two plays log the same texts.
QByteArray MapWindowTest::CaptureOfScript(bool pointerOnMap)
{
    ShowWindow(std::make_unique<PauseHookWindow>());
    QTest::mouseMove(window.get(), QPoint(-20, -20));
    const QString path = folder.filePath(pointerOnMap ? QStringLiteral("resting.bmp") : QStringLiteral("away.bmp"));
    Hooked().atPause = [&] {
        if (!pointerOnMap || Map()->blocks.size() < 3 || Map()->MarkedBlock())
            return;
        const QPoint spot = InsideBlock(1);
        QTest::mouseMove(Map(), spot);
        ASSERT_NE(Map()->MarkedBlock(), nullptr) << "the pointer rests on a block";
        ASSERT_EQ(List()->HoverAddress(), Map()->MarkedBlock()) << "and its row is tinted";
        // What the application sends once the pointer has rested a moment.
        QHelpEvent rest(QEvent::ToolTip, spot, Map()->mapToGlobal(spot));
        QCoreApplication::sendEvent(Map(), &rest);
        ASSERT_TRUE(QToolTip::isVisible());
    };
    window->Session().ScriptBuffer() = {QStringLiteral("create 1024"), QStringLiteral("alloc 100"), QStringLiteral("alloc 200"),
                              QStringLiteral("capture \"%1\"").arg(path)};
    EXPECT_TRUE(Choose(&MainMenu::playScript));
    heapAddresses.push_back(Map()->base);
    return FileBytes(path);
}

TEST_F(MapWindowTest, ACaptureIsTheSameWhereverThePointerRests)
{
    const eventtest::ScopedClock clock(eventtest::FixedClock);
    // The list shows addresses, so both heaps must lie at one. The system usually gives the
    // second heap the range the first one left, but not when something else took it meanwhile
    // (a tooltip's buffer, say): then the pair is taken again.
    QByteArray away;
    QByteArray resting;
    for (int attempt = 0; attempt < 5; ++attempt) {
        away = CaptureOfScript(false);
        resting = CaptureOfScript(true);
        if (heapAddresses.end()[-2] == heapAddresses.back())
            break;
    }
    ASSERT_FALSE(away.isEmpty());
    ASSERT_EQ(heapAddresses.end()[-2], heapAddresses.back()) << "five pairs of heaps, none at one address";
    EXPECT_TRUE(away == resting) << "the capture shows what only the pointer put there";
    EXPECT_FALSE(Map()->ChangeMarks().empty()) << "the last step's marks stay in both";
    EXPECT_FALSE(QToolTip::isVisible()) << "the tooltip went before the capture";
    EXPECT_NE(Map()->MarkedBlock(), nullptr) << "the hover mark is back once the capture is taken";
}

// The rows of the map's rows (0 to 9 in a row of 10) in which a block number leaves ink: the
// pixels of no colour the map paints, which only the digits' smoothed edges have.
std::set<int> LabelInkRows(const QImage &map, int rowHeight)
{
    const QImage image = map.convertToFormat(QImage::Format_RGB32);
    std::set<QRgb> painted{qRgb(0, 0, 0), ChangeMarkColor().rgb(), image.pixel(image.width() - 1, image.height() - 1)};
    for (const MapColor color : {MapColor::heapArea, MapColor::freeBlock, MapColor::allocatedBlock, MapColor::freeSelected,
                                 MapColor::allocatedSelected})
        painted.insert(FromColorRef(MapColorRef(color)).rgb());
    std::set<int> rows;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!painted.contains(image.pixel(x, y)))
                rows.insert(y % rowHeight);
    return rows;
}

// Labels 0 to 4 on pieces of several widths; blocks 3 and 4 are the last step's.
const QStringList kLabelledHeap{QStringLiteral("create 1024"), QStringLiteral("alloc 100"), QStringLiteral("alloc 20"),
                                QStringLiteral("alloc 4"), QStringLiteral("alloc 300")};

// Seven rows of ink (the character height of a 10-pixel row), between the line of the block's
// colour under the top outline and the one over the bottom outline.
const std::set<int> kSevenRowsOfTen{2, 3, 4, 5, 6, 7, 8};

TEST_F(MapWindowTest, BlockNumbersAreSevenPixelsTallInsideTheirRowsAtTheOpeningSize)
{
    for (const QString &line : kLabelledHeap)
        window->Session().ScriptBuffer() << line;
    ASSERT_TRUE(Choose(&MainMenu::playScript));
    const QImage map = Map()->grab().toImage();
    EXPECT_EQ(LabelInkRows(map, Map()->rowHeight), kSevenRowsOfTen);
}

TEST(MapRender, BlockNumbersAreSevenPixelsTallInsideTheirRows)
{
    const QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("labels.script"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kLabelledHeap.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    }
    CommandLine line;
    line.mode = CommandLine::Mode::render;
    line.script = script;
    line.outputFolder = folder.filePath(QStringLiteral("out"));
    line.each = true;
    QString printed;
    QString errors;
    QTextStream out(&printed);
    QTextStream err(&errors);
    ASSERT_EQ(RenderScript(line, out, err), 0) << errors.toStdString();
    const QStringList images = printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(images.isEmpty());
    const QImage last(images.last());
    ASSERT_FALSE(last.isNull());
    EXPECT_EQ(LabelInkRows(last, 10), kSevenRowsOfTen);
}

// The pixels of a block's label: as wide as the label, centred in the piece, over the rows
// between the lines of the block's colour inside its outline.
QImage LabelPixels(const QImage &map, const Rect &piece, int labelWidth)
{
    return map.copy(piece.left + (piece.Width() - labelWidth) / 2, piece.top + 2, labelWidth, piece.Height() - 3)
        .convertToFormat(QImage::Format_RGB32);
}

// Block 0's label as it shows unmarked, under the change mark and under the hover mark, at
// the zoom reached with Ctrl+= from the opening zoom.
class MarkedLabelTest : public MapWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(MarkedLabelTest, ANumberIsWholeUnderEveryMark)
{
    // Block 0 is a little wider than its number at zoom 1.
    window->Session().ScriptBuffer() = {QStringLiteral("create 65536"), QStringLiteral("alloc 100")};
    ASSERT_TRUE(Choose(&MainMenu::playScript));
    // On the block's left edge, the zoom keeps all of it in view.
    const QPoint onBlock(Map()->Locations(0).at(0).left, InsideBlock(0).y());
    QTest::mouseMove(Map(), onBlock);
    for (int zoom = 1; zoom < GetParam(); zoom *= 2)
        WheelZoom(*Map(), onBlock, 1);
    ASSERT_EQ(Map()->Zoom(), GetParam());
    QTest::mouseMove(window.get(), QPoint(-20, -20));
    ASSERT_EQ(Map()->ChangeMarks(), (std::vector<std::size_t>{0, 1}));
    // Block 0 selected in every picture, by a click on it.
    const auto select = [&] {
        QTest::mouseClick(Map(), Qt::LeftButton, {}, InsideBlock(0));
        QTest::mouseMove(window.get(), QPoint(-20, -20));
        ASSERT_TRUE(Map()->IsBlockSelected(0));
    };
    select();
    const auto label = [&] {
        const QImage map = Map()->grab().toImage();
        const Rect piece = Map()->Locations(0).at(0);
        EXPECT_TRUE(piece.left >= 0 && piece.right < Map()->width()) << "the piece and its number are in view";
        const QFontMetrics metrics(MapLabelStyleFor(window->Client()->font(), Map()->rowHeight).font);
        return LabelPixels(map, piece, metrics.horizontalAdvance(QStringLiteral("0")));
    };
    const QImage changed = label();
    QTest::mouseMove(Map(), InsideBlock(0));
    ASSERT_NE(Map()->MarkedBlock(), nullptr);
    const QImage hovered = label();
    QTest::mouseMove(window.get(), QPoint(-20, -20));
    Click(controls::kSmallAllocButton); // marks other blocks
    select();
    ASSERT_EQ(std::count(Map()->ChangeMarks().begin(), Map()->ChangeMarks().end(), 0u), 0);
    const QImage plain = label();
    EXPECT_TRUE(changed == plain) << "the change mark cuts the number";
    EXPECT_TRUE(hovered == plain) << "the hover mark cuts the number";
}

INSTANTIATE_TEST_SUITE_P(Zooms, MarkedLabelTest, ::testing::Values(1, 16));

// The widest run of pixels of the colour in each of the rows top..bottom-1 of the image.
std::vector<int> WidestRuns(const QImage &image, QRgb color, int top, int bottom)
{
    std::vector<int> widest;
    for (int y = top; y < bottom; ++y) {
        int best = 0;
        for (int x = 0, run = 0; x < image.width(); ++x) {
            run = image.pixel(x, y) == color ? run + 1 : 0;
            best = std::max(best, run);
        }
        widest.push_back(best);
    }
    return widest;
}

// Full heaps at the opening size and zoom 1, one block freed in the middle of the map.
struct FullHeap {
    const char *name;
    std::uint32_t size;
    int runs; // of alloc1k 1
    int freed;
    int pieceWidth;   // of each block
    bool hoverable; // whether a block can be pointed at: pieces of no width hold no point
};

void PrintTo(const FullHeap &heap, std::ostream *out) { *out << heap.name; }

class NarrowMarksTest : public MapWindowTest, public ::testing::WithParamInterface<FullHeap> {};

TEST_P(NarrowMarksTest, MarksOfBlocksOfAPixelOrLessAreTwoPixelsWide)
{
    const FullHeap &heap = GetParam();
    window->Session().ScriptBuffer() = {QStringLiteral("create %1").arg(heap.size)};
    for (int i = 0; i < heap.runs; ++i)
        window->Session().ScriptBuffer() << QStringLiteral("alloc1k 1");
    window->Session().ScriptBuffer() << QStringLiteral("free %1").arg(heap.freed);
    ASSERT_TRUE(Choose(&MainMenu::playScript));
    ASSERT_EQ(Map()->ChangeMarks().size(), 1u);
    const std::size_t freed = Map()->ChangeMarks().front();
    const QImage changed = Map()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const Rect piece = Map()->Locations(freed).at(0);
    ASSERT_EQ(piece.Width(), heap.pieceWidth);
    for (const int run : WidestRuns(changed, ChangeMarkColor().rgb(), piece.top + 1, piece.bottom))
        EXPECT_GE(run, 2) << "the change mark is two pixels wide in every row of the block";
    if (!heap.hoverable)
        return;

    // A pixel of the row that a block's piece covers.
    QPoint spot(Map()->width() / 2, 55);
    while (spot.x() < Map()->width() && BlockFromPoint(*Map(), spot.x(), spot.y()) < 0)
        spot.rx()++;
    QTest::mouseMove(Map(), spot);
    ASSERT_NE(Map()->MarkedBlock(), nullptr);
    const std::ptrdiff_t hoveredIndex = BlockFromPoint(*Map(), spot.x(), spot.y());
    const Rect hoveredPiece = Map()->Locations(static_cast<std::size_t>(hoveredIndex)).at(0);
    const QImage hovered = Map()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb highlight = Map()->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    for (const int run : WidestRuns(hovered, highlight, hoveredPiece.top, hoveredPiece.bottom + 1))
        EXPECT_GE(run, 2) << "the hover frame is two pixels wide in every row of the block";
}

INSTANTIATE_TEST_SUITE_P(FullHeaps, NarrowMarksTest,
                         ::testing::Values(FullHeap{"Full256K", 262144, 16, 8000, 0, false},
                                           FullHeap{"Full16K", 16384, 1, 500, 1, true}),
                         hwtest::CaseName());

// File > Export Map... as a drawing: the log and the status bar say where the map went, the
// drawing renders at the map's size in pixels, and its title names the program and the heap.
TEST_F(MapWindowTest, AnExportedDrawingIsTheMapsSizeAndSaysWhereItWent)
{
    window->Session().ScriptBuffer() = {QStringLiteral("create 4096"), QStringLiteral("alloc 100")};
    ASSERT_TRUE(Choose(&MainMenu::playScript));
    window->resize(1400, window->height()); // a map 1,071 pixels wide
    QCoreApplication::processEvents();
    const QTemporaryDir dir;
    DialogSeams seams;
    seams.answer = dir.filePath(QStringLiteral("map.svg"));
    QMenu *file = window->Menu().file;
    file->popup(window->mapToGlobal(QPoint(10, 10)));
    file->hide();
    ASSERT_TRUE(window->Menu().exportMap->isEnabled());
    window->Menu().exportMap->trigger();

    const QString said = QStringLiteral("Exported the map to %1").arg(*seams.answer);
    EXPECT_EQ(LogTexts().last(), said);
    EXPECT_EQ(window->StatusBar()->ChangeText(), said);
    QSvgRenderer drawing(*seams.answer);
    ASSERT_TRUE(drawing.isValid());
    EXPECT_EQ(Map()->width(), 1071);
    EXPECT_EQ(drawing.defaultSize(), QSize(Map()->width(), Map()->RowsHeight()));
    const QByteArray svg = FileBytes(*seams.answer);
    const QRegularExpressionMatch title = QRegularExpression(QStringLiteral("<title>([^<]*)</title>")).match(QString::fromUtf8(svg));
    ASSERT_TRUE(title.hasMatch());
    EXPECT_EQ(title.captured(1), QStringLiteral("Heapwright memory map of a heap of 4096 bytes"));
}

MapOverview *Overview(const MainWindow &window) { return window.findChild<MapOverview *>(); }

TEST_F(MapWindowTest, TheOverviewLiesUnderThePanesAcrossTheMapsColumns)
{
    MapOverview *overview = Overview(*window);
    ASSERT_NE(overview, nullptr);
    const auto *legend = window->findChild<MapLegend *>();
    const QRect inWindow(overview->mapTo(window.get(), QPoint(0, 0)), overview->size());
    EXPECT_GE(inWindow.top(), window->Client()->geometry().bottom() + 1) << "under the panes";
    EXPECT_LE(inWindow.bottom(), legend->mapTo(window.get(), QPoint(0, 0)).y()) << "above the legend";
    EXPECT_LE(overview->height(), 20) << "a thin row";
    const QRect strip = overview->StripRect().translated(inWindow.topLeft());
    const QPoint mapLeft = Map()->mapTo(window.get(), QPoint(0, 0));
    EXPECT_EQ(strip.left(), mapLeft.x());
    EXPECT_EQ(strip.width(), Map()->width()) << "one column per column of the map";

    // Wider, the strip follows the map.
    window->resize(window->width() + 200, window->height() + 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(overview->StripRect().translated(overview->mapTo(window.get(), QPoint(0, 0))).left(),
              Map()->mapTo(window.get(), QPoint(0, 0)).x());
    EXPECT_EQ(overview->StripRect().width(), Map()->width());
}

TEST_F(MapWindowTest, TheOverviewShadesEachSliceByWhatItHolds)
{
    // Half the heap allocated in one block, then the free rest.
    window->Session().ScriptBuffer() = {QStringLiteral("create 4096"), QStringLiteral("alloc 2000")};
    ASSERT_TRUE(Choose(&MainMenu::playScript));
    MapOverview *overview = Overview(*window);
    const QImage shown = overview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect strip = overview->StripRect();
    const auto colour = [](MapColor c) { return FromColorRef(MapColorRef(c)).rgb(); };
    const auto at = [&](double share, int row) { return shown.pixel(strip.left() + static_cast<int>(share * strip.width()), strip.top() + row); };
    EXPECT_EQ(shown.pixel(strip.left(), strip.top() + 1), colour(MapColor::heapArea)) << "the region's header";
    EXPECT_EQ(at(0.25, 1), colour(MapColor::allocatedBlock));
    EXPECT_EQ(at(0.25, strip.height() - 1), colour(MapColor::allocatedBlock)) << "all of the slice is allocated";
    EXPECT_EQ(at(0.75, 1), colour(MapColor::freeBlock));
    // The slice across the end of the allocated block holds both, allocated above free.
    const std::uint32_t end = 40 + 2000;
    const int boundary = static_cast<int>(end * static_cast<double>(strip.width()) / 4096);
    const QRgb top = shown.pixel(strip.left() + boundary, strip.top());
    const QRgb bottom = shown.pixel(strip.left() + boundary, strip.bottom());
    EXPECT_TRUE(top == colour(MapColor::allocatedBlock) || top == colour(MapColor::heapArea));
    EXPECT_TRUE(bottom == colour(MapColor::freeBlock) || bottom == colour(MapColor::heapArea));
    EXPECT_TRUE(overview->FrameRects().empty()) << "no frame at zoom 1";
}

TEST_F(MapWindowTest, DraggingTheOverviewsFrameScrollsTheZoomedMap)
{
    window->Session().ScriptBuffer() = {QStringLiteral("create 65536"), QStringLiteral("alloc 30000")};
    ASSERT_TRUE(Choose(&MainMenu::playScript));
    EXPECT_EQ(window->StatusBar()->ZoomText(), QStringLiteral("Zoom 1\u00D7"));
    WheelZoom(*Map(), QPoint(5, 5), 2);
    ASSERT_EQ(Map()->Zoom(), 4);
    EXPECT_EQ(window->StatusBar()->ZoomText(), QStringLiteral("Zoom 4\u00D7"));
    Map()->repaint();
    MapOverview *overview = Overview(*window);
    const QRect strip = overview->StripRect();
    const int rows = Map()->lastLayout.rows;
    std::vector<QRect> frames = overview->FrameRects();
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(rows)) << "the same part of every row";
    EXPECT_NEAR(frames[0].width(), strip.width() / rows / 4.0, 2.0) << "a quarter of each row's share";
    const QRgb highlight = Map()->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    EXPECT_EQ(overview->grab().toImage().convertToFormat(QImage::Format_RGB32).pixel(frames[3].left(), frames[3].center().y()),
              highlight)
        << "the frames are drawn";

    // Pressed in a frame and dragged right by a third of a row's share.
    const QPoint from(frames[2].center().x(), strip.center().y());
    const QPoint to = from + QPoint(strip.width() / rows / 3, 0);
    QTest::mousePress(overview, Qt::LeftButton, {}, from);
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), overview->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(overview, &drag);
    QTest::mouseRelease(overview, Qt::LeftButton, {}, to);
    Map()->repaint();
    frames = overview->FrameRects();
    EXPECT_NEAR(frames[2].center().x(), to.x(), 3) << "the frame followed the pointer";
    // The map shows the bytes under the pointer in the middle of its view.
    const double rowShare = static_cast<double>(strip.width()) / rows;
    const double inRow = std::fmod(to.x() - strip.left() + 0.5, rowShare) / rowShare;
    EXPECT_NEAR(Map()->ScrollX() + Map()->width() / 2, inRow * Map()->lastLayout.layoutWidth, 4);
}

TEST_F(MapWindowTest, AZoomedMapShowsPaddingLighterAndZoomOneDoesNot)
{
    // Block 0 asks for one byte of its four.
    window->Session().ScriptBuffer() = {QStringLiteral("create 1024"), QStringLiteral("alloc 1"), QStringLiteral("alloc 200")};
    ASSERT_TRUE(Choose(&MainMenu::playScript));
    const QRgb padding = MapPaddingColor(FromColorRef(MapColorRef(MapColor::allocatedBlock))).rgb();
    // The columns of the map's picture that show the padding colour.
    const auto paddingColumns = [&] {
        const QImage image = Map()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        std::set<int> columns;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == padding)
                    columns.insert(x);
        return columns;
    };
    EXPECT_TRUE(paddingColumns().empty()) << "zoom 1 draws as it always did";
    const Rect block = Map()->Locations(0).at(0);
    WheelZoom(*Map(), QPoint(block.left, block.top + 5), 3);
    ASSERT_EQ(Map()->Zoom(), 8);
    const std::set<int> columns = paddingColumns();
    const Rect zoomed = Map()->Locations(0).at(0);
    ASSERT_FALSE(columns.empty()) << "the padding shows";
    // The last three of the block's four bytes, give or take a column.
    EXPECT_GE(*columns.begin(), zoomed.left + zoomed.Width() / 4 - 1);
    EXPECT_LE(*columns.begin(), zoomed.left + zoomed.Width() / 4 + 1);
    EXPECT_LT(*columns.rbegin(), std::min(zoomed.right, Map()->width()));
}

// The legend names the padding shade and both marks, each swatch drawn in the colours the map
// draws them in.
TEST_F(MapWindowTest, TheLegendNamesPaddingAndBothMarks)
{
    auto *legend = window->findChild<MapLegend *>();
    const QImage shown = legend->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::map<QString, std::set<QRgb>> swatches; // the colours of each swatch, by its name
    for (QWidget *child : legend->findChildren<QWidget *>()) {
        if (child->accessibleName().isEmpty() || qobject_cast<QLabel *>(child))
            continue;
        const QRect r = child->geometry();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                swatches[child->accessibleName()].insert(shown.pixel(x, y));
        const bool newEntry =
            QStringList{QStringLiteral("Padding"), QStringLiteral("Changed"), QStringLiteral("Pointer")}.contains(child->accessibleName());
        EXPECT_TRUE(!newEntry || !child->toolTip().isEmpty()) << "says what it stands for";
    }
    const QColor allocated = FromColorRef(MapColorRef(MapColor::allocatedBlock));
    EXPECT_TRUE(swatches[QStringLiteral("Padding")].contains(MapPaddingColor(allocated).rgb()));
    EXPECT_TRUE(swatches[QStringLiteral("Changed")].contains(ChangeMarkColor().rgb()));
    EXPECT_TRUE(swatches[QStringLiteral("Pointer")].contains(Map()->palette().color(QPalette::Active, QPalette::Highlight).rgb()));
}

// A full 256K heap with the overview, zoomed in 16 times, with a block marked: kept for a
// person to look at.
TEST_F(MapWindowTest, ScreenshotOfAFull256KHeapWithTheOverview)
{
    window->Session().ScriptBuffer() = {QStringLiteral("create 262144")};
    for (int i = 0; i < 16; ++i)
        window->Session().ScriptBuffer() << QStringLiteral("alloc1k 1");
    window->Session().ScriptBuffer() << QStringLiteral("free 100") << QStringLiteral("free 101") << QStringLiteral("coalesce");
    ASSERT_TRUE(Choose(&MainMenu::playScript));
    ASSERT_GT(window->Session().AllocationCount(), 16000);
    WheelZoom(*Map(), QPoint(Map()->width() / 3, 25), 4);
    ASSERT_EQ(Map()->Zoom(), 16);
    QCoreApplication::processEvents();
    const QString artifacts = qEnvironmentVariable("HW_ARTIFACTS", QStringLiteral(HW_ARTIFACTS_DIR));
    ASSERT_TRUE(QDir().mkpath(artifacts));
    EXPECT_TRUE(window->grab().save(QDir(artifacts).filePath(QStringLiteral("map-256k-overview.png"))));
}

} // namespace
