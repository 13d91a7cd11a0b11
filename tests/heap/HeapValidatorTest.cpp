/*
 * Applies one change to a small sound heap and checks whether ValidateMyHeap accepts the result or
 * names the broken rule. Each table entry supplies the change, the neighbour check to ask for and
 * a piece of the expected reason. The test builds the same heap anew for each entry, applies the
 * change, takes the reason and puts the region size back before the owner releases the heap.
 */
#include <cstdint>
#include <ostream>
#include <cstring>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "heap/HeapValidator.h"
#include "heap/MyHeap.h"
#include "tests/heap/HeapTestSupport.h"
#include "tests/support/CaseName.h"

namespace {

// Headers of the heap every case starts from: 1024 bytes, two blocks of 8 allocated, the
// rest free.
constexpr std::uint32_t kFirst = 28, kSecond = 48, kThird = 68;
// Field offsets within a 12-byte block header, added to the header's own offset: the first block's
// next link lies at 28 + 8 = 36.
constexpr std::uint32_t kSize = 0, kRequested = 4, kNext = 8;

// Writes straight into the region without going through the heap functions. Offset 0 holds the
// region size.
void Poke(MyHeap *heap, std::uint32_t offset, std::uint32_t value)
{
    std::memcpy(DataAt(heap, offset), &value, sizeof value);
}

struct Corruption {
    const char *name;
    std::function<void(MyHeap *)> corrupt;
    CoalesceCheck check;
    const char *reason; // a part of the expected reason; empty when the heap is sound
};

void PrintTo(const Corruption &c, std::ostream *out) { *out << c.name; }

class Validator : public testing::TestWithParam<Corruption> {};

TEST_P(Validator, NamesTheFirstBrokenInvariant)
{
    const Corruption &c = GetParam();
    HeapOwner owner(CreateMyHeap(1024));
    MyHeap *heap = owner.heap;
    ASSERT_NE(AllocateMyHeap(heap, 8), nullptr);
    ASSERT_NE(AllocateMyHeap(heap, 8), nullptr);
    // Saved because two cases overwrite it, and the validator has to see the wrong value.
    std::uint32_t heapSize;
    std::memcpy(&heapSize, heap, sizeof heapSize);

    c.corrupt(heap);
    const std::string reason = ValidateMyHeap(heap, c.check);
    std::memcpy(heap, &heapSize, sizeof heapSize); // FreeMyHeap unmaps by this size
    if (*c.reason == '\0')
        EXPECT_EQ(reason, "");
    else
        EXPECT_THAT(reason, testing::HasSubstr(c.reason));
}

// The third block's data starts at 80, so a size of 940 ends the chain at 1020 instead of 1024,
// and a second link of 0 ends it at 60 + 8 = 68. With a region size of 50 the first block still
// fits, ending at 48, but the second header needs bytes up to 60. Freeing kSecond + 12, the second
// block's data, leaves it beside the free third block.
INSTANTIATE_TEST_SUITE_P(
    Cases, Validator,
    testing::Values(
        Corruption{"Sound", [](MyHeap *) {}, CoalesceCheck::NoFreeNeighbours, ""},
        Corruption{"SizePastTheEnd", [](MyHeap *h) { Poke(h, kFirst + kSize, 0xFFFFFFF0u); },
                   CoalesceCheck::Skip, "runs past the region end"},
        Corruption{"RequestedAboveSize", [](MyHeap *h) { Poke(h, kSecond + kRequested, 9); },
                   CoalesceCheck::Skip, "requested 9 exceeds size 8"},
        Corruption{"LinkBackwards", [](MyHeap *h) { Poke(h, kSecond + kNext, kFirst); },
                   CoalesceCheck::Skip, "is before the block's end"},
        Corruption{"LinkToItself", [](MyHeap *h) { Poke(h, kThird + kNext, kThird); },
                   CoalesceCheck::Skip, "is before the block's end"},
        Corruption{"Gap", [](MyHeap *h) { Poke(h, kFirst + kNext, kSecond + 4); },
                   CoalesceCheck::Skip, "gap from 48 to next 52"},
        Corruption{"LinkFarOutside", [](MyHeap *h) { Poke(h, kFirst + kNext, 0xFFFFFFF0u); },
                   CoalesceCheck::Skip, "gap"},
        Corruption{"LastEndsEarly", [](MyHeap *h) { Poke(h, kThird + kSize, 940); },
                   CoalesceCheck::Skip, "last block ends at 1020"},
        Corruption{"ChainCutShort", [](MyHeap *h) { Poke(h, kSecond + kNext, 0); },
                   CoalesceCheck::Skip, "last block ends at 68"},
        Corruption{"UnalignedSize", [](MyHeap *h) { Poke(h, kFirst + kSize, 10); },
                   CoalesceCheck::Skip, "not a multiple of 4"},
        Corruption{"RegionSizeBelowHeaders", [](MyHeap *h) { Poke(h, 0, 39); },
                   CoalesceCheck::Skip, "cannot hold the first block header"},
        Corruption{"RegionSizeShrunk", [](MyHeap *h) { Poke(h, 0, 50); },
                   CoalesceCheck::Skip, "header runs past the region end 50"},
        Corruption{"FreeNeighboursAllowedBeforeCoalesce",
                   [](MyHeap *h) { FreeMyHeapBlock(h, DataAt(h, kSecond + 12)); }, CoalesceCheck::Skip, ""},
        Corruption{"FreeNeighboursAfterCoalesce",
                   [](MyHeap *h) { FreeMyHeapBlock(h, DataAt(h, kSecond + 12)); },
                   CoalesceCheck::NoFreeNeighbours, "block at offset 68: free block follows a free block"}),
    hwtest::CaseName());

} // namespace
