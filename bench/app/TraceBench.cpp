// A 14,400-operation trace in the window: played with Play fast on a 1 MiB heap, the views
// catching up as it goes, until the last line is carried out and the window painted, with the
// memory the history holds; then jumps across its whole timeline until painted.
#include "app/MainWindow.h"
#include "app/MainMenu.h"
#include "views/TimelineView.h"

#include "tests/trace/RandomTrace.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kOperations = 14400;
constexpr std::uint32_t kHeapSize = 1u << 20;

struct TraceWindow {
    TraceWindow()
    {
        path = folder.filePath(QStringLiteral("bench.rep"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(RandomTrace(3, kOperations)) < 0)
            throw std::runtime_error("cannot write the trace");
        file.close();
        window.resize(1000, 700);
        window.show();
        window.Menu().showTimeline->setChecked(true);
        QApplication::processEvents();
    }

    // Opens the trace again and plays it from the top with Play fast: on a 1 MiB heap, where
    // about half of its operations fail, or on the heap the trace chooses, where none does.
    void PlayFast(std::optional<std::uint32_t> heapSize = kHeapSize)
    {
        window.OpenTrace(path, heapSize);
        window.Menu().playFast->trigger();
        while (window.Session().IsPlaying())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
    }

    QTemporaryDir folder;
    QString path;
    MainWindow window;
};

void PlayFastOfATrace(benchmark::State &state)
{
    TraceWindow trace;
    for (auto _ : state)
        trace.PlayFast();
    const HeapHistory &history = trace.window.Session().History();
    state.counters["steps"] = static_cast<double>(history.StepCount());
    state.counters["history_MiB"] = static_cast<double>(history.MemoryBytes()) / (1 << 20);
}
BENCHMARK(PlayFastOfATrace)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// From the last step to the first and back, each jump until the window has painted, on the
// timeline of the trace played without a failure: one step per operation.
void JumpOnTheTimeline(benchmark::State &state)
{
    TraceWindow trace;
    trace.PlayFast(std::nullopt);
    TimelineView &timeline = *trace.window.Timeline();
    const int last = timeline.StepCount() - 1;
    bool toFirst = true;
    for (auto _ : state) {
        emit timeline.stepChosen(toFirst ? 0 : last);
        QApplication::processEvents();
        toFirst = !toFirst;
    }
    state.counters["steps"] = last;
}
BENCHMARK(JumpOnTheTimeline)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
