/*
 * Runs random operations side by side on the real heap and on a reference model, and stops at the
 * first disagreement. A sequence is driven by one seed, and its steps allocate, free, coalesce,
 * walk part of the chain or destroy the heap. After a step that leaves a heap alive, the chain is
 * validated and compared with the model block by block. The failure text and the seed together
 * identify the step that went wrong.
 */
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "heap/HeapValidator.h"
#include "heap/MyHeap.h"
#include "tests/heap/HeapTestSupport.h"
#include "tests/heap/ReferenceHeap.h"

namespace {

// Sequence i uses this seed plus i, so a reported seed replays its sequence alone, given the same
// standard library, since the distributions may differ between libraries.
constexpr std::uint32_t kFirstSeed = 20261222;
constexpr int kSequences = 1000;
constexpr int kStepsPerSequence = 300;

std::uint32_t PickHeapSize(std::mt19937 &rng)
{
    switch (rng() % 4) {
    // Straddles the 40-byte minimum, so both refused and barely possible heaps occur.
    case 0: return std::uniform_int_distribution<std::uint32_t>(0, 48)(rng);
    case 1: return std::uniform_int_distribution<std::uint32_t>(40, 600)(rng);
    default: return std::uniform_int_distribution<std::uint32_t>(600, 8192)(rng);
    }
}

std::uint32_t PickRequest(std::mt19937 &rng, std::uint32_t heapSize)
{
    switch (rng() % 8) {
    case 0: return 0;
    // The top eight 32-bit values, where adding a header or rounding up would wrap: 0xFFFFFFF8 +
    // 12 gives 4.
    case 1: return 0xFFFFFFFFu - rng() % 8;
    case 2: return std::uniform_int_distribution<std::uint32_t>(0, heapSize + 64)(rng);
    case 3: return std::uniform_int_distribution<std::uint32_t>(1, 256)(rng);
    default: return std::uniform_int_distribution<std::uint32_t>(1, 32)(rng);
    }
}

// An address to free: mostly data addresses of blocks, allocated or free, otherwise addresses
// inside blocks and headers, outside the region, or null.
void *PickFreeAddress(std::mt19937 &rng, MyHeap *heap, std::uint32_t heapSize,
                      const std::vector<Block> &blocks)
{
    // Integer arithmetic, because forming a pointer outside the region by pointer arithmetic is
    // undefined.
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(heap);
    switch (rng() % 8) {
    case 0: return reinterpret_cast<void *>(base + std::uniform_int_distribution<std::uint32_t>(0, heapSize)(rng));
    case 1: return reinterpret_cast<void *>(base + heapSize + rng() % 100000);
    case 2: return reinterpret_cast<void *>(base - 1 - rng() % 100000);
    case 3: return nullptr;
    // Half of the draws. The list must not be empty, or the remainder would divide by zero. Free
    // blocks are included, so repeated frees occur.
    default: return DataAt(heap, blocks[rng() % blocks.size()].dataOffset);
    }
}

// One sequence; returns the first mismatch, empty when all steps agreed.
std::string RunSequence(std::uint32_t seed, int &steps)
{
    std::mt19937 rng(seed);
    std::uint32_t heapSize = 0;
    MyHeap *heap = nullptr;
    // Holds a value just while heap is not null; the steps below rely on that.
    std::optional<ReferenceHeap> model;
    std::string failure;
    // Sizes below 40 must be refused and every other one created.
    auto create = [&] {
        heapSize = PickHeapSize(rng);
        heap = CreateMyHeap(heapSize);
        if ((heap != nullptr) != (heapSize >= 40))
            failure = "creating " + std::to_string(heapSize) + " bytes gave "
                + (heap ? "a heap" : "null");
        if (heap)
            model.emplace(heapSize);
    };
    create();

    // A step that ends in continue still counts, while the break on a failure skips the count.
    for (int step = 0; step < kStepsPerSequence && failure.empty(); ++step, ++steps) {
        const std::string at = "step " + std::to_string(step) + ": ";
        // Reached after a refused size or a destroy; the step is spent on trying another size.
        if (!heap) {
            create();
            continue;
        }
        // Out of 20: 9 allocate, 7 free, 2 coalesce, 1 walks and 1 destroys.
        const unsigned op = rng() % 20;
        if (op < 9) {
            const std::uint32_t n = PickRequest(rng, heapSize);
            void *data = AllocateMyHeap(heap, n);
            const std::optional<std::uint32_t> expected = model->Allocate(n);
            const std::optional<std::uint32_t> actual =
                data ? std::optional<std::uint32_t>(DataOffset(heap, data)) : std::nullopt;
            // Comparing the optionals checks both whether the request was granted and where the
            // block was placed.
            if (actual != expected)
                failure = at + "allocating " + std::to_string(n) + " gave offset "
                    + (actual ? std::to_string(*actual) : "null") + ", expected "
                    + (expected ? std::to_string(*expected) : "null");
        } else if (op < 16) {
            void *address = PickFreeAddress(rng, heap, heapSize, model->Blocks());
            FreeMyHeapBlock(heap, address);
            // The model takes an offset. An address below the region wraps to a huge unsigned
            // value, which is outside the heap as well.
            model->Free(reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(heap));
        } else if (op < 18) {
            CoalesceMyHeap(heap);
            model->Coalesce();
            // The strict check belongs here alone, since frees may leave free neighbours until a
            // coalesce.
            const std::string reason = ValidateMyHeap(heap, CoalesceCheck::NoFreeNeighbours);
            if (!reason.empty())
                failure = at + "after coalescing: " + reason;
        } else if (op < 19) {
            const std::size_t stopAfter = 1 + rng() % 8;
            struct Count {
                std::size_t visits, stopAfter;
            } count{0, stopAfter};
            const bool walked = WalkMyHeap(heap, [](const BlockInfo *, void *context) {
                auto *c = static_cast<Count *>(context);
                return ++c->visits < c->stopAfter;
            }, &count);
            // A walk cut short by its callback must still return true. With 3 blocks and a limit
            // of 5, it makes 3 visits.
            if (!walked || count.visits != std::min(stopAfter, model->Blocks().size()))
                failure = at + "a walk stopping after " + std::to_string(stopAfter) + " visited "
                    + std::to_string(count.visits);
        } else {
            FreeMyHeap(heap);
            heap = nullptr;
            model.reset();
            // Skips the checks below, which need a living heap.
            continue;
        }
        if (!failure.empty())
            break;
        if (const std::string reason = ValidateMyHeap(heap); !reason.empty())
            failure = at + reason;
        else if (const auto match = SameBlocks(model->Blocks(), Blocks(heap)); !match)
            failure = at + "chain differs from the model" + match.message();
    }
    FreeMyHeap(heap);
    return failure;
}

TEST(HeapRandom, AgreesWithTheReferenceModel)
{
    int steps = 0;
    for (int i = 0; i < kSequences; ++i) {
        const std::uint32_t seed = kFirstSeed + static_cast<std::uint32_t>(i);
        const std::string failure = RunSequence(seed, steps);
        ASSERT_EQ(failure, "") << "sequence seed " << seed;
    }
    RecordProperty("steps", steps);
    // 1000 * 300 steps; a sequence that ended early without reporting a failure would show here.
    EXPECT_EQ(steps, kSequences * kStepsPerSequence);
}

} // namespace
