#include "views/TimelineExport.h"

#include "tests/support/DialogSeams.h"
#include "tests/views/TimelineTestHost.h"
#include "tests/views/TimelineWorkload.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <string>

namespace {

QByteArray Read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct TimelineExportTest : ::testing::Test {
    TimelineExportTest()
    {
        host.view.SetSteps(PlayTimelineWorkload(2000));
        host.view.SetCurrentStep(1234);
    }
    TimelineHost host{QSize(640, 160)};
    DialogSeams dialogs;
    QTemporaryDir folder;
};

TEST_F(TimelineExportTest, ThePngIsTheViewPixelForPixelAndTheSvgHasItsSize)
{
    QImage png;
    ASSERT_TRUE(png.loadFromData(TimelinePng(host.view), "PNG"));
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), host.Shown());

    const QByteArray svg = TimelineSvg(host.view);
    QSvgRenderer renderer(svg);
    ASSERT_TRUE(renderer.isValid());
    EXPECT_EQ(renderer.defaultSize(), host.view.size());
    EXPECT_TRUE(svg.contains("<svg width=\"640\" height=\"160\"")) << "in pixels, for every reader";
    for (const TimelineFigure figure : {TimelineFigure::utilisation, TimelineFigure::fragmentation, TimelineFigure::largestFree,
                                        TimelineFigure::freeBlocks})
        EXPECT_TRUE(svg.contains(TimelineView::FigureColor(figure).name().toLatin1())) << "figure " << static_cast<int>(figure);
}

TEST_F(TimelineExportTest, ExportWritesTheFormatTheNameAsksFor)
{
    const QString png = folder.filePath("chart.PNG");
    const QString svg = folder.filePath("chart.svg");
    for (const QString &path : {png, svg}) {
        dialogs.answer = path;
        ExportTimeline(host.view, &host.view);
    }
    EXPECT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxes.join('\n').toStdString();
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_TRUE(dialogs.requests[0].save);
    EXPECT_EQ(dialogs.requests[0].title, QStringLiteral("Export Timeline"));
    EXPECT_EQ(Read(png), TimelinePng(host.view));
    EXPECT_EQ(QSvgRenderer(Read(svg)).defaultSize(), host.view.size());

    // A name of another type, or a folder that is not there: a message, and no file.
    const QString jpeg = folder.filePath("chart.jpg");
    const QString missing = folder.filePath("gone/chart.png");
    for (const QString &path : {jpeg, missing}) {
        dialogs.answer = path;
        ExportTimeline(host.view, &host.view);
        EXPECT_FALSE(QFile::exists(path));
    }
    ASSERT_EQ(dialogs.boxes.size(), 2);
    EXPECT_TRUE(dialogs.boxes[0].contains(".png or .svg")) << dialogs.boxes[0].toStdString();
    EXPECT_TRUE(dialogs.boxes[1].contains(missing)) << dialogs.boxes[1].toStdString();

    dialogs.answer.reset(); // cancelled
    ExportTimeline(host.view, &host.view);
    EXPECT_EQ(dialogs.boxes.size(), 2);
}

TEST_F(TimelineExportTest, TheFiguresAreTheHeaderAndARowForEveryStep)
{
    // The host knows each step's line and placement; the rows are written as FiguresCsvRow writes them.
    const FiguresRowOf rowOf = [&](std::int64_t step) {
        const HeapFigures &figures = host.view.Series().At(static_cast<std::size_t>(step));
        return FiguresRow{step, PlacementPolicy::best, CoalescingMode::deferred, step == 0 ? "" : "alloc \"7\"",
                          HeapMeasure{step + 1, figures}, step / 100};
    };
    std::string expected = FiguresCsvHeader();
    for (std::int64_t step = 0; step < 2000; ++step)
        expected += FiguresCsvRow(rowOf(step));
    EXPECT_EQ(TimelineCsv(host.view, rowOf).toStdString(), expected);

    const QString path = folder.filePath("figures.csv");
    dialogs.answer = path;
    ExportTimelineFigures(host.view, rowOf, &host.view);
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].defaultExtension, QStringLiteral("csv"));
    EXPECT_EQ(Read(path).toStdString(), expected);
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

} // namespace
