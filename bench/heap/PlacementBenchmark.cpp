// Each placement policy on one fragmented 1 MiB heap: the same 15,000 seeded requests,
// allocations and frees of blocks of 8 to 512 bytes (several thousand blocks, as traces of
// small objects make) or of 8 to 8192 bytes (a few hundred, as the buttons make), as a script
// comparing the policies would play them. The "with figures" form also walks the heap and
// writes its figures row after every request, which is what a figures run adds to each line.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "heap/MyHeap.h"
#include "heap/MyHeapChain.h"
#include "views/FiguresCsv.h"

namespace {

constexpr std::uint32_t k1MiB = 1024 * 1024;
constexpr int kRequests = 15000;
constexpr std::uint32_t kSeed = 20261224;

// Blocks of 16 to `largest` bytes, allocated and free by turns, tiling 1 MiB; the last takes
// the rest.
HeapChain FragmentedChain(std::uint32_t largest)
{
    std::mt19937 rng(kSeed);
    HeapChain chain;
    std::uint32_t used = 28;
    for (bool isFree = false;; isFree = !isFree) {
        const std::uint32_t size = 4 * std::uniform_int_distribution<std::uint32_t>(4, largest / 4)(rng);
        if (used + 2 * (12 + largest) > k1MiB) {
            chain.push_back({k1MiB - used - 12, 0});
            return chain;
        }
        chain.push_back({size, isFree ? 0 : size});
        used += 12 + size;
    }
}

struct Request {
    bool allocate;
    std::uint32_t value; // bytes to allocate, or which live block to free
};

std::vector<Request> Requests(std::uint32_t largest)
{
    std::mt19937 rng(kSeed + 1);
    std::vector<Request> requests;
    for (int i = 0; i < kRequests; ++i)
        requests.push_back({rng() % 2 == 0, std::uniform_int_distribution<std::uint32_t>(8, largest)(rng)});
    return requests;
}

// The data addresses of the allocated blocks, in chain order.
std::vector<void *> AllocatedBlocks(MyHeap *heap)
{
    std::vector<void *> blocks;
    WalkMyHeap(heap, [](const BlockInfo *info, void *context) {
        if (info->requested != 0)
            static_cast<std::vector<void *> *>(context)->push_back(info->data);
        return true;
    }, &blocks);
    return blocks;
}

void PlayOnFragmentedHeap(benchmark::State &state, bool withFigures)
{
    const Placement chosen{static_cast<PlacementPolicy>(state.range(0)), static_cast<CoalescingMode>(state.range(1))};
    const auto largest = static_cast<std::uint32_t>(state.range(2));
    const HeapChain chain = FragmentedChain(largest);
    const std::vector<Request> requests = Requests(largest);
    MyHeap *heap = CreateMyHeap(k1MiB);
    if (!heap || !WriteMyHeapChain(heap, chain)) {
        state.SkipWithError("the fragmented heap could not be built");
        FreeMyHeap(heap);
        return;
    }
    std::int64_t failed = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WriteMyHeapChain(heap, chain);
        Placement placement = chosen;
        std::vector<void *> live = AllocatedBlocks(heap);
        failed = 0;
        state.ResumeTiming();
        for (std::size_t i = 0; i < requests.size(); ++i) {
            const Request &r = requests[i];
            if (r.allocate) {
                if (void *data = AllocateMyHeap(heap, placement, r.value))
                    live.push_back(data);
                else
                    ++failed;
            } else if (!live.empty()) {
                const std::size_t victim = r.value % live.size();
                FreeMyHeapBlock(heap, placement, live[victim]);
                live[victim] = live.back();
                live.pop_back();
            }
            if (withFigures) {
                const std::string row = FiguresCsvRow({static_cast<std::int64_t>(i + 1), placement.policy,
                                                       placement.coalescing, "alloc 512", MeasureHeap(heap), failed});
                bytes += row.size();
            }
        }
    }
    benchmark::DoNotOptimize(bytes);
    state.SetLabel(std::string(PlacementPolicyName(chosen.policy)) + ' ' + std::string(CoalescingModeName(chosen.coalescing)));
    state.counters["failed"] = static_cast<double>(failed);
    state.counters["blocks"] = static_cast<double>(MeasureHeap(heap).blocks);
    FreeMyHeap(heap);
}

void PolicyArgs(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"policy", "coalescing", "largest"});
    for (const int largest : {512, 8192})
        for (int policy = 0; policy < 4; ++policy)
            for (int mode = 0; mode < 2; ++mode)
                b->Args({policy, mode, largest});
    b->Unit(benchmark::kMillisecond);
}

void BM_PlacementOnFragmented1MiB(benchmark::State &state) { PlayOnFragmentedHeap(state, false); }
BENCHMARK(BM_PlacementOnFragmented1MiB)->Apply(PolicyArgs);

void BM_PlacementOnFragmented1MiBWithFigures(benchmark::State &state) { PlayOnFragmentedHeap(state, true); }
BENCHMARK(BM_PlacementOnFragmented1MiBWithFigures)->Apply(PolicyArgs);

} // namespace
