/*
 * Turns placement policies and coalescing modes into display text from the string table, with the
 * status line built out of the same menu texts.
 */
#include "views/PlacementTexts.h"

#include "resources/Text.h"

using resources::LoadText;
using resources::StringId;

QString PolicyMenuText(PlacementPolicy policy)
{
    switch (policy) {
    case PlacementPolicy::first: return LoadText(StringId::FirstFitItem);
    case PlacementPolicy::next: return LoadText(StringId::NextFitItem);
    case PlacementPolicy::best: return LoadText(StringId::BestFitItem);
    case PlacementPolicy::worst: return LoadText(StringId::WorstFitItem);
    }
    // Each enumerator returns above, so only a value cast from outside the enumeration gets here
    // and yields a null string.
    return {};
}

QString CoalescingMenuText(CoalescingMode mode)
{
    switch (mode) {
    case CoalescingMode::manual: return LoadText(StringId::ManualCoalescingItem);
    case CoalescingMode::deferred: return LoadText(StringId::DeferredCoalescingItem);
    case CoalescingMode::immediate: return LoadText(StringId::ImmediateCoalescingItem);
    }
    return {};
}

// The two-argument arg() fills both places in one pass, so a percent sign in the first name is not
// taken for a place marker.
QString PlacementStatusText(const Placement &placement)
{
    // A menu text holds one '&' before its key and no other.
    return LoadText(StringId::PlacementStatus)
        .arg(PolicyMenuText(placement.policy).remove(QLatin1Char('&')), CoalescingMenuText(placement.coalescing).remove(QLatin1Char('&')));
}
