// heapwright --render as a whole: 40,000 allocate and coalesce lines rendered without --each
// (one image at the end is all that is painted), map images with --each at 800 x 600, and the
// page of every step of 1,000 lines (--format html).
#include "app/RenderImages.h"
#include "app/ScriptRender.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include <chrono>
#include <random>

namespace {

// A script of `lines` lines after "create 262144": allocations of 1 to 2048 bytes, every fourth
// line a coalesce, and a capture at the end.
QString WriteScript(const QTemporaryDir &folder, int lines)
{
    const QString path = folder.filePath(QStringLiteral("long.script"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("create 262144\r\n");
    std::mt19937 random(11);
    for (int i = 1; i < lines; ++i) {
        if (i % 4 == 0)
            file.write("coalesce\r\n");
        else
            file.write(QByteArray("alloc ") + QByteArray::number(1 + random() % 2048) + "\r\n");
    }
    file.write("capture \"end.bmp\"\r\n");
    return path;
}

// The 1,000 lines of the --each render: after "create 65536", allocations of 1 to 512 bytes,
// frees of one of the first 40 entries and now and then a coalesce.
QString WriteEachScript(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("each.script"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("create 65536\r\n");
    std::mt19937 random(7);
    for (int i = 1; i < 1000; ++i) {
        const unsigned roll = random() % 10;
        if (roll < 6)
            file.write(QByteArray("alloc ") + QByteArray::number(1 + random() % 512) + "\r\n");
        else if (roll < 9)
            file.write(QByteArray("free ") + QByteArray::number(random() % 40) + "\r\n");
        else
            file.write("coalesce\r\n");
    }
    return path;
}

// Renders the script once per iteration into a fresh folder; returns the seconds it took and
// adds the images written to `images`.
double Render(benchmark::State &state, CommandLine &line, const QTemporaryDir &folder, double *images = nullptr)
{
    QString printed;
    QString errors;
    line.outputFolder = folder.filePath(QStringLiteral("out%1").arg(state.iterations()));
    QTextStream out(&printed);
    QTextStream err(&errors);
    const auto start = std::chrono::steady_clock::now();
    // A free past the list fails the render's exit status; the images are written all the same.
    benchmark::DoNotOptimize(RenderScript(line, out, err));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.flush();
    if (images)
        *images += static_cast<double>(printed.count(QLatin1Char('\n')));
    return seconds;
}

void BM_RenderWithoutEach(benchmark::State &state)
{
    QTemporaryDir folder;
    CommandLine line;
    line.mode = CommandLine::Mode::render;
    line.script = WriteScript(folder, static_cast<int>(state.range(0)));
    for (auto _ : state)
        state.SetIterationTime(Render(state, line, folder));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderWithoutEach)->Arg(40000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// A map image after each line of 1,000 that changes the heap, at 800 x 600; images_per_second
// is the figure.
void BM_RenderEachMapImage(benchmark::State &state)
{
    QTemporaryDir folder;
    CommandLine line;
    line.mode = CommandLine::Mode::render;
    line.script = WriteEachScript(folder);
    line.size = QSize(800, 600);
    line.each = true;
    double seconds = 0;
    double images = 0;
    for (auto _ : state) {
        const double took = Render(state, line, folder, &images);
        seconds += took;
        state.SetIterationTime(took);
    }
    state.counters["images"] = images / static_cast<double>(state.iterations());
    state.counters["images_per_second"] = images / seconds;
}
BENCHMARK(BM_RenderEachMapImage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// 1,000 allocations of 1 to 200 bytes on a 256K heap: every line a step, the map gaining a block
// at each, up to a thousand blocks with their labels.
QString WriteGrowingScript(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("growing.script"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("create 262144\r\n");
    std::mt19937 random(5);
    for (int i = 1; i < 1000; ++i)
        file.write(QByteArray("alloc ") + QByteArray::number(1 + random() % 200) + "\r\n");
    return path;
}

// The page of --format html of a 1,000-line script with --each, at the default size (a map of
// 800 pixels) and with captions: the seconds for the whole render and page_MB, the page's size.
// Arg 0: the mixed script of the --each images (651 steps); 1: the growing one (1,000 steps).
void BM_RenderPage(benchmark::State &state)
{
    QTemporaryDir folder;
    CommandLine line;
    line.mode = CommandLine::Mode::render;
    line.script = state.range(0) == 0 ? WriteEachScript(folder) : WriteGrowingScript(folder);
    line.format = ImageFormat::html;
    line.each = true;
    line.caption = true;
    double pageBytes = 0;
    double steps = 0;
    for (auto _ : state) {
        state.SetIterationTime(Render(state, line, folder));
        QFile page(QDir(line.outputFolder).filePath(QFileInfo(line.script).completeBaseName() + QStringLiteral(".html")));
        pageBytes = static_cast<double>(page.size());
        if (page.open(QIODevice::ReadOnly))
            steps = static_cast<double>(page.readAll().count("<section"));
    }
    state.counters["page_MB"] = pageBytes / 1e6;
    state.counters["steps"] = steps;
}
BENCHMARK(BM_RenderPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

namespace {

// The PNG bytes of one map-like image of 800 x 250: a few colours and antialiased digits.
void BM_PalettePngOfAMap(benchmark::State &state)
{
    QImage image(800, 250, QImage::Format_RGB32);
    image.fill(QColor(0, 128, 0));
    {
        QPainter painter(&image);
        for (int x = 0; x < 800; x += 40) {
            painter.fillRect(x + 2, 2, 36, 246, x % 80 ? QColor(192, 192, 192) : QColor(255, 255, 255));
            painter.drawText(x + 4, 20, QString::number(x / 40));
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(PalettePng(image).size());
}
BENCHMARK(BM_PalettePngOfAMap)->Unit(benchmark::kMicrosecond);

} // namespace
