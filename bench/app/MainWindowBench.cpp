// The main window's costs as a user meets them: a button click until the list, the map and the
// statistics are rebuilt and painted, and the start until the first painted window.
#include "app/MainWindow.h"
#include "bench/support/ClickAtCentre.h"
#include "bench/support/OneByteHeap.h"
#include "app/MainWindowLayout.h"
#include "resources/Translation.h"
#include "views/MemoryMapView.h"
#include "tests/support/PaintCounter.h"

#include <benchmark/benchmark.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPushButton>

#include <cstdint>
#include <string>

namespace {

QWidget &Control(MainWindow &window, const char *id)
{
    return *window.Client()->findChild<QWidget *>(QString::fromLatin1(id));
}

enum class Fill {
    Nothing,  // a fresh heap: one free block
    Click1K1, // 1K*1 clicked until an allocation fails: every block the smallest there is
    Written,  // the same blocks written into the chain (filling a million takes minutes)
};

struct ClickCase {
    const char *name;
    std::uint32_t heapSize;
    Fill fill;
};

constexpr std::uint32_t kMillion = 1u << 20;

// The size box's heaps, full; a fresh one; and a heap of a million blocks, which only a script
// can create.
constexpr ClickCase kClickCases[] = {
    {"4K_full", 4 * 1024, Fill::Click1K1},
    {"16K_full", 16 * 1024, Fill::Click1K1},
    {"64K_full", 64 * 1024, Fill::Click1K1},
    {"256K_full", 256 * 1024, Fill::Click1K1},
    {"256K_fresh", 256 * 1024, Fill::Nothing},
    {"1M_blocks", benchsupport::OneByteHeapSize(kMillion), Fill::Written},
};

struct WindowSize {
    const char *name;
    int width; // 0: the size the window opens at
    int height;
};

constexpr WindowSize kWindowSizes[] = {{"default", 0, 0}, {"1000x700", 1000, 700}};

bool FillHeap(MainWindow &window, Fill fill)
{
    switch (fill) {
    case Fill::Nothing:
        break;
    case Fill::Click1K1:
        for (int before = -1; window.Session().AllocationCount() != before;) {
            before = window.Session().AllocationCount();
            window.Session().DoAllocate1K(1);
        }
        break;
    case Fill::Written:
        if (!benchsupport::WriteOneByteBlocks(window.Session().Heap(), kMillion, false))
            return false;
        window.Session().Reread();
        break;
    }
    return true;
}

// CoalesceMyHeap on a heap with nothing to merge: a full refresh that leaves the blocks as they
// are, so every iteration rebuilds the same views. Timed from the press until the posted
// updates have painted every invalid view once.
void ClickCoalesce(benchmark::State &state, ClickCase heapCase, WindowSize size)
{
    MainWindow window;
    if (size.width > 0)
        window.resize(size.width, size.height);
    window.show();
    QApplication::processEvents();
    window.Session().DoCreateHeap(heapCase.heapSize);
    if (!window.HasHeap()) {
        state.SkipWithError("the heap could not be created");
        return;
    }
    if (!FillHeap(window, heapCase.fill)) {
        state.SkipWithError("the million blocks could not be written");
        return;
    }
    window.UpdateControls();
    QApplication::processEvents();

    PaintCounter mapPaints, listPaints, statisticsPaints;
    Control(window, controls::kMemoryMap).installEventFilter(&mapPaints);
    // The list's and the text's rows are painted in their viewports; their own paint events
    // are only the frames.
    static_cast<QAbstractScrollArea &>(Control(window, controls::kAllocationList)).viewport()->installEventFilter(&listPaints);
    static_cast<QAbstractScrollArea &>(Control(window, controls::kStatisticsText)).viewport()->installEventFilter(&statisticsPaints);
    QWidget &coalesce = Control(window, controls::kCoalesceButton);
    for (auto _ : state) {
        if (!benchsupport::ClickAtCentreOf(window, coalesce)) {
            state.SkipWithError("the Coalesce button is covered at its centre");
            return;
        }
        QApplication::processEvents();
    }
    const auto perClick = [&state](int paints) {
        return benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
    };
    state.counters["blocks"] = window.Session().AllocationCount();
    state.counters["map_paints"] = perClick(mapPaints.paints);
    state.counters["list_paints"] = perClick(listPaints.paints);
    state.counters["statistics_paints"] = perClick(statisticsPaints.paints);
    state.counters["width"] = window.width();
    state.counters["height"] = window.height();
    if (mapPaints.paints < state.iterations() || listPaints.paints < state.iterations()
        || statisticsPaints.paints < state.iterations())
        state.SkipWithError("a click left the list, the map or the statistics unpainted");
}

[[maybe_unused]] const bool clickCasesRegistered = [] {
    for (const WindowSize &size : kWindowSizes) {
        for (const ClickCase &heapCase : kClickCases) {
            const std::string name = std::string("BM_ClickCoalesce/") + heapCase.name + "/" + size.name;
            benchmark::RegisterBenchmark(name.c_str(), ClickCoalesce, heapCase, size)->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

// The handler's part of the click alone: one walk rebuilding the list's records, the map's
// blocks and the statistics, without the paints that follow (they run untimed, so that no
// update piles up).
void ClickHandlerOnly(benchmark::State &state, ClickCase heapCase)
{
    MainWindow window;
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    window.Session().DoCreateHeap(heapCase.heapSize);
    if (!window.HasHeap() || !FillHeap(window, heapCase.fill)) {
        state.SkipWithError("the heap could not be made");
        return;
    }
    QApplication::processEvents();
    for (auto _ : state) {
        window.ShowSession();
        state.PauseTiming();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["blocks"] = window.Session().AllocationCount();
}

[[maybe_unused]] const bool handlerCasesRegistered = [] {
    for (const ClickCase &heapCase : kClickCases) {
        if (heapCase.fill == Fill::Nothing)
            continue;
        const std::string name = std::string("BM_ClickHandlerOnly/") + heapCase.name;
        benchmark::RegisterBenchmark(name.c_str(), ClickHandlerOnly, heapCase)->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// What a script's pause adds to its fixed 100 ms wait: the controls updated and the map,
// invalidated by the operation before it, painted at once.
void BM_PausedStepApartFromTheWait(benchmark::State &state)
{
    MainWindow window;
    window.resize(1000, 700);
    window.show();
    QApplication::processEvents();
    window.Session().DoCreateHeap(256 * 1024);
    FillHeap(window, Fill::Click1K1);
    QApplication::processEvents();
    auto &map = static_cast<MemoryMapView &>(Control(window, controls::kMemoryMap));
    for (auto _ : state) {
        map.update(); // left invalid by the operation before the pause
        window.ShowPause(ScriptPlayer::kPauseMilliseconds);
    }
    state.counters["blocks"] = window.Session().AllocationCount();
}

// One start of the window, timed until its memory map first paints.
void ShowUntilFirstPaint(benchmark::State &state)
{
    MainWindow window;
    PaintCounter paints;
    Control(window, controls::kMemoryMap).installEventFilter(&paints);
    window.show();
    while (paints.paints == 0)
        QApplication::processEvents();
    state.PauseTiming();
    window.hide();
    QApplication::processEvents();
    state.ResumeTiming();
}

void BM_StartToFirstPaint(benchmark::State &state)
{
    for (auto _ : state)
        ShowUntilFirstPaint(state);
}

// Start-up in a language: the catalogues chosen and loaded as at the program's start, then
// the window built with every text translated. English looks for a catalogue and finds none.
void BM_StartToFirstPaintInLanguage(benchmark::State &state, const char *language)
{
    for (auto _ : state) {
        {
            resources::Translation translation{QLocale(QString::fromLatin1(language))};
            translation.Install();
            ShowUntilFirstPaint(state);
            state.PauseTiming();
        }
        // The program keeps its catalogues to the end; here their removal announces a language
        // change, which the next window must not be timed answering.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_PausedStepApartFromTheWait)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartToFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstPaintInLanguage, en, "en")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstPaintInLanguage, de, "de")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstPaintInLanguage, fr, "fr")->Unit(benchmark::kMillisecond);
