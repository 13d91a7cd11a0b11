// The ids of the string table's texts. Every caller names a text by one of these; the numbers
// are the resource numbers the texts have always had (102 and 104 are reserved and have none).
#pragma once

namespace resources {

enum class StringId : unsigned {
    AboutMenuItem = 101,
    LogFileFilter = 103,
    SaveLogTitle = 105,
    FileOpenFailedBox = 106,
    UnknownError = 107,
    HeapCreated = 108,
    HeapCreationFailed = 109,
    AllocationFailed = 110,
    BlockAllocated = 111,
    Allocated = 112,
    Free = 113,
    HeapFreed = 114,
    BlockFreed = 115,
    Statistics = 116,
    SmallAllocationWorked = 117,
    SmallAllocationFailed = 118,
    HeapCoalesced = 119,
    ScriptFileFilter = 120,
    FileOpenFailed = 121,
    SavingScript = 122,
    LoadingScript = 123,
    ScriptComment = 124,
    UnknownScriptOperation = 125,
    BadFreeIndex = 126,
    CaptureMissingFileName = 127,
    CaptureMissingOpenQuote = 128,
    CaptureMissingCloseQuote = 129,
    SizeMissingParameter = 130,
    SizeInvalidParameters = 131,
    Resizing = 132,
    BitmapFileFilter = 133,
    WroteCapture = 134,

    // Texts of this program's own, beyond the table that the texts above come from.
    CaptureNotBitmap = 150,
    CaptureNulInFileName = 151,
    ScriptStopped = 152,
    // The history of heap operations, its change marks and stepping through a play.
    Undid = 200,
    Redid = 201,
    StepCreate = 202,
    StepRelease = 203,
    StepCoalesce = 204,
    StepAllocate = 205,
    StepAllocateSmall = 206,
    StepFree = 207,
    RegionMoved = 208,
    HistoryLost = 209,
    SplitBlock = 210,
    SplitBlockInto = 211,
    MergedBlocks = 212,
    FreedBlock = 213,
    AllocatedBlock = 214,
    ChangedBlock = 215,
    ChangedBlocks = 216,
    CreatedHeap = 217,
    ReleasedHeap = 218,
    NothingChanged = 219,
    MoreChanges = 220,
    StepMenuItem = 221,
    // Script lines naming a placement policy or coalescing mode that does not exist.
    UnknownPlacementPolicy = 222,
    UnknownCoalescingMode = 223,
    // A save that a crash or a failure left unfinished, told at the next start.
    SaveNotFinished = 240,
};

} // namespace resources
