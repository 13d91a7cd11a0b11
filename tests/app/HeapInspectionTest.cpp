// The heap inspection in the real window: the status bar's figures, the legend, the hover marks
// across the two views, zoom from the keyboard, File > Export Map, and screenshots of a full
// heap as a person sees it.
#include "views/Gdi.h"
#include "tests/app/MainWindowFixture.h"

#include "app/MainMenu.h"
#include "tests/support/DialogSeams.h"
#include "views/HeapStatusBar.h"
#include "views/MapExport.h"
#include "views/MapLegend.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolTip>


namespace {

using namespace resources;
using namespace controls;

class InspectionTest : public MainWindowFixture {
protected:
    // The widget a person reaches at this point of the widget, by the window's hit testing.
    QWidget *At(QWidget *widget, QPoint point) const
    {
        return window->childAt(widget->mapTo(window.get(), point));
    }

    QStringList Figures() const
    {
        QStringList texts;
        for (int f = 0; f < HeapStatusBar::kFigureCount; ++f)
            texts << window->StatusBar()->FigureText(static_cast<HeapStatusBar::Figure>(f));
        return texts;
    }

    // Where a picture for a person to look at is kept: build/artifacts unless HW_ARTIFACTS says.
    static QString ArtifactPath(const QString &name)
    {
        const QString artifacts = qEnvironmentVariable("HW_ARTIFACTS", QStringLiteral(HW_ARTIFACTS_DIR));
        QDir().mkpath(artifacts);
        return QDir(artifacts).filePath(name);
    }

    // A point inside the block's first piece, clear of its outline.
    QPoint InBlock(std::size_t block) const
    {
        Map()->grab(); // lays the map out
        const Rect piece = Map()->Locations(block).at(0);
        return QPoint(piece.left + 1, piece.top + 2);
    }
};

TEST_F(InspectionTest, StatusBarShowsTheFiguresOfEveryWalkUnderThePanes)
{
    EXPECT_EQ(Figures(), QStringList({"", "", "", ""})) << "no heap, no figures";
    CreateHeapWithButton(1);
    EXPECT_EQ(Figures(), QStringList({"Largest free: 984 bytes", "Free blocks: 1", "Fragmentation: 0.0 %",
                                      "Utilisation: 0.0 %"}));
    for (int i = 0; i < 4; ++i)
        window->Session().DoAllocate(100);
    window->Session().DoFreeBlock(*window->Session().AllocationRecord(0));
    window->Session().DoFreeBlock(*window->Session().AllocationRecord(2));
    // 100 + 100 + 536 bytes free, 536 the largest: 1 - 536/736 = 27.2 %; 200 of 1024 bytes asked.
    EXPECT_EQ(Figures(), QStringList({"Largest free: 536 bytes", "Free blocks: 3",
                                      "Fragmentation: 27.2 %", "Utilisation: 19.5 %"}));

    HeapStatusBar *bar = window->StatusBar();
    EXPECT_GE(bar->mapTo(window.get(), QPoint(0, 0)).y(), window->Client()->geometry().bottom()) << "under the panes";
    const QPoint figure = bar->findChildren<QLabel *>().back()->geometry().center();
    EXPECT_TRUE(bar->isAncestorOf(At(bar, figure)) || At(bar, figure) == bar) << "not covered";
    EXPECT_TRUE(window->rect().contains(bar->mapTo(window.get(), figure)));

    window->ShowChangeText("split block 3");
    EXPECT_EQ(bar->ChangeText(), "split block 3");
    Click(kFreeHeapButton);
    EXPECT_EQ(Figures(), QStringList({"", "", "", ""}));
}

// At the window's opening size the four figures show whole, with the widest numbers a heap of
// the size box gives, and a change text too long for the room left is cut, not the figures.
TEST_F(InspectionTest, StatusBarFiguresShowWholeBesideALongChangeText)
{
    CreateHeapWithButton(256);
    window->Session().DoAllocate(100000);
    window->Session().DoFreeBlock(*window->Session().AllocationRecord(0));
    Click(kSmallAllocButton);
    HeapStatusBar *bar = window->StatusBar();
    // The change text said again until it is wider than the whole status bar.
    ASSERT_FALSE(bar->ChangeText().isEmpty());
    QString longChange = bar->ChangeText();
    while (bar->fontMetrics().horizontalAdvance(longChange) <= bar->width())
        longChange += QStringLiteral(", ") + bar->ChangeText();
    ASSERT_GT(bar->fontMetrics().horizontalAdvance(longChange), bar->width());

    for (const QString &change : {bar->ChangeText(), longChange}) {
        window->ShowChangeText(change);
        QCoreApplication::processEvents();
        QLabel *changeLabel = nullptr;
        int figuresLeft = bar->width();
        for (QLabel *label : bar->findChildren<QLabel *>()) {
            if (label->text() == change) {
                changeLabel = label;
                continue;
            }
            const QRect inWindow(label->mapTo(window.get(), QPoint(0, 0)), label->size());
            EXPECT_TRUE(window->rect().contains(inWindow)) << qPrintable(label->text());
            EXPECT_GE(label->contentsRect().width(), label->fontMetrics().horizontalAdvance(label->text()))
                << "cut: " << qPrintable(label->text());
            EXPECT_FALSE(label->toolTip().isEmpty()) << "each figure names itself in full";
            figuresLeft = std::min(figuresLeft, label->x());
        }
        ASSERT_NE(changeLabel, nullptr);
        EXPECT_LE(changeLabel->geometry().right(), figuresLeft) << "the change text stays left of the figures";
        EXPECT_EQ(changeLabel->toolTip(), change) << "whole in its tooltip";
    }
    EXPECT_TRUE(window->grab().save(ArtifactPath("inspect-status-bar.png")));
}

TEST_F(InspectionTest, LegendSwatchesShowTheColoursTheMapPaints)
{
    CreateHeapWithButton(1);
    window->Session().DoAllocate(100);
    auto *legend = window->findChild<MapLegend *>();
    ASSERT_NE(legend, nullptr);
    EXPECT_GE(legend->mapTo(window.get(), QPoint(0, 0)).y(), window->Client()->geometry().bottom()) << "under the panes";
    const QImage shown = legend->grab().toImage();
    std::map<QString, QColor> swatches; // the colour at each swatch's left, by its name
    for (QWidget *child : legend->findChildren<QWidget *>()) {
        if (!child->accessibleName().isEmpty() && !qobject_cast<QLabel *>(child))
            swatches[child->accessibleName()] = shown.pixelColor(child->geometry().topLeft() + QPoint(2, child->height() / 2));
    }
    ASSERT_EQ(swatches.size(), 7u); // with padding and the two marks

    const auto mapColourAt = [this](QPoint point) { return Map()->grab().toImage().pixelColor(point); };
    window->Session().Select(-1);
    EXPECT_EQ(swatches["Allocated"], mapColourAt(InBlock(0)));
    EXPECT_EQ(swatches["Free"], mapColourAt(InBlock(1)));
    EXPECT_EQ(swatches["Header and gap"], mapColourAt(QPoint(5, 5)));
    window->Session().Select(0);
    EXPECT_EQ(swatches["Selected"], mapColourAt(InBlock(0)));
}

TEST_F(InspectionTest, HoverMarksTheBlockInTheOtherViewAndKeepsTheSelection)
{
    CreateHeapWithButton(4);
    window->Session().DoAllocate(100);
    window->Session().DoAllocate(200);
    window->Session().Select(0);
    const QPoint onBlock1 = InBlock(1);
    QWidget *target = At(Map(), onBlock1);
    ASSERT_EQ(target, Map());
    QTest::mouseMove(target, onBlock1);
    EXPECT_EQ(List()->HoverAddress(), window->Session().AllocationRecord(1)->data);
    EXPECT_EQ(Map()->MarkedBlock(), window->Session().AllocationRecord(1)->data);
    EXPECT_EQ(List()->Selected(), 0);

    const Rect row2 = FromQRect(List()->RowRect(2));
    QWidget *rows = At(List()->viewport(), QPoint(row2.left + 5, row2.top + 2));
    ASSERT_EQ(rows, List()->viewport());
    QTest::mouseMove(rows, QPoint(row2.left + 5, row2.top + 2));
    EXPECT_EQ(Map()->MarkedBlock(), window->Session().AllocationRecord(2)->data);
    EXPECT_EQ(List()->Selected(), 0);
    EXPECT_EQ(window->MapHost().QuerySelected(), window->Session().AllocationRecord(0)->data);
}

TEST_F(InspectionTest, ZoomKeysStepAroundThePointerAndCtrlZeroRestores)
{
    CreateHeapWithButton(64);
    for (int i = 0; i < 8; ++i)
        window->Session().DoAllocate(1024);
    Map()->grab();
    std::vector<std::vector<Rect>> before;
    for (std::size_t i = 0; i < Map()->blocks.size(); ++i)
        before.push_back(Map()->Locations(i));
    const auto key = [this](Qt::Key k) {
        QTest::keyClick(window.get(), k, Qt::ControlModifier);
        Map()->grab();
    };
    key(Qt::Key_Equal);
    EXPECT_EQ(Map()->Zoom(), 2);
    key(Qt::Key_Equal);
    key(Qt::Key_Equal);
    EXPECT_EQ(Map()->Zoom(), 8);
    EXPECT_TRUE(Map()->HorizontalScrollBar()->isVisible());
    key(Qt::Key_Minus);
    EXPECT_EQ(Map()->Zoom(), 4);
    key(Qt::Key_0);
    EXPECT_EQ(Map()->Zoom(), 1);
    EXPECT_FALSE(Map()->HorizontalScrollBar()->isVisible());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(Map()->Locations(i), before[i]) << "block " << i << " back where it was";
}

TEST_F(InspectionTest, PopupFreeWorksOnAZoomedMap)
{
    CreateHeapWithButton(64);
    window->Session().DoAllocate(1024);
    window->Session().DoAllocate(1024);
    Map()->ZoomAt(16, InBlock(1));
    const QPoint point = InBlock(1);
    PopupSeam popup;
    popup.choose = [](QMenu &menu) { return hwtest::MapPopupFree(menu); };
    QWidget *target = At(Map(), point);
    ASSERT_EQ(target, Map());
    QTest::mouseClick(target, Qt::RightButton, {}, point);
    EXPECT_EQ(popup.shown, 1);
    EXPECT_EQ(window->Session().AllocationRecord(1)->requested, 0u) << "freed";
    EXPECT_EQ(List()->Selected(), 1);
}

TEST_F(InspectionTest, ExportMapWritesTheChosenTypeAndReportsWhatFails)
{
    CreateHeapWithButton(4);
    window->Session().DoAllocate(100);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DialogSeams seams;
    QAction *exportMap = window->Menu().exportMap;
    ASSERT_NE(exportMap, nullptr);

    seams.answer = dir.filePath("map.png");
    exportMap->trigger();
    ASSERT_EQ(seams.requests.size(), 1u);
    EXPECT_EQ(seams.requests[0].title, "Export Map");
    EXPECT_EQ(seams.requests[0].defaultExtension, "png");
    QImage png(*seams.answer);
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), MapImage(*Map()));

    seams.answer = dir.filePath("map.svg");
    exportMap->trigger();
    QFile svg(*seams.answer);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    EXPECT_TRUE(svg.readAll().contains("<svg"));
    EXPECT_TRUE(seams.boxes.isEmpty());

    seams.answer = dir.filePath("missing/map.png");
    exportMap->trigger();
    ASSERT_EQ(seams.boxes.size(), 1);
    EXPECT_TRUE(seams.boxes[0].contains(*seams.answer));
    EXPECT_TRUE(seams.boxes[0].contains("No such file or directory")) << seams.boxes[0].toStdString();

    seams.answer = dir.filePath("map.jpg");
    exportMap->trigger();
    ASSERT_EQ(seams.boxes.size(), 2);
    EXPECT_TRUE(seams.boxes[1].contains(".png or .svg"));
    EXPECT_FALSE(QFile::exists(*seams.answer));

    seams.answer.reset(); // cancelled
    exportMap->trigger();
    EXPECT_EQ(seams.boxes.size(), 2);
}

// The window with a full 64K heap, at zoom 1 and at zoom 16 with a block's tooltip showing, as
// the screen shows them: the tooltip is a window of its own, drawn over the main window where
// it stands. Kept in build/artifacts for a person to look at.
TEST_F(InspectionTest, ScreenshotsOfAFullHeapAtZoomOneAndSixteen)
{
    CreateHeapWithButton(64);
    int count = 0;
    do {
        count = window->Session().AllocationCount();
        Click(kSmallAllocButton);
    } while (window->Session().AllocationCount() > count);
    ASSERT_EQ(window->Session().AllocationCount(), 4093);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window->grab().save(ArtifactPath("inspect-64k-zoom1.png")));

    // At the screen's corner, so that the tooltip has room to stand right of the pointer.
    window->move(window->screen()->availableGeometry().topLeft());
    Map()->ZoomAt(16, QPoint(Map()->width() / 3, 15));
    QCoreApplication::processEvents();
    // The first block on the second row, left of the middle (so that the tooltip stands to the
    // right of the pointer), wide enough to rest the pointer on.
    Map()->grab();
    QPoint point(-1, -1);
    for (std::size_t i = 0; i < Map()->blocks.size() && point.x() < 0; ++i) {
        const std::vector<Rect> pieces = Map()->Locations(i);
        if (pieces.empty())
            continue; // out of view
        const Rect &r = pieces.front();
        if (r.top == 10 && r.left > Map()->width() / 8 && r.right < Map()->width() / 3 && r.Width() > 4)
            point = QPoint(r.left + 2, r.top + 5);
    }
    ASSERT_GE(point.x(), 0);
    ASSERT_EQ(At(Map(), point), Map());
    QTest::mouseMove(Map(), point);
    QHelpEvent help(QEvent::ToolTip, point, Map()->mapToGlobal(point));
    QCoreApplication::sendEvent(Map(), &help);
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_TRUE(QToolTip::text().startsWith("Block ")) << QToolTip::text().toStdString();
    QWidget *tip = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->inherits("QTipLabel") && top->isVisible())
            tip = top;
    ASSERT_NE(tip, nullptr);
    // The window and the tooltip where they stand on the screen, on one canvas around both.
    const QRect windowArea(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect area = windowArea.united(tip->geometry());
    QPixmap shot(area.size());
    shot.fill(Qt::black);
    {
        QPainter painter(&shot);
        painter.drawPixmap(windowArea.topLeft() - area.topLeft(), window->grab());
        painter.drawPixmap(tip->pos() - area.topLeft(), tip->grab());
    }
    ASSERT_TRUE(shot.save(ArtifactPath("inspect-64k-zoom16-tooltip.png")));
    QToolTip::hideText();
}

} // namespace
