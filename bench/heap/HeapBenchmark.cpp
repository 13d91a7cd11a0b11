// Costs of the heap engine on heaps full of one-byte blocks. Every engine operation is linear
// in the number of blocks; filling a heap is therefore quadratic, since each first-fit search
// passes every block allocated before it.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "bench/support/OneByteHeap.h"
#include "heap/MyHeap.h"

namespace {

constexpr std::uint32_t k256K = 256 * 1024;

// Fills the heap with one-byte blocks until an allocation fails; returns how many fitted.
std::int64_t FillWithOneByteBlocks(MyHeap *heap)
{
    std::int64_t blocks = 0;
    while (AllocateMyHeap(heap, 1))
        ++blocks;
    return blocks;
}

// A heap of exactly `blocks` one-byte blocks, written straight into the chain.
MyHeap *BuildOneByteHeap(benchmark::State &state, std::uint32_t blocks, bool everyOtherFree)
{
    MyHeap *heap = CreateMyHeap(benchsupport::OneByteHeapSize(blocks));
    if (!benchsupport::WriteOneByteBlocks(heap, blocks, everyOtherFree)) {
        state.SkipWithError(heap ? "the built heap is unsound" : "heap creation failed");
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
