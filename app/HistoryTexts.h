// String-table texts of the history: the log's "Undid"/"Redid" entries, the names of the
// operations in them, and the status bar's words for what a change did.
#pragma once

namespace history_text {

enum : unsigned {
    kUndid = 150,
    kRedid = 151,
    kStepCreate = 152,
    kStepRelease = 153,
    kStepCoalesce = 154,
    kStepAllocate = 155,
    kStepAllocateSmall = 156,
    kStepFree = 157,
    kRegionMoved = 158,
    kHistoryLost = 159,
    kSplitBlock = 160,
    kSplitBlockInto = 161,
    kMergedBlocks = 162,
    kFreedBlock = 163,
    kAllocatedBlock = 164,
    kChangedBlock = 165,
    kChangedBlocks = 166,
    kCreatedHeap = 167,
    kReleasedHeap = 168,
    kNothingChanged = 169,
    kMoreChanges = 170,
    kStepMenuItem = 171,
};

} // namespace history_text
