// heapwright --figures as a whole: a 15,000-line script on a 1 MiB heap played once for each
// policy, and a 14,400-operation trace played once, every row written (to /dev/null). The
// session walks the heap once per line and the row reads the figures of that walk.
#include "app/FiguresRun.h"

#include "tests/trace/RandomTrace.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <random>

namespace {

constexpr int kLines = 15000;

// After "create 1048576", 200 allocations of 8 to 8192 bytes (as the buttons and the small
// requests of a script make them), then allocations and frees of one of the first 200 entries
// by chance, as many of one as of the other, until the heap is full and requests fail (900 to
// 1,300 blocks at the end, half of them free). Every free names an entry there is: without
// coalescing the entries only grow in number.
QString WriteScript(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("requests.script"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("create 1048576\r\n");
    std::mt19937 random(20261224);
    for (int i = 1; i < kLines; ++i) {
        if (i <= 200 || random() % 2 == 0)
            file.write(QByteArray("alloc ") + QByteArray::number(8 + random() % 8185) + "\r\n");
        else
            file.write(QByteArray("free ") + QByteArray::number(random() % 200) + "\r\n");
    }
    return path;
}

// Each iteration one whole run, its rows written to /dev/null.
void RunFigures(benchmark::State &state, const CommandLine &line)
{
    std::FILE *out = std::fopen("/dev/null", "w");
    QString errors;
    QTextStream err(&errors);
    for (auto _ : state) {
        if (WriteFigures(line, out, err) != 0)
            state.SkipWithError("the figures run failed");
    }
    std::fclose(out);
}

void BM_FiguresAllPolicies(benchmark::State &state)
{
    QTemporaryDir folder;
    CommandLine line;
    line.mode = CommandLine::Mode::figures;
    line.script = WriteScript(folder);
    line.allPolicies = true;
    RunFigures(state, line);
    state.counters["lines"] = 4 * kLines;
}
BENCHMARK(BM_FiguresAllPolicies)->Unit(benchmark::kMillisecond)->UseRealTime();

// A trace of 14,400 allocations, frees and reallocations of 1 to 4000 bytes, read as the
// program reads it and played on a heap of 1 MiB (where about half of them fail once it fills)
// or on the heap the trace chooses (where none does), with one row for each operation.
void BM_FiguresOfATrace(benchmark::State &state)
{
    constexpr int kOperations = 14400;
    QTemporaryDir folder;
    CommandLine line;
    line.mode = CommandLine::Mode::figures;
    line.script = folder.filePath(QStringLiteral("requests.rep"));
    QFile file(line.script);
    if (!file.open(QIODevice::WriteOnly) || file.write(RandomTrace(20261224, kOperations, 4000)) < 0) {
        state.SkipWithError("cannot write the trace");
        return;
    }
    file.close();
    if (state.range(0) != 0)
        line.heapSize = 1u << 20;
    RunFigures(state, line);
    state.counters["operations"] = kOperations;
}
BENCHMARK(BM_FiguresOfATrace)->ArgName("MiB_heap")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
