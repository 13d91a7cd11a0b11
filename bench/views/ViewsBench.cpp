// The views after a heap operation: the map's layout and paint, and the allocation list's
// refill, for a 256K heap full of 1-byte blocks and for a million blocks.
#include "heap/MyHeap.h"
#include "platform/RegisteredMessage.h"
#include "views/CAllocationDisplay.h"
#include "views/CMemoryMap.h"

#include <benchmark/benchmark.h>

#include <QImage>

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

// Answers the selection question the way the main window does: one comparison per block.
class SelectingParent : public QWidget {
public:
    explicit SelectingParent(void *selectedBlock)
    {
        messages_.On(UWM_QUERY_SELECTED, [selectedBlock](platform::WParam w, platform::LParam) -> platform::LResult {
            return reinterpret_cast<void *>(w) == selectedBlock ? 1 : 0;
        });
    }

protected:
    bool event(QEvent *event) override { return messages_.Dispatch(event) || QWidget::event(event); }

private:
    platform::RegisteredMessageMap messages_;
};

void BM_MapLayoutAndPaint(benchmark::State &state)
{
    const HeapBlocks &heap = Blocks(state);
    SelectingParent parent(heap.blocks[heap.blocks.size() / 2].data);
    CMemoryMap map(&parent);
    map.setGeometry(0, 0, 600, 300);
    map.base = heap.base;
    map.scaleBytes = heap.size;
    for (const BlockInfo &info : heap.blocks)
        map.AddBlock(info);
    QImage image(600, 300, QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    for (auto _ : state) {
        map.render(&image);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(heap.blocks.size()));
    state.counters["blocks"] = static_cast<double>(heap.blocks.size());
}
BENCHMARK(BM_MapLayoutAndPaint)->Arg(0)->Arg(1)->ArgName("million")->Unit(benchmark::kMillisecond);

void BM_MapLayoutOnly(benchmark::State &state)
{
    const HeapBlocks &heap = Blocks(state);
    MemoryMapState map;
    map.base = heap.base;
    map.scaleBytes = heap.size;
    for (const BlockInfo &info : heap.blocks)
        map.AddBlock(info);
    for (auto _ : state) {
        MapLayout layout = LayoutMemoryMap(map, 600, 300, [](void *) { return false; });
        benchmark::DoNotOptimize(layout);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(heap.blocks.size()));
}
BENCHMARK(BM_MapLayoutOnly)->Arg(0)->Arg(1)->ArgName("million")->Unit(benchmark::kMillisecond);

// Empty the list, add one record per block in walk order, then paint the rows in view.
void BM_AllocationListRefill(benchmark::State &state)
{
    const HeapBlocks &heap = Blocks(state);
    CAllocationDisplay list;
    list.resize(300, 300);
    QImage image(list.viewport()->size(), QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    for (auto _ : state) {
        list.ResetContent();
        for (const BlockInfo &info : heap.blocks)
            list.AddString(info);
        list.viewport()->render(&image);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(heap.blocks.size()));
}
BENCHMARK(BM_AllocationListRefill)->Arg(0)->Arg(1)->ArgName("million")->Unit(benchmark::kMillisecond);

} // namespace
