// Every policy and coalescing mode against the reference model on seeded random sequences of
// allocations, runs of small allocations, frees and coalesces, the chain and the roving address
// compared after every step.
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "heap/HeapValidator.h"
#include "heap/MyHeap.h"
#include "heap/MyHeapChain.h"
#include "tests/heap/HeapTestSupport.h"
#include "tests/heap/ReferenceHeap.h"

namespace {

// Drives the engine and ReferenceHeap through the same random operations and stops a sequence at
// the first difference. For each pair of policy and coalescing mode, 60 Sequence objects are built
// from consecutive seeds, and Run takes each through 400 calls of Step. Step applies one operation
// to both sides; Run then validates the engine's heap and compares chain and roving address. Size,
// operations and requests all come from the sequence's one generator, so the seed printed on
// failure is enough to repeat it.
constexpr int kSequences = 60;
constexpr int kStepsPerSequence = 400;

struct Combination {
    PlacementPolicy policy;
    CoalescingMode coalescing;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Combination; without it a failing parameter prints as raw bytes.
void PrintTo(const Combination &c, std::ostream *out)
{
    *out << PlacementPolicyName(c.policy) << ' ' << CoalescingModeName(c.coalescing);
}

// Half of the requests are small, a fifth are medium, and one in ten each is zero, near the top of
// 32 bits, or anything up to the whole heap.
std::uint32_t PickRequest(std::mt19937 &rng, std::uint32_t heapSize)
{
    switch (rng() % 10) {
    case 0: return 0;
    // Gives 0xFFFFFFF8 to 0xFFFFFFFF. Rounding up to a multiple of 4 wraps the top three to 0,
    // which the model refuses; the others stay huge and fit no block.
    case 1: return 0xFFFFFFFFu - rng() % 8;
    case 2: return std::uniform_int_distribution<std::uint32_t>(1, heapSize)(rng);
    case 3:
    case 4: return std::uniform_int_distribution<std::uint32_t>(100, 800)(rng);
    default: return std::uniform_int_distribution<std::uint32_t>(1, 120)(rng);
    }
}

// Members are initialised in declaration order, and each initialiser uses earlier ones: the
// generator needs the seed, the size draws from the generator, and engine and model need the size.
// Reordering them would read uninitialised members.
struct Sequence {
    std::uint32_t seed;
    Combination combination;
    std::mt19937 rng{seed};
    // The lower bound of 200 keeps the model's first block, size - 40, at 160 bytes or more.
    std::uint32_t heapSize = std::uniform_int_distribution<std::uint32_t>(200, 16384)(rng);
    Placement placement{combination.policy, combination.coalescing, 0};
    HeapOwner owner{CreateMyHeap(heapSize, placement)};
    ReferenceHeap model{heapSize, combination.policy, combination.coalescing};

    // One allocation in both; the mismatch, or empty.
    std::string Allocate(std::uint32_t n)
    {
        void *data = AllocateMyHeap(owner.heap, placement, n);
        const std::optional<std::uint32_t> expected = model.Allocate(n);
        // The model knows no addresses, so the pointer becomes an offset. Null becomes an empty
        // optional, which equals the model's refusal but no offset.
        const std::optional<std::uint32_t> actual =
            data ? std::optional<std::uint32_t>(DataOffset(owner.heap, data)) : std::nullopt;
        if (actual == expected)
            return {};
        return "allocating " + std::to_string(n) + " gave offset "
            + (actual ? std::to_string(*actual) : "null") + ", expected "
            + (expected ? std::to_string(*expected) : "null");
    }

    std::string Step()
    {
        // Of twenty values, 0 to 8 allocate once, 9 starts a run, 10 to 16 free and 17 to 19
        // coalesce.
        const unsigned op = rng() % 20;
        if (op < 9)
            return Allocate(PickRequest(rng, heapSize));
        if (op < 10) {
            // A 1K*1 run: the same request until 1024 have been made or one fails.
            const std::uint32_t quantity = 1 + rng() % 24;
            for (int i = 0; i < 1024; ++i) {
                // Both sides must make the failing call too: in deferred mode the model coalesces
                // before it gives up, which changes the chain. Only success is compared here; Run
                // compares the positions after the step.
                const bool worked = AllocateMyHeap(owner.heap, placement, quantity) != nullptr;
                if (model.Allocate(quantity).has_value() != worked)
                    return "allocation " + std::to_string(i) + " of a run of " + std::to_string(quantity)
                        + (worked ? " worked in the engine only" : " failed in the engine only");
                if (!worked)
                    break;
            }
            return {};
        }
        if (op < 17) {
            // Mostly the data address of a block, allocated or free; now and then one inside a
            // block, which frees nothing.
            const std::vector<Block> &blocks = model.Blocks();
            // The model's list starts with one block and merging never empties it, so the modulus
            // is not zero. The offset is copied because Free may replace the list.
            std::uint32_t offset = blocks[rng() % blocks.size()].dataOffset;
            // Data offsets lie at least 16 apart, 4 bytes of data and the next header of 12, so 4
            // further on matches no block.
            if (rng() % 8 == 0)
                offset += 4;
            FreeMyHeapBlock(owner.heap, placement, DataAt(owner.heap, offset));
            model.Free(offset);
            return {};
        }
        CoalesceMyHeap(owner.heap);
        model.Coalesce();
        return {};
    }

    // The first step at which engine and model differ, or empty.
    std::string Run(int &steps)
    {
        if (!owner.heap)
            return "the heap of " + std::to_string(heapSize) + " bytes was not created";
        // The model starts at 28, the header of the first block: data offset 40 less 12.
        if (placement.roving != model.Roving())
            return "a new heap roves from " + std::to_string(placement.roving);
        // Only immediate mode rules out free neighbours after every step; in the other modes they
        // are normal until something coalesces.
        const CoalesceCheck check = combination.coalescing == CoalescingMode::immediate
            ? CoalesceCheck::NoFreeNeighbours : CoalesceCheck::Skip;
        for (int step = 0; step < kStepsPerSequence; ++step, ++steps) {
            const std::string at = "step " + std::to_string(step) + ": ";
            if (std::string failure = Step(); !failure.empty())
                return at + failure;
            // Validation comes before the comparison, so a damaged chain is reported with the
            // validator's reason and not as a mere mismatch.
            if (const std::string reason = ValidateMyHeap(owner.heap, check); !reason.empty())
                return at + reason;
            if (const auto match = SameBlocks(model.Blocks(), BlocksOfChain(ReadMyHeapChain(owner.heap))); !match)
                return at + "chain differs from the model" + match.message();
            if (placement.roving != model.Roving())
                return at + "roving address " + std::to_string(placement.roving) + ", expected "
                    + std::to_string(model.Roving());
        }
        return {};
    }
};

class PlacementRandom : public testing::TestWithParam<Combination> {};

TEST_P(PlacementRandom, AgreesWithTheReferenceModel)
{
    const Combination combination = GetParam();
    // The spacing keeps seeds apart: 60 sequences fit within the 100 between modes. Policy value 1
    // with mode value 2 uses firstSeed offsets 1200 to 1259.
    const std::uint32_t firstSeed = 20261224 + 1000 * static_cast<std::uint32_t>(combination.policy)
        + 100 * static_cast<std::uint32_t>(combination.coalescing);
    int steps = 0;
    for (int i = 0; i < kSequences; ++i) {
        const std::uint32_t seed = firstSeed + static_cast<std::uint32_t>(i);
        Sequence sequence{seed, combination};
        ASSERT_EQ(sequence.Run(steps), "") << "sequence seed " << seed;
    }
    // Run counts a step only once it has passed, so this proves that all 60 * 400 = 24000 were
    // made.
    EXPECT_EQ(steps, kSequences * kStepsPerSequence);
}

std::vector<Combination> Combinations()
{
    std::vector<Combination> all;
    for (const PlacementPolicy policy : kPlacementPolicies)
        for (const CoalescingMode mode : kCoalescingModes)
            all.push_back({policy, mode});
    return all;
}

// GoogleTest accepts only letters, digits and underscores in these names, so spaces are removed.
std::string CombinationName(const testing::TestParamInfo<Combination> &param)
{
    std::string name{PlacementPolicyMenuName(param.param.policy)};
    name += CoalescingModeMenuName(param.param.coalescing);
    std::erase(name, ' ');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Each, PlacementRandom, testing::ValuesIn(Combinations()), CombinationName);

} // namespace
