// The text shown for a spot of the memory map when the pointer rests on it, and read by
// assistive technology for a block.
#pragma once

#include "views/MemoryMapLayout.h"

#include <QString>

// A block: its index (the number a script's free takes), data address and offset from the
// region start, size, and for an allocated block the requested size and the padding. A
// header: which block it belongs to and its size. Empty for nothing.
QString MapSpotText(const MemoryMapState &state, const MapSpot &spot);
