// The blocks of one walk of a heap, in chain order (ascending addresses), shared by every view
// that shows them. A refresh makes a new list; a view keeps the one it shows for as long as it
// needs it, so a million blocks are walked once and copied by no view.
#pragma once

#include "heap/MyHeap.h"

#include <memory>
#include <vector>

using BlockList = std::shared_ptr<const std::vector<BlockInfo>>;

// One walk of the heap; an empty list without a heap.
BlockList WalkBlocks(MyHeap *heap);
