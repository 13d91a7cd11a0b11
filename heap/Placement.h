// How a heap places its blocks beyond first fit: the placement policy that picks the free block
// an allocation takes, the coalescing mode that says when free neighbours merge on their own,
// and next fit's roving address. None of it fits in the region, whose header and first block
// stay where they always were, so the heap's owner keeps a Placement beside the heap and hands
// it to the placed operations of MyHeap.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

enum class PlacementPolicy { first, next, best, worst };
enum class CoalescingMode { manual, deferred, immediate };

struct Placement {
    PlacementPolicy policy = PlacementPolicy::first;
    CoalescingMode coalescing = CoalescingMode::manual;
    // Next fit's roving address, as a header offset from the region start: the first block's
    // header (28) at creation, then the header just past the last block taken; the region's
    // size when that block was the last. An offset rather than a pointer, so that it keeps its
    // meaning when the heap's chain is written into another region of the same size.
    std::uint32_t roving = 28;
};

// The names a script writes ("first", "next", "best", "worst"; "manual", "deferred",
// "immediate"), read without regard to the case of A-Z. Anything else, white space included,
// is no name.
std::optional<PlacementPolicy> ParsePlacementPolicy(std::string_view name);
std::optional<CoalescingMode> ParseCoalescingMode(std::string_view name);
std::string_view PlacementPolicyName(PlacementPolicy policy);
std::string_view CoalescingModeName(CoalescingMode mode);

// The names a menu shows: "First Fit", "Next Fit", "Best Fit", "Worst Fit"; "Manual",
// "Deferred", "Immediate".
std::string_view PlacementPolicyMenuName(PlacementPolicy policy);
std::string_view CoalescingModeMenuName(CoalescingMode mode);

inline constexpr PlacementPolicy kPlacementPolicies[] = {
    PlacementPolicy::first, PlacementPolicy::next, PlacementPolicy::best, PlacementPolicy::worst};
inline constexpr CoalescingMode kCoalescingModes[] = {
    CoalescingMode::manual, CoalescingMode::deferred, CoalescingMode::immediate};
