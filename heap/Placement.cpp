/*
 * Translates placement policies and coalescing modes to and from their script and menu names
 * through two tables whose row number is the enumerator's value. Parsing scans the script column
 * and casts the matching row's index back to the enumerator; naming goes the other way and indexes
 * the table directly. Reordering an enum without its table would therefore mislabel values in both
 * directions.
 */
#include "heap/Placement.h"

#include <array>
#include <cstddef>

namespace {

struct Names {
    std::string_view script;
    std::string_view menu;
};

// Indexed by the enumerators' values.
constexpr std::array<Names, 4> kPolicyNames{{
    {"first", "First Fit"}, {"next", "Next Fit"}, {"best", "Best Fit"}, {"worst", "Worst Fit"}}};
constexpr std::array<Names, 3> kModeNames{{
    {"manual", "Manual"}, {"deferred", "Deferred"}, {"immediate", "Immediate"}}};

// Only A-Z fold, as script keywords do: a wider folding could make a non-ASCII word equal to
// a name.
bool SameName(std::string_view text, std::string_view name)
{
    if (text.size() != name.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        // Only the text was folded, so the table's script names must stay lower case: "First"
        // matches "first", but a table entry "First" could never match.
        if (c != name[i])
            return false;
    }
    return true;
}

template <typename Enum, std::size_t N>
std::optional<Enum> Parse(std::string_view text, const std::array<Names, N> &names)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (SameName(text, names[i].script))
            return static_cast<Enum>(i);
    }
    return std::nullopt;
}

} // namespace

std::optional<PlacementPolicy> ParsePlacementPolicy(std::string_view name)
{
    return Parse<PlacementPolicy>(name, kPolicyNames);
}

std::optional<CoalescingMode> ParseCoalescingMode(std::string_view name)
{
    return Parse<CoalescingMode>(name, kModeNames);
}

std::string_view PlacementPolicyName(PlacementPolicy policy)
{
    // at() throws std::out_of_range for a value without a row instead of reading past the table.
    return kPolicyNames.at(static_cast<std::size_t>(policy)).script;
}

std::string_view CoalescingModeName(CoalescingMode mode)
{
    return kModeNames.at(static_cast<std::size_t>(mode)).script;
}

std::string_view PlacementPolicyMenuName(PlacementPolicy policy)
{
    return kPolicyNames.at(static_cast<std::size_t>(policy)).menu;
}

std::string_view CoalescingModeMenuName(CoalescingMode mode)
{
    return kModeNames.at(static_cast<std::size_t>(mode)).menu;
}
