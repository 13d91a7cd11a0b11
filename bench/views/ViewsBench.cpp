// The views after a heap operation: the map's layout and paint in the real window, at its map
// size and with the window as the map's host, and the allocation list's refill, for full
// 64K and 256K heaps of 1-byte blocks and for a million blocks; the map's tooltip, hover and
// zoomed scrolling, and what the status bar adds to a click.
#include "app/MainWindow.h"
#include "heap/BlockList.h"
#include "heap/MyHeap.h"
#include "app/MainWindowLayout.h"
#include "views/AllocationList.h"
#include "views/MemoryMapView.h"
#include "heap/HeapFigures.h"
#include "views/HeapStatusBar.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

#include <cstdint>
#include <vector>

namespace {

struct HeapBlocks {
    std::vector<BlockInfo> blocks;
    void *base = nullptr;
    std::uint32_t size = 0;
};

bool Collect(const BlockInfo *info, void *context)
{
    static_cast<std::vector<BlockInfo> *>(context)->push_back(*info);
    return true;
}

// A real 256K heap allocated full of 1-byte blocks (about 16,380 of them).
const HeapBlocks &FullHeap()
{
    static const HeapBlocks heap = [] {
        HeapBlocks h;
        h.size = 256 * 1024;
        MyHeap *myHeap = CreateMyHeap(h.size);
        while (AllocateMyHeap(myHeap, 1)) {
        }
        WalkMyHeap(myHeap, Collect, &h.blocks);
        h.base = myHeap; // the region stays mapped for the program's life, as in the program
        return h;
    }();
    return heap;
}

// The same shape for a million blocks, laid out as the engine would lay them: 12-byte
// headers, 4-byte data areas, from offset 40 on. Filling a real heap that far would take
// first-fit allocation a quadratic time to build.
const HeapBlocks &MillionBlocks()
{
    static const HeapBlocks heap = [] {
        HeapBlocks h;
        constexpr std::uint32_t count = 1'000'000;
        h.size = 28 + count * 16;
        h.base = reinterpret_cast<void *>(std::uintptr_t{0x7f0000000000});
        h.blocks.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i)
            h.blocks.push_back({static_cast<char *>(h.base) + 40 + std::uintptr_t{16} * i, 4, 1});
        return h;
    }();
    return heap;
}

const HeapBlocks &Blocks(const benchmark::State &state) { return state.range(0) == 0 ? FullHeap() : MillionBlocks(); }

// The main window, at its default size or resized to 1000 x 700, with a heap of this many
// kilobytes filled with 1-byte blocks (by the 1K*1 button's operation), the middle block
// selected.
struct FullWindow {
    explicit FullWindow(std::uint32_t kilobytes, bool large = false)
    {
        if (large)
            window.resize(1000, 700);
        window.show();
        QApplication::processEvents();
        window.Session().DoCreateHeap(kilobytes * 1024);
        int count = 0;
        do {
            count = window.Session().AllocationCount();
            window.Session().DoAllocate1K(1);
        } while (window.Session().AllocationCount() > count);
        window.MapHost().Select(window.Session().AllocationRecord(window.Session().AllocationCount() / 2)->data);
        QApplication::processEvents();
    }
    MemoryMapView &Map() const { return *window.Client()->findChild<MemoryMapView *>(QString::fromLatin1(controls::kMemoryMap)); }

    MainWindow window;
};

// Paints the window's map into an image of its own size, as the window system asks it to: with
// the blocks of the paint before, or refilled with the same blocks before each paint (untimed),
// so that the paint lays out and draws every block again.
void PaintMap(benchmark::State &state, MemoryMapView &map, std::size_t blocks, bool refilled = false)
{
    QImage image(map.size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    std::vector<BlockInfo> walk;
    for (const MapBlock &block : map.blocks)
        walk.push_back({block.block, block.size, block.allocated});
    for (auto _ : state) {
        if (refilled) {
            state.PauseTiming();
            map.SetBlocks(walk);
            state.ResumeTiming();
        }
        map.render(&image);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(blocks));
    state.counters["blocks"] = static_cast<double>(blocks);
    state.counters["map width"] = map.width();
    state.counters["map height"] = map.height();
}

void BM_MapLayoutAndPaint(benchmark::State &state)
{
    FullWindow full(static_cast<std::uint32_t>(state.range(0)), state.range(1) != 0);
    PaintMap(state, full.Map(), full.Map().blocks.size());
}
BENCHMARK(BM_MapLayoutAndPaint)
    ->ArgsProduct({{16, 64, 256}, {0, 1}})
    ->ArgNames({"KiB", "at1000x700"})
    ->Unit(benchmark::kMillisecond);

void BM_MapLayoutAndPaintRefilled(benchmark::State &state)
{
    FullWindow full(static_cast<std::uint32_t>(state.range(0)), state.range(1) != 0);
    PaintMap(state, full.Map(), full.Map().blocks.size(), true);
}
BENCHMARK(BM_MapLayoutAndPaintRefilled)
    ->ArgsProduct({{16, 64, 256}, {0, 1}})
    ->ArgNames({"KiB", "at1000x700"})
    ->Unit(benchmark::kMillisecond);

// A million blocks cannot come from a real heap in reasonable time; the window's map is
// refilled with them and the window still answers the selection.
void BM_MapLayoutAndPaintMillion(benchmark::State &state)
{
    FullWindow full(1);
    MemoryMapView &map = full.Map();
    const HeapBlocks &heap = MillionBlocks();
    map.ResetBlocks();
    map.base = heap.base;
    map.scaleBytes = heap.size;
    map.SetBlocks(heap.blocks);
    PaintMap(state, map, heap.blocks.size(), state.range(0) != 0);
}
BENCHMARK(BM_MapLayoutAndPaintMillion)->Arg(0)->Arg(1)->ArgName("refilled")->Unit(benchmark::kMillisecond);

// Resting the pointer on the map at 16K blocks until its tooltip shows: the hit test, the text
// and QToolTip, for points across the map in turn so that the text changes every time.
void BM_MapToolTip(benchmark::State &state)
{
    FullWindow full(256);
    MemoryMapView &map = full.Map();
    map.grab(); // the layout the tooltips read
    std::vector<QPoint> points;
    for (int y = 5; y < map.height(); y += 10)
        for (int x = 7; x < map.width(); x += 37)
            points.emplace_back(x, y);
    std::size_t next = 0;
    for (auto _ : state) {
        const QPoint at = points[next++ % points.size()];
        QHelpEvent help(QEvent::ToolTip, at, map.mapToGlobal(at));
        QApplication::sendEvent(&map, &help);
    }
    QToolTip::hideText();
    state.counters["blocks"] = static_cast<double>(map.blocks.size());
}
BENCHMARK(BM_MapToolTip)->Unit(benchmark::kMicrosecond);

// A move of the pointer onto another block: the map's mark and the list's row mark follow.
void BM_MapHoverMove(benchmark::State &state)
{
    FullWindow full(256);
    MemoryMapView &map = full.Map();
    map.grab();
    int x = 0;
    for (auto _ : state) {
        x = (x + 13) % map.width();
        QMouseEvent move(QEvent::MouseMove, QPointF(x, 5), map.mapToGlobal(QPointF(x, 5)), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&map, &move);
    }
    state.counters["blocks"] = static_cast<double>(map.blocks.size());
}
BENCHMARK(BM_MapHoverMove)->Unit(benchmark::kMicrosecond);

// Zoomed 64 times on a full 256K heap, one step of the scroll bar until the map is painted
// again, in the window at its default size and at 1000 x 700.
void BM_ZoomedScrollStep(benchmark::State &state)
{
    FullWindow full(256, state.range(0) != 0);
    MemoryMapView &map = full.Map();
    map.ZoomAt(MemoryMapView::kMaxZoom, map.rect().center());
    QScrollBar &bar = *map.HorizontalScrollBar();
    QApplication::processEvents();
    for (auto _ : state) {
        bar.setValue(bar.value() + bar.singleStep() > bar.maximum() ? 0 : bar.value() + bar.singleStep());
        map.repaint();
    }
    state.counters["blocks"] = static_cast<double>(map.blocks.size());
}
BENCHMARK(BM_ZoomedScrollStep)->Arg(0)->Arg(1)->ArgName("at1000x700")->Unit(benchmark::kMillisecond);

// What the status bar adds to a click at 16K blocks: counting every block of the walk into
// the figures, showing them, and painting the bar. Two heaps' figures in turn, so that the
// texts change as they do after an operation.
void BM_StatusBarPerClick(benchmark::State &state)
{
    FullWindow full(256);
    HeapStatusBar &bar = *full.window.StatusBar();
    std::vector<BlockInfo> blocks;
    for (int i = 0; i < full.window.Session().AllocationCount(); ++i)
        blocks.push_back(*full.window.Session().AllocationRecord(i));
    bool odd = false;
    for (auto _ : state) {
        HeapFigures figures;
        figures.regionSize = 256 * 1024;
        for (const BlockInfo &info : blocks)
            figures.Count(info);
        figures.freeBlocks += odd;
        odd = !odd;
        bar.ShowFigures(figures);
        bar.repaint();
    }
    state.counters["blocks"] = static_cast<double>(blocks.size());
}
BENCHMARK(BM_StatusBarPerClick)->Unit(benchmark::kMicrosecond);

void BM_MapLayoutOnly(benchmark::State &state)
{
    const HeapBlocks &heap = Blocks(state);
    MemoryMapState map;
    map.base = heap.base;
    map.scaleBytes = heap.size;
    for (const BlockInfo &info : heap.blocks)
        map.AddBlock(info);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LayoutMemoryMap(map, 600, 300, nullptr));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(heap.blocks.size()));
}
BENCHMARK(BM_MapLayoutOnly)->Arg(0)->Arg(1)->ArgName("million")->Unit(benchmark::kMillisecond);

// Empty the list, add one record per block in walk order, then paint the rows in view.
void BM_AllocationListRefill(benchmark::State &state)
{
    const HeapBlocks &heap = Blocks(state);
    // The walk's shared list, as the window hands it on.
    const BlockList walk = std::make_shared<const std::vector<BlockInfo>>(heap.blocks);
    AllocationList list;
    list.resize(300, 300);
    QImage image(list.viewport()->size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    for (auto _ : state) {
        list.SetBlocks(walk);
        list.viewport()->render(&image);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(heap.blocks.size()));
}
BENCHMARK(BM_AllocationListRefill)->Arg(0)->Arg(1)->ArgName("million")->Unit(benchmark::kMillisecond);

} // namespace
