// heapwright --render as a whole: 40,000 allocate and coalesce lines rendered without --each
// (one image at the end is all that is painted), and map images with --each at 800 x 600.
#include "app/ScriptRender.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <chrono>
#include <random>

namespace {

// A script of `lines` lines after "create 262144": allocations of 1 to 2048 bytes, every fourth
// line a coalesce, and a capture at the end.
QString WriteScript(const QTemporaryDir &folder, int lines, bool capture)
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
    if (capture)
        file.write("capture \"end.bmp\"\r\n");
    return path;
}

// Renders the script once per iteration into a fresh folder; returns the seconds it took.
double Render(benchmark::State &state, CommandLine &line, const QTemporaryDir &folder)
{
    QString printed;
    QString errors;
    line.outputFolder = folder.filePath(QStringLiteral("out%1").arg(state.iterations()));
    QTextStream out(&printed);
    QTextStream err(&errors);
    const auto start = std::chrono::steady_clock::now();
    if (RenderScript(line, out, err) != 0)
        state.SkipWithError(errors.toStdString().c_str());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_RenderWithoutEach(benchmark::State &state)
{
    QTemporaryDir folder;
    CommandLine line;
    line.mode = CommandLine::Mode::render;
    line.script = WriteScript(folder, static_cast<int>(state.range(0)), true);
    for (auto _ : state)
        state.SetIterationTime(Render(state, line, folder));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RenderWithoutEach)->Arg(40000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// A map image after each of 1,000 lines at 800 x 600; images_per_second is the figure.
void BM_RenderEachMapImage(benchmark::State &state)
{
    QTemporaryDir folder;
    CommandLine line;
    line.mode = CommandLine::Mode::render;
    line.script = WriteScript(folder, 1000, false);
    line.size = QSize(800, 600);
    line.each = true;
    double seconds = 0;
    for (auto _ : state) {
        const double took = Render(state, line, folder);
        seconds += took;
        state.SetIterationTime(took);
    }
    state.counters["images_per_second"] = 1000.0 * static_cast<double>(state.iterations()) / seconds;
}
BENCHMARK(BM_RenderEachMapImage)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
