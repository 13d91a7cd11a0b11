#include "resources/StringTable.h"

#include <array>
#include <utility>

namespace resources {
namespace {

// The spellings are the program's own.
constexpr std::array<std::pair<StringId, std::u16string_view>, 108> kStrings{{
    {StringId::AboutMenuItem, u"&About Heapwright..."},
    {StringId::LogFileFilter, u"Log files (*.log)|*.log|All files (*.*)|*.*|"},
    {StringId::SaveLogTitle, u"Save Log File As"},
    {StringId::FileOpenFailedBox, u"File open failed\n%s\n%s"},
    {StringId::UnknownError, u"Unknown error %d (0x%08x)"},
    {StringId::HeapCreated, u"Created heap size %Id, @ %p"},
    {StringId::HeapCreationFailed, u"Heap creation failed %IdK"},
    {StringId::AllocationFailed, u"Failed to allocate block of size %Id"},
    {StringId::BlockAllocated, u"Allocated %Id @ %p"},
    {StringId::Allocated, u"Allocated"},
    {StringId::Free, u"Free"},
    {StringId::HeapFreed, u"Heap has been freed, storage returned to operating system"},
    {StringId::BlockFreed, u"Freed %Id @ %p"},
    {StringId::Statistics, u"Allocated\r\n  Blocks: %d\r\n  Bytes:  %Id\r\n  Size: %Id\r\nFree\r\n  Blocks: %d\r\n"
          u"  Bytes:  %Id\r\nTotal\r\n  Blocks: %d\r\n  Bytes:  %Id\r\n  Size: %Id\r\n"
          u"  Overhead %Id\r\n  Padding %Id"},
    {StringId::SmallAllocationWorked, u"Allocation of small quantity %Id worked, %d allocations"},
    {StringId::SmallAllocationFailed, u"Allocation of small quantity %Id failed, %d allocations remaining"},
    {StringId::HeapCoalesced, u"Coalesced heap"},
    {StringId::ScriptFileFilter, u"Script files (*.script)|*.script|All files (*.*)|*.*|"},
    {StringId::FileOpenFailed, u"File open failed for file \"%s\""},
    {StringId::SavingScript, u"Saving script file \"%s\""},
    {StringId::LoadingScript, u"Loading script file"},
    {StringId::ScriptComment, u"Script \"%s\""},
    {StringId::UnknownScriptOperation, u"[%d] Unknown script operation \"%s\""},
    {StringId::BadFreeIndex, u"[%d] Bad index on Free request; index %d"},
    {StringId::CaptureMissingFileName, u"[%d] capture command: Missing file name [%s]"},
    {StringId::CaptureMissingOpenQuote, u"[%d] capture command: Missing open quote [%s]"},
    {StringId::CaptureMissingCloseQuote, u"[%d] capture command: Missing close quote [%s]"},
    {StringId::SizeMissingParameter, u"[%d] suze cinnabdL Missing parameter"},
    {StringId::SizeInvalidParameters, u"[%d] size command: Invalidate parameters [%s]"},
    {StringId::Resizing, u"Resizing wiindow to [%d,%d]"},
    {StringId::BitmapFileFilter, u"Bitmap files (*.bmp)|*.bmp|All files (*.*)|*.*|"},
    {StringId::WroteCapture, u"Wrote capture file \"%s\""},
    // The program's own texts beyond the table.
    {StringId::CaptureNotBitmap, u"[%d] capture command: Not a bitmap file, not replaced [%s]"},
    {StringId::CaptureNulInFileName, u"[%d] capture command: Null character in file name [%s]"},
    {StringId::ScriptStopped, u"[%d] Script stopped, no further lines played"},
    // The history of heap operations, its change marks and stepping through a play.
    {StringId::Undid, u"Undid %s"},
    {StringId::Redid, u"Redid %s"},
    {StringId::StepCreate, u"create heap size %Id"},
    {StringId::StepRelease, u"release heap"},
    {StringId::StepCoalesce, u"coalesce heap"},
    {StringId::StepAllocate, u"allocate %Id"},
    {StringId::StepAllocateSmall, u"allocate small quantity %Id"},
    {StringId::StepFree, u"free block %d"},
    {StringId::RegionMoved, u"Heap region is now @ %p, was @ %p"},
    {StringId::HistoryLost, u"The heap no longer matches its history; undo and redo steps dropped"},
    {StringId::SplitBlock, u"split block %d"},
    {StringId::SplitBlockInto, u"split block %d into %d blocks"},
    {StringId::MergedBlocks, u"merged blocks %d\u2013%d"},
    {StringId::FreedBlock, u"freed block %d"},
    {StringId::AllocatedBlock, u"allocated block %d"},
    {StringId::ChangedBlock, u"changed block %d"},
    {StringId::ChangedBlocks, u"changed blocks %d\u2013%d"},
    {StringId::CreatedHeap, u"created heap"},
    {StringId::ReleasedHeap, u"released heap"},
    {StringId::NothingChanged, u"nothing changed"},
    {StringId::MoreChanges, u"%s and %d more"},
    {StringId::StepMenuItem, u"Step &next line [%d] %s"},
    // Script lines naming a placement policy or coalescing mode that does not exist.
    {StringId::UnknownPlacementPolicy, u"[%d] policy command: Unknown policy, use first, next, best or worst [%s]"},
    {StringId::UnknownCoalescingMode, u"[%d] coalescing command: Unknown mode, use manual, deferred or immediate [%s]"},
    {StringId::SaveNotFinished, u"A save of \"%s\" did not finish; what the file held before is kept in \"%s\""},
    // The timeline: its legend, each figure's scale, its tooltip and its exports.
    {StringId::TimelineName, u"Timeline"},
    {StringId::TimelineUtilisation, u"Utilisation"},
    {StringId::TimelineFragmentation, u"Fragmentation"},
    {StringId::TimelineLargestFree, u"Largest free (of %I64d bytes)"},
    {StringId::TimelineFreeBlocks, u"Free blocks (up to %I64d)"},
    {StringId::TimelineStep, u"Step %Id"},
    {StringId::TimelineExportTitle, u"Export Timeline"},
    {StringId::TimelineExportUnknownType, u"%s\nThe timeline can be exported only as a .png or .svg file."},
    {StringId::FiguresExportTitle, u"Export Figures"},
    {StringId::FiguresFileFilter, u"CSV files (*.csv)|*.csv|All files (*.*)|*.*|"},
    // Undo and Redo naming the step they carry out.
    {StringId::UndoMenuItem, u"&Undo %s"},
    {StringId::RedoMenuItem, u"&Redo %s"},
    // Allocation traces: reading them, and the heap they are played on.
    {StringId::TraceRefused, u"Trace \"%s\" refused: %d lines in error"},
    {StringId::TraceMoreErrors, u"... and %d more lines in error"},
    {StringId::TraceNotText, u"Trace line %d: Not text (a control or non-ASCII byte)"},
    {StringId::TraceLineTooLong, u"Trace line %d: Line longer than %d characters"},
    {StringId::TraceNotAnOperation, u"Trace line %d: Not an operation [%s]"},
    {StringId::TraceBadNumber, u"Trace line %d: Not a whole number from 0 to 4294967295 [%s]"},
    {StringId::TraceMissingArgument, u"Trace line %d: Missing id or size [%s]"},
    {StringId::TraceExtraText, u"Trace line %d: Unexpected text after the operation [%s]"},
    {StringId::TraceBadHeader, u"Trace line %d: The header needs two numbers (ids, operations) or four (heap size, ids, operations, weight); it has %d"},
    {StringId::TraceIdOutOfRange, u"Trace line %d: Id %Iu is not below the header's number of ids, %Iu"},
    {StringId::TraceIdInUse, u"Trace line %d: Id %Iu already has a block"},
    {StringId::TraceIdHasNoBlock, u"Trace line %d: Id %Iu has no block"},
    {StringId::TraceCountMismatch, u"Trace line %d: The header announces %Iu operations; the trace holds %Iu"},
    {StringId::TraceHeapGiven, u"Heap of %Iu bytes, as given"},
    {StringId::TraceHeapGivenTooSmall, u"Heap of %Iu bytes, as given: less than the %Iu bytes the trace needs at its peak, so some allocations will fail"},
    {StringId::TraceHeapChosen, u"Heap of %Iu bytes: the smallest power of two that is at least twice the trace's peak of %Iu bytes (requests and a 12-byte header per block) and at least 65536"},
    {StringId::TraceHeapTooLarge, u"No heap chosen: twice the trace's peak of %Iu bytes is more than the largest power of two a heap can be (2147483648); give a heap size"},
    // Blocks named in scripts.
    {StringId::NamedBlockMissing, u"[%d] No block is named #%Iu; nothing changed"},
    {StringId::NamedBlockRenamed, u"[%d] #%Iu now names the new block; the block it named keeps no name"},
    {StringId::DeallocMissingName, u"[%d] dealloc command: Missing or invalid block name [%s]"},
    {StringId::ReallocInvalidParameters, u"[%d] realloc command: Invalid parameters [%s]"},
    {StringId::StepReallocate, u"reallocate %Id"},
    // Opening a trace, playing fast and the timeline in the window.
    {StringId::TraceOpened, u"Trace \"%s\" opened as %d script lines. %s"},
    {StringId::TraceNotRead, u"Trace \"%s\" could not be read"},
    {StringId::PlayFastProgress, u"Playing line %d of %d, about %d s left"},
    {StringId::OpenTraceTitle, u"Open Trace"},
    {StringId::TraceHeapSizeField, u"&Heap size in bytes (empty: chosen from the trace):"},
    {StringId::TraceFileFilter, u"Allocation traces (*.rep)|*.rep|All files (*.*)|*.*|"},
    {StringId::OpenTraceMenuItem, u"Open &Trace..."},
    {StringId::PlayFastMenuItem, u"Play &fast"},
    {StringId::TimelineMenuItem, u"&Timeline"},
    {StringId::ExportTimelineMenuItem, u"Export Time&line..."},
    {StringId::ExportFiguresMenuItem, u"Export Timeline &Figures..."},
    {StringId::TraceHeapSizeInvalid, u"The heap size must be a whole number of bytes from 1 to 4294967295 [%s]"},
    {StringId::TimelineExported, u"Timeline written to \"%s\""},
    {StringId::MovedToStep, u"Moved to step %d of the history from step %d"},
}};

} // namespace

std::u16string_view LoadStringResource(StringId id)
{
    for (const auto &[key, text] : kStrings) {
        if (key == id)
            return text;
    }
    return {};
}

} // namespace resources
