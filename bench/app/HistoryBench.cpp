// What the history costs: one undo (and its redo) after 10,000 operations on a 256K heap, with
// the memory the history holds; and a render of a 1,000-line script, image by image.
#include "app/MainWindow.h"
#include "app/ScriptRender.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <random>

namespace {

// 10,000 operations from a fixed seed: of every kind in the proportions of a long session, or
// (full) the heap filled with one-byte blocks first and then frees and one-byte allocations in
// it, the longest chain a 256K heap can have.
void LongSession(MainWindow &window, bool full)
{
    std::mt19937 random(14);
    window.Session().DoCreateHeap(256 * 1024);
    int operations = 1;
    while (full && window.Session().AllocationCount() < 16381) {
        window.Session().DoAllocate1K(1);
        ++operations;
    }
    for (; operations < 10000; ++operations) {
        const unsigned roll = random() % 100;
        const int count = window.Session().AllocationCount();
        if (full) {
            if (roll < 50)
                window.Session().DoFreeBlock(*window.Session().AllocationRecord(static_cast<int>(random() % static_cast<unsigned>(count))));
            else
                window.Session().DoAllocate(1);
        } else if (roll < 55) {
            window.Session().DoAllocate(1 + random() % 2048);
        } else if (roll < 90 && count > 0) {
            window.Session().DoFreeBlock(*window.Session().AllocationRecord(static_cast<int>(random() % static_cast<unsigned>(count))));
        } else if (roll < 97) {
            window.Session().DoCoalesceHeap();
        } else {
            window.Session().DoAllocate1K(1 + random() % 64);
        }
    }
}

void UndoAfterALongSession(benchmark::State &state)
{
    MainWindow window;
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    LongSession(window, state.range(0) != 0);
    QApplication::processEvents();
    for (auto _ : state) {
        window.Undo();
        QApplication::processEvents(); // the repaints the undo asked for
        state.PauseTiming();
        window.Redo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["steps"] = static_cast<double>(window.Session().History().StepCount());
    state.counters["history_MiB"] = static_cast<double>(window.Session().History().MemoryBytes()) / (1 << 20);
    state.counters["blocks"] = window.Session().AllocationCount();
}
BENCHMARK(UndoAfterALongSession)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 1,000-line script rendered with an image after every line that changes the heap, at 800 x 600.
void RenderEachLine(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("long.script"));
    {
        QFile file(script);
        file.open(QIODevice::WriteOnly);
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
    }
    CommandLine line;
    line.mode = CommandLine::Mode::render;
    line.script = script;
    line.size = QSize(800, 600);
    line.each = true;
    line.wholeWindow = state.range(0) != 0;
    QString printed;
    QString errors;
    double milliseconds = 0;
    for (auto _ : state) {
        line.outputFolder = folder.filePath(QStringLiteral("out%1").arg(state.iterations()));
        QTextStream out(&printed);
        QTextStream err(&errors);
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(RenderScript(line, out, err));
        milliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // One image for each line that changed the heap, as each path printed says.
    state.counters["ms_per_image"] = milliseconds / std::max(1.0, static_cast<double>(printed.count(QLatin1Char('\n'))));
    state.SetLabel(line.wholeWindow ? "whole window" : "memory map");
}
BENCHMARK(RenderEachLine)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
