// Costs of the heap engine on heaps full of one-byte blocks. Every engine operation is linear
// in the number of blocks; filling a heap is therefore quadratic, since each first-fit search
// passes every block allocated before it.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "heap/HeapValidator.h"
#include "heap/MyHeap.h"
#include "heap/MyHeapLayout.h"

namespace {

constexpr std::uint32_t k256K = 256 * 1024;
constexpr std::uint32_t kOneByteBlock = 12 + 4;

// Fills the heap with one-byte blocks until an allocation fails; returns how many fitted.
std::int64_t FillWithOneByteBlocks(MyHeap *heap)
{
    std::int64_t blocks = 0;
    while (AllocateMyHeap(heap, 1))
        ++blocks;
    return blocks;
}

// A heap of exactly `blocks` one-byte blocks, the state that filling a heap of 28 + 16 x blocks
// bytes leaves, written straight into the chain: filling through the engine costs quadratic
// time, which at a million blocks is minutes. Every other block is free if asked.
MyHeap *BuildOneByteHeap(benchmark::State &state, std::uint32_t blocks, bool everyOtherFree)
{
    using namespace heap_layout;
    MyHeap *heap = CreateMyHeap(kRegionHeaderSize + kOneByteBlock * blocks);
    if (!heap) {
        state.SkipWithError("heap creation failed");
        return nullptr;
    }
    for (std::uint32_t i = 0; i < blocks; ++i) {
        MyHeapBlock *block = BlockAt(heap, kFirstBlockOffset + kOneByteBlock * i);
        SetBlockSize(block, 4);
        SetBlockRequested(block, everyOtherFree && i % 2 == 0 ? 0 : 1);
        SetBlockNextOffset(block, i + 1 < blocks ? kFirstBlockOffset + kOneByteBlock * (i + 1) : 0);
    }
    if (!ValidateMyHeap(heap).empty()) {
        state.SkipWithError("the built heap is unsound");
        FreeMyHeap(heap);
        return nullptr;
    }
    return heap;
}

bool CountVisit(const BlockInfo *info, void *context)
{
    *static_cast<std::int64_t *>(context) += info->size;
    return true;
}

std::int64_t CountBlocks(MyHeap *heap)
{
    std::int64_t blocks = 0;
    WalkMyHeap(heap, [](const BlockInfo *, void *context) {
        ++*static_cast<std::int64_t *>(context);
        return true;
    }, &blocks);
    return blocks;
}

void Walk(benchmark::State &state, MyHeap *heap)
{
    for (auto _ : state) {
        std::int64_t bytes = 0;
        WalkMyHeap(heap, CountVisit, &bytes);
        benchmark::DoNotOptimize(bytes);
    }
}

// A 256K heap (or one a quarter of its size) filled with one-byte blocks until failure.
void BM_FillUntilFull(benchmark::State &state)
{
    const auto size = static_cast<std::uint32_t>(state.range(0));
    std::int64_t blocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MyHeap *heap = CreateMyHeap(size);
        state.ResumeTiming();
        blocks = FillWithOneByteBlocks(heap);
        state.PauseTiming();
        FreeMyHeap(heap);
        state.ResumeTiming();
    }
    state.counters["blocks"] = static_cast<double>(blocks);
}
BENCHMARK(BM_FillUntilFull)->Arg(k256K / 4)->Arg(k256K)->Unit(benchmark::kMillisecond);

// One walk of the 256K heap filled through the engine.
void BM_WalkFilled256K(benchmark::State &state)
{
    MyHeap *heap = CreateMyHeap(k256K);
    FillWithOneByteBlocks(heap);
    Walk(state, heap);
    state.counters["blocks"] = static_cast<double>(CountBlocks(heap));
    FreeMyHeap(heap);
}
BENCHMARK(BM_WalkFilled256K)->Unit(benchmark::kMicrosecond);

void BM_Walk(benchmark::State &state)
{
    MyHeap *heap = BuildOneByteHeap(state, static_cast<std::uint32_t>(state.range(0)), false);
    if (!heap)
        return;
    Walk(state, heap);
    state.counters["blocks"] = static_cast<double>(state.range(0));
    FreeMyHeap(heap);
}
BENCHMARK(BM_Walk)->Arg(1 << 14)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// One coalesce after every other block was freed: each free block has an allocated
// neighbour, so the pass merges nothing and visits every block.
void BM_CoalesceEveryOtherFree(benchmark::State &state)
{
    MyHeap *heap = BuildOneByteHeap(state, static_cast<std::uint32_t>(state.range(0)), true);
    if (!heap)
        return;
    for (auto _ : state)
        CoalesceMyHeap(heap);
    state.counters["blocks"] = static_cast<double>(state.range(0));
    FreeMyHeap(heap);
}
BENCHMARK(BM_CoalesceEveryOtherFree)->Arg(1 << 14)->Arg(1 << 20)->Unit(benchmark::kMicrosecond);

// 1024 one-byte allocations on a fresh 256K heap.
void BM_Allocate1024OneByte(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        MyHeap *heap = CreateMyHeap(k256K);
        state.ResumeTiming();
        for (int i = 0; i < 1024; ++i)
            benchmark::DoNotOptimize(AllocateMyHeap(heap, 1));
        state.PauseTiming();
        FreeMyHeap(heap);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Allocate1024OneByte)->Unit(benchmark::kMicrosecond);

} // namespace
