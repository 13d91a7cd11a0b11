// The window at a device-pixel ratio of 2: the same logical layout and hit tests as at 1, and
// drawn at the higher resolution (crisp two-pixel outlines in the map, finer text in the list).
// The ratio is fixed when the application starts, so the layout at 1 comes from this program
// run again with a scale factor of 1 and --print-layout.
#include "app/MainWindow.h"
#include "views/Gdi.h"
#include "views/AllocationList.h"
#include "views/MemoryMapView.h"
#include "views/MemoryMapLayout.h"
#include "app/MainWindowLayout.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The same window in the same state at any ratio: a 16K heap with a few blocks, one freed.
// Null when the window is never exposed.
std::unique_ptr<MainWindow> MakeWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    window->resize(760, 560);
    window->Session().DoCreateHeap(16384);
    for (std::uint32_t size : {1024u, 4096u, 100u, 2048u, 8u})
        window->Session().DoAllocate(size);
    window->Session().DoFreeBlock(*window->Session().AllocationRecord(1));
    window->UpdateControls();
    QCoreApplication::processEvents();
    return window;
}

template <typename T> T *Control(MainWindow &window, const char *id)
{
    return window.Client()->findChild<T *>(QString::fromLatin1(id));
}

// Everything that must not change with the ratio, one line per fact, in logical pixels.
QStringList Layout(MainWindow &window)
{
    QStringList lines;
    lines << QStringLiteral("window %1x%2").arg(window.width()).arg(window.height());
    const auto rect = [](const QRect &r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
    for (QWidget *control : window.Client()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!control->objectName().isEmpty())
            lines << control->objectName() + QLatin1Char(' ') + rect(control->geometry());
    }

    auto *map = Control<MemoryMapView>(window, controls::kMemoryMap);
    map->grab(); // lays the map out
    for (std::size_t i = 0; i < map->blocks.size(); ++i)
        for (const Rect &r : map->Locations(i))
            lines << QStringLiteral("block %1 %2,%3,%4,%5").arg(i).arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
    QString hits = QStringLiteral("hits");
    for (int y = 0; y < map->height(); y += 3)
        for (int x = 0; x < map->width(); x += 5)
            hits += QLatin1Char(' ') + QString::number(BlockFromPoint(*map, x, y));
    lines << hits;

    auto *list = Control<AllocationList>(window, controls::kAllocationList);
    for (int i = 0; i < list->Count(); ++i) {
        const Rect r = FromQRect(list->RowRect(i));
        lines << QStringLiteral("item %1 %2,%3,%4,%5").arg(i).arg(r.left).arg(r.top).arg(r.right).arg(r.bottom);
    }
    return lines;
}

QStringList LayoutAtRatioOne()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--print-layout")});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        return {QStringLiteral("<layout at ratio 1 failed: %1>").arg(QString::fromLocal8Bit(child.readAllStandardError()))};
    return QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class HighDpi : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = MakeWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->devicePixelRatio(), 2.0);
    }
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(HighDpi, KeepsTheLogicalLayoutAndHitTests)
{
    const QStringList atTwo = Layout(*window);
    const QStringList atOne = LayoutAtRatioOne();
    ASSERT_EQ(atOne.size(), atTwo.size()) << atOne.join(u'\n').toStdString();
    for (qsizetype i = 0; i < atOne.size(); ++i)
        EXPECT_EQ(atTwo[i].toStdString(), atOne[i].toStdString());
}

TEST_F(HighDpi, MapOutlinesAreTwoCrispDevicePixels)
{
    auto *map = Control<MemoryMapView>(*window, controls::kMemoryMap);
    const QImage image = map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), map->size() * 2);

    int checked = 0;
    for (std::size_t i = 0; i < map->blocks.size(); ++i) {
        const std::vector<Rect> pieces = map->Locations(i);
        if (pieces.size() != 1)
            continue; // only a whole piece has all four sides
        const Rect &r = pieces.front();
        // A label is centred in its piece and may reach into the outline rows; wide pieces
        // keep their labels well away from the corners checked here.
        if (r.Width() < 60 || r.bottom >= map->height() || r.right >= map->width())
            continue;
        const QRgb fill = image.pixel(2 * r.left + 2, 2 * r.top + 2);
        const auto expectBlack = [&](int x, int y) {
            ASSERT_EQ(image.pixel(x, y), qRgb(0, 0, 0)) << "block " << i << " at device " << x << "," << y;
        };
        for (int dx = 0; dx < 20; ++dx)
            for (int y : {2 * r.top, 2 * r.top + 1, 2 * r.bottom, 2 * r.bottom + 1}) {
                expectBlack(2 * r.left + dx, y);
                expectBlack(2 * r.right - 1 - dx, y);
            }
        for (int y = 2 * r.top; y < 2 * r.bottom; ++y)
            for (int x : {2 * r.left, 2 * r.left + 1, 2 * r.right, 2 * r.right + 1})
                expectBlack(x, y);
        if (HasFatalFailure())
            return;
        // Just inside the outline the fill starts at once, with nothing blended between.
        EXPECT_EQ(image.pixel(2 * r.left + 2, 2 * r.top + 3), fill);
        EXPECT_EQ(image.pixel(2 * r.left + 3, 2 * r.top + 2), fill);
        EXPECT_NE(fill, qRgb(0, 0, 0));
        ++checked;
    }
    EXPECT_GT(checked, 0) << "no block was drawn as one whole piece";
}

// Upscaled text would repeat every pixel as a 2 x 2 square; text drawn for the device does not.
TEST_F(HighDpi, ListTextIsDrawnAtTheDeviceResolution)
{
    auto *list = Control<AllocationList>(*window, controls::kAllocationList);
    const QImage image = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), list->viewport()->size() * 2);
    int finer = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p)
                ++finer;
        }
    EXPECT_GT(finer, 50);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool printLayout = argc > 1 && std::strcmp(argv[1], "--print-layout") == 0;
    if (!printLayout)
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    if (printLayout) {
        std::unique_ptr<MainWindow> window = MakeWindow();
        if (!window)
            return 1;
        std::fputs(Layout(*window).join(u'\n').toUtf8().append('\n').constData(), stdout);
        return 0;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
