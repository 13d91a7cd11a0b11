// The window's names for the placement policies and coalescing modes, from the text table:
// the Heap menu's items, with their keys, and the same words in the status bar.
#pragma once

#include "heap/Placement.h"

#include <QString>

QString PolicyMenuText(PlacementPolicy policy);
QString CoalescingMenuText(CoalescingMode mode);

// "Best Fit, Deferred": the menu's names without their keys.
QString PlacementStatusText(const Placement &placement);
