// One check of every invariant of a heap's chain, for tests and diagnostics.
#pragma once

#include <string>

#include "heap/MyHeap.h"

enum class CoalesceCheck { Skip, NoFreeNeighbours };

// The first broken invariant as a readable reason, or an empty text when the heap is sound:
// the chain tiles the region in address order from the header at offset 28 to the region's
// end, every allocated block has requested <= size, sizes and addresses are 4-byte aligned
// when the heap size is a multiple of 4 and, with CoalesceCheck::NoFreeNeighbours, no two free
// blocks are neighbours. Never reads outside the region, whatever the headers hold.
std::string ValidateMyHeap(MyHeap *heap, CoalesceCheck coalesce = CoalesceCheck::Skip);
