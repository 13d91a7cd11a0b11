// A step in the Compare window at 16K blocks in each of its four heaps: from the click on Step
// until all four maps have painted what the step left.
#include "app/ComparePane.h"
#include "app/CompareWindow.h"
#include "bench/support/ClickAtCentre.h"
#include "bench/support/OneByteHeap.h"
#include "views/MemoryMapView.h"
#include "tests/support/PaintCounter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>

#include <array>

namespace {

constexpr std::uint32_t kBlocks = 16 * 1024;

// A script that frees every other block, one a line, and four heaps of 16K one-byte blocks,
// all allocated, written straight into their chains.
bool Load(CompareWindow &window)
{
    QStringList script;
    for (std::uint32_t i = 1; i < kBlocks; i += 2)
        script << QStringLiteral("free %1").arg(i);
    window.Open(script, CoalescingMode::manual);
    for (int lane = 0; lane < CompareDriver::kLanes; ++lane) {
        HeapSession &session = window.Driver().Lane(lane).Session();
        session.DoCreateHeap(benchsupport::OneByteHeapSize(kBlocks));
        if (!benchsupport::WriteOneByteBlocks(session.Heap(), kBlocks, false))
            return false;
        session.Reread();
    }
    window.ShowState();
    QApplication::processEvents();
    return true;
}

void BM_CompareStep(benchmark::State &state)
{
    // The size it opens at on a screen larger than the offscreen platform's.
    CompareWindow window;
    window.resize(1000, 760);
    window.show();
    QApplication::processEvents();
    if (!Load(window)) {
        state.SkipWithError("the heaps could not be written");
        return;
    }
    std::array<PaintCounter, CompareDriver::kLanes> paints;
    for (int lane = 0; lane < CompareDriver::kLanes; ++lane)
        window.Pane(lane)->Map()->installEventFilter(&paints[static_cast<std::size_t>(lane)]);
    const auto allPainted = [&paints] {
        for (const PaintCounter &counter : paints)
            if (counter.paints == 0)
                return false;
        return true;
    };
    for (auto _ : state) {
        if (window.Driver().AtEnd()) {
            state.PauseTiming();
            Load(window);
            state.ResumeTiming();
        }
        for (PaintCounter &counter : paints)
            counter.paints = 0;
        if (!benchsupport::ClickAtCentreOf(window, *window.StepButton())) {
            state.SkipWithError("the Step button is covered at its centre");
            return;
        }
        while (!allPainted())
            QApplication::processEvents();
    }
    state.counters["blocks_per_heap"] = static_cast<double>(window.Driver().Lane(0).Session().AllocationCount());
    state.counters["width"] = window.width();
    state.counters["height"] = window.height();
}
BENCHMARK(BM_CompareStep)->Unit(benchmark::kMillisecond);

} // namespace
