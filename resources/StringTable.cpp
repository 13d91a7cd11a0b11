#include "resources/StringTable.h"

#include <QtGlobal>

#include <array>

namespace resources {
namespace {

// The English texts are the sources that translations look up; the spellings are the
// program's own. lupdate reads the texts from the markers, so each must hold a literal.
constexpr std::array<TableText, 255> kTexts{{
    //: Conversions such as %d, %Id, %s and %p are filled in this order: keep each of them, in
    //: the same order.
    {StringId::AboutMenuItem, QT_TRANSLATE_NOOP("Heapwright", "&About Heapwright...")},
    //: Pairs of a name and its pattern, each followed by a bar: translate the names only.
    {StringId::LogFileFilter, QT_TRANSLATE_NOOP("Heapwright", "Log files (*.log)|*.log|All files (*.*)|*.*|")},
    {StringId::SaveLogTitle, QT_TRANSLATE_NOOP("Heapwright", "Save Log File As")},
    {StringId::FileOpenFailedBox, QT_TRANSLATE_NOOP("Heapwright", "File open failed\n%s\n%s")},
    {StringId::UnknownError, QT_TRANSLATE_NOOP("Heapwright", "Unknown error %d (0x%08x)")},
    {StringId::HeapCreated, QT_TRANSLATE_NOOP("Heapwright", "Created heap size %Id, @ %p")},
    {StringId::HeapCreationFailed, QT_TRANSLATE_NOOP("Heapwright", "Heap creation failed %IdK")},
    {StringId::AllocationFailed, QT_TRANSLATE_NOOP("Heapwright", "Failed to allocate block of size %Id")},
    {StringId::BlockAllocated, QT_TRANSLATE_NOOP("Heapwright", "Allocated %Id @ %p")},
    {StringId::Allocated, QT_TRANSLATE_NOOP("Heapwright", "Allocated")},
    {StringId::Free, QT_TRANSLATE_NOOP3("Heapwright", "Free", "the state of a block")},
    {StringId::HeapFreed, QT_TRANSLATE_NOOP("Heapwright", "Heap has been freed, storage returned to operating system")},
    {StringId::BlockFreed, QT_TRANSLATE_NOOP("Heapwright", "Freed %Id @ %p")},
    {StringId::Statistics, QT_TRANSLATE_NOOP("Heapwright", "Allocated\r\n  Blocks: %d\r\n  Bytes:  %Id\r\n  Size: %Id\r\nFree\r\n  Blocks: %d\r\n"
          "  Bytes:  %Id\r\nTotal\r\n  Blocks: %d\r\n  Bytes:  %Id\r\n  Size: %Id\r\n"
          "  Overhead %Id\r\n  Padding %Id")},
    {StringId::SmallAllocationWorked, QT_TRANSLATE_NOOP("Heapwright", "Allocation of small quantity %Id worked, %d allocations")},
    {StringId::SmallAllocationFailed, QT_TRANSLATE_NOOP("Heapwright", "Allocation of small quantity %Id failed, %d allocations remaining")},
    {StringId::HeapCoalesced, QT_TRANSLATE_NOOP("Heapwright", "Coalesced heap")},
    {StringId::ScriptFileFilter, QT_TRANSLATE_NOOP("Heapwright", "Script files (*.script)|*.script|All files (*.*)|*.*|")},
    {StringId::FileOpenFailed, QT_TRANSLATE_NOOP("Heapwright", "File open failed for file \"%s\"")},
    {StringId::SavingScript, QT_TRANSLATE_NOOP("Heapwright", "Saving script file \"%s\"")},
    {StringId::LoadingScript, QT_TRANSLATE_NOOP("Heapwright", "Loading script file")},
    {StringId::ScriptComment, QT_TRANSLATE_NOOP("Heapwright", "Script \"%s\"")},
    {StringId::UnknownScriptOperation, QT_TRANSLATE_NOOP("Heapwright", "[%d] Unknown script operation \"%s\"")},
    {StringId::BadFreeIndex, QT_TRANSLATE_NOOP("Heapwright", "[%d] Bad index on Free request; index %d")},
    {StringId::CaptureMissingFileName, QT_TRANSLATE_NOOP("Heapwright", "[%d] capture command: Missing file name [%s]")},
    {StringId::CaptureMissingOpenQuote, QT_TRANSLATE_NOOP("Heapwright", "[%d] capture command: Missing open quote [%s]")},
    {StringId::CaptureMissingCloseQuote, QT_TRANSLATE_NOOP("Heapwright", "[%d] capture command: Missing close quote [%s]")},
    {StringId::SizeMissingParameter, QT_TRANSLATE_NOOP("Heapwright", "[%d] suze cinnabdL Missing parameter")},
    {StringId::SizeInvalidParameters, QT_TRANSLATE_NOOP("Heapwright", "[%d] size command: Invalidate parameters [%s]")},
    {StringId::Resizing, QT_TRANSLATE_NOOP("Heapwright", "Resizing wiindow to [%d,%d]")},
    {StringId::BitmapFileFilter, QT_TRANSLATE_NOOP("Heapwright", "Bitmap files (*.bmp)|*.bmp|All files (*.*)|*.*|")},
    {StringId::WroteCapture, QT_TRANSLATE_NOOP("Heapwright", "Wrote capture file \"%s\"")},
    // The program's own texts beyond the table.
    {StringId::CaptureNotBitmap, QT_TRANSLATE_NOOP("Heapwright", "[%d] capture command: Not a bitmap file, not replaced [%s]")},
    {StringId::CaptureNulInFileName, QT_TRANSLATE_NOOP("Heapwright", "[%d] capture command: Null character in file name [%s]")},
    {StringId::ScriptStopped, QT_TRANSLATE_NOOP("Heapwright", "[%d] Script stopped, no further lines played")},
    // The history of heap operations, its change marks and stepping through a play.
    {StringId::Undid, QT_TRANSLATE_NOOP("Heapwright", "Undid %s")},
    {StringId::Redid, QT_TRANSLATE_NOOP("Heapwright", "Redid %s")},
    {StringId::StepCreate, QT_TRANSLATE_NOOP("Heapwright", "create heap size %Id")},
    {StringId::StepRelease, QT_TRANSLATE_NOOP("Heapwright", "release heap")},
    {StringId::StepCoalesce, QT_TRANSLATE_NOOP("Heapwright", "coalesce heap")},
    {StringId::StepAllocate, QT_TRANSLATE_NOOP("Heapwright", "allocate %Id")},
    {StringId::StepAllocateSmall, QT_TRANSLATE_NOOP("Heapwright", "allocate small quantity %Id")},
    {StringId::StepFree, QT_TRANSLATE_NOOP("Heapwright", "free block %d")},
    {StringId::RegionMoved, QT_TRANSLATE_NOOP("Heapwright", "Heap region is now @ %p, was @ %p")},
    {StringId::HistoryLost, QT_TRANSLATE_NOOP("Heapwright", "The heap no longer matches its history; undo and redo steps dropped")},
    {StringId::SplitBlock, QT_TRANSLATE_NOOP("Heapwright", "split block %d")},
    {StringId::SplitBlockInto, QT_TRANSLATE_NOOP("Heapwright", "split block %d into %d blocks")},
    {StringId::MergedBlocks, QT_TRANSLATE_NOOP("Heapwright", "merged blocks %d\u2013%d")},
    {StringId::FreedBlock, QT_TRANSLATE_NOOP("Heapwright", "freed block %d")},
    {StringId::AllocatedBlock, QT_TRANSLATE_NOOP("Heapwright", "allocated block %d")},
    {StringId::ChangedBlock, QT_TRANSLATE_NOOP("Heapwright", "changed block %d")},
    {StringId::ChangedBlocks, QT_TRANSLATE_NOOP("Heapwright", "changed blocks %d\u2013%d")},
    {StringId::CreatedHeap, QT_TRANSLATE_NOOP("Heapwright", "created heap")},
    {StringId::ReleasedHeap, QT_TRANSLATE_NOOP("Heapwright", "released heap")},
    {StringId::NothingChanged, QT_TRANSLATE_NOOP("Heapwright", "nothing changed")},
    {StringId::MoreChanges, QT_TRANSLATE_NOOP("Heapwright", "%s and %d more")},
    {StringId::StepMenuItem, QT_TRANSLATE_NOOP("Heapwright", "Step &next line [%d] %s")},
    // Script lines naming a placement policy or coalescing mode that does not exist.
    {StringId::UnknownPlacementPolicy, QT_TRANSLATE_NOOP("Heapwright", "[%d] policy command: Unknown policy, use first, next, best or worst [%s]")},
    {StringId::UnknownCoalescingMode, QT_TRANSLATE_NOOP("Heapwright", "[%d] coalescing command: Unknown mode, use manual, deferred or immediate [%s]")},
    {StringId::SaveNotFinished, QT_TRANSLATE_NOOP("Heapwright", "A save of \"%s\" did not finish; what the file held before is kept in \"%s\"")},
    // The timeline: its legend, each figure's scale, its tooltip and its exports.
    {StringId::TimelineName, QT_TRANSLATE_NOOP("Heapwright", "Timeline")},
    {StringId::TimelineUtilisation, QT_TRANSLATE_NOOP("Heapwright", "Utilisation")},
    {StringId::TimelineFragmentation, QT_TRANSLATE_NOOP("Heapwright", "Fragmentation")},
    {StringId::TimelineLargestFree, QT_TRANSLATE_NOOP("Heapwright", "Largest free (of %I64d bytes)")},
    {StringId::TimelineFreeBlocks, QT_TRANSLATE_NOOP("Heapwright", "Free blocks (up to %I64d)")},
    {StringId::TimelineStep, QT_TRANSLATE_NOOP("Heapwright", "Step %Id")},
    {StringId::TimelineExportTitle, QT_TRANSLATE_NOOP("Heapwright", "Export Timeline")},
    {StringId::TimelineExportUnknownType, QT_TRANSLATE_NOOP("Heapwright", "%s\nThe timeline can be exported only as a .png or .svg file.")},
    {StringId::FiguresExportTitle, QT_TRANSLATE_NOOP("Heapwright", "Export Figures")},
    {StringId::FiguresFileFilter, QT_TRANSLATE_NOOP("Heapwright", "CSV files (*.csv)|*.csv|All files (*.*)|*.*|")},
    // Undo and Redo naming the step they carry out.
    {StringId::UndoMenuItem, QT_TRANSLATE_NOOP("Heapwright", "&Undo %s")},
    {StringId::RedoMenuItem, QT_TRANSLATE_NOOP("Heapwright", "&Redo %s")},
    // Allocation traces: reading them, and the heap they are played on.
    {StringId::TraceRefused, QT_TRANSLATE_NOOP("Heapwright", "Trace \"%s\" refused: %d lines in error")},
    {StringId::TraceMoreErrors, QT_TRANSLATE_NOOP("Heapwright", "... and %d more lines in error")},
    {StringId::TraceNotText, QT_TRANSLATE_NOOP("Heapwright", "Trace line %d: Not text (a control or non-ASCII byte)")},
    {StringId::TraceLineTooLong, QT_TRANSLATE_NOOP("Heapwright", "Trace line %d: Line longer than %d characters")},
    {StringId::TraceNotAnOperation, QT_TRANSLATE_NOOP("Heapwright", "Trace line %d: Not an operation [%s]")},
    {StringId::TraceBadNumber, QT_TRANSLATE_NOOP("Heapwright", "Trace line %d: Not a whole number from 0 to 4294967295 [%s]")},
    {StringId::TraceMissingArgument, QT_TRANSLATE_NOOP("Heapwright", "Trace line %d: Missing id or size [%s]")},
    {StringId::TraceExtraText, QT_TRANSLATE_NOOP("Heapwright", "Trace line %d: Unexpected text after the operation [%s]")},
    {StringId::TraceBadHeader, QT_TRANSLATE_NOOP("Heapwright", "Trace line %d: The header needs two numbers (ids, operations) or four (heap size, ids, operations, weight); it has %d")},
    {StringId::TraceIdOutOfRange, QT_TRANSLATE_NOOP("Heapwright", "Trace line %d: Id %Iu is not below the header's number of ids, %Iu")},
    {StringId::TraceIdInUse, QT_TRANSLATE_NOOP("Heapwright", "Trace line %d: Id %Iu already has a block")},
    {StringId::TraceIdHasNoBlock, QT_TRANSLATE_NOOP("Heapwright", "Trace line %d: Id %Iu has no block")},
    {StringId::TraceCountMismatch, QT_TRANSLATE_NOOP("Heapwright", "Trace line %d: The header announces %Iu operations; the trace holds %Iu")},
    {StringId::TraceHeapGiven, QT_TRANSLATE_NOOP("Heapwright", "Heap of %Iu bytes, as given")},
    {StringId::TraceHeapGivenTooSmall, QT_TRANSLATE_NOOP("Heapwright", "Heap of %Iu bytes, as given: less than the %Iu bytes the trace needs at its peak, so some allocations will fail")},
    {StringId::TraceHeapChosen, QT_TRANSLATE_NOOP("Heapwright", "Heap of %Iu bytes: the smallest power of two that is at least twice the trace's peak of %Iu bytes (requests and a 12-byte header per block) and at least 65536")},
    {StringId::TraceHeapTooLarge, QT_TRANSLATE_NOOP("Heapwright", "No heap chosen: twice the trace's peak of %Iu bytes is more than the largest power of two a heap can be (2147483648); give a heap size")},
    // Blocks named in scripts.
    {StringId::NamedBlockMissing, QT_TRANSLATE_NOOP("Heapwright", "[%d] No block is named #%Iu; nothing changed")},
    {StringId::NamedBlockRenamed, QT_TRANSLATE_NOOP("Heapwright", "[%d] #%Iu now names the new block; the block it named keeps no name")},
    {StringId::DeallocMissingName, QT_TRANSLATE_NOOP("Heapwright", "[%d] dealloc command: Missing or invalid block name [%s]")},
    {StringId::ReallocInvalidParameters, QT_TRANSLATE_NOOP("Heapwright", "[%d] realloc command: Invalid parameters [%s]")},
    //: An undo or redo step's name: reallocating a named block to a new size.
    {StringId::StepReallocate, QT_TRANSLATE_NOOP("Heapwright", "reallocate %Id")},
    //: The trace's path, its number of script lines, then why the heap has its size.
    {StringId::TraceOpened, QT_TRANSLATE_NOOP("Heapwright", "Trace \"%s\" opened as %d script lines. %s")},
    {StringId::TraceNotRead, QT_TRANSLATE_NOOP("Heapwright", "Trace \"%s\" could not be read")},
    //: The step of the history the timeline moved to, then the one it moved from.
    {StringId::MovedToStep, QT_TRANSLATE_NOOP("Heapwright", "Moved to step %d of the history from step %d")},
    // The windows: captions, controls and the names assistive technology reads.
    //: The program's name: the same in every language.
    {StringId::ProgramName, QT_TRANSLATE_NOOP("Heapwright", "Heapwright")},
    {StringId::AboutTitle, QT_TRANSLATE_NOOP("Heapwright", "About Heapwright")},
    {StringId::VersionLine, QT_TRANSLATE_NOOP("Heapwright", "Heapwright, Version 1.0")},
    {StringId::EditScriptTitle, QT_TRANSLATE_NOOP("Heapwright", "Edit Script")},
    {StringId::OkButton, QT_TRANSLATE_NOOP("Heapwright", "OK")},
    {StringId::CancelButton, QT_TRANSLATE_NOOP("Heapwright", "Cancel")},
    {StringId::HeapSizeLabel, QT_TRANSLATE_NOOP("Heapwright", "&Heap size")},
    {StringId::CreateHeapButton, QT_TRANSLATE_NOOP("Heapwright", "CreateMyHeap")},
    {StringId::FreeHeapButton, QT_TRANSLATE_NOOP("Heapwright", "FreeMyHeap")},
    {StringId::CoalesceButton, QT_TRANSLATE_NOOP("Heapwright", "CoalesceMyHeap")},
    {StringId::AllocateGroup, QT_TRANSLATE_NOOP("Heapwright", "Allocate")},
    //: A block size in kibibytes, on a button of the Allocate group.
    {StringId::Alloc1KButton, QT_TRANSLATE_NOOP("Heapwright", "1K")},
    {StringId::Alloc2KButton, QT_TRANSLATE_NOOP("Heapwright", "2K")},
    {StringId::Alloc4KButton, QT_TRANSLATE_NOOP("Heapwright", "4K")},
    {StringId::Alloc8KButton, QT_TRANSLATE_NOOP("Heapwright", "8K")},
    {StringId::Alloc16KButton, QT_TRANSLATE_NOOP("Heapwright", "16K")},
    {StringId::Alloc32KButton, QT_TRANSLATE_NOOP("Heapwright", "32K")},
    {StringId::Alloc64KButton, QT_TRANSLATE_NOOP("Heapwright", "64K")},
    //: Allocates one byte at a time, up to 1024 times.
    {StringId::SmallAllocButton, QT_TRANSLATE_NOOP("Heapwright", "1K*1")},
    {StringId::FreeBlockButton, QT_TRANSLATE_NOOP3("Heapwright", "Free", "the button that frees the selected block")},
    //: A button of two lines: the space breaks the caption.
    {StringId::ClearLogButton, QT_TRANSLATE_NOOP("Heapwright", "Clear Log")},
    {StringId::SizeButton, QT_TRANSLATE_NOOP("Heapwright", "Size")},
    {StringId::ScriptGroup, QT_TRANSLATE_NOOP("Heapwright", "Script")},
    {StringId::CaptureButton, QT_TRANSLATE_NOOP("Heapwright", "Capture")},
    {StringId::RecordBox, QT_TRANSLATE_NOOP("Heapwright", "Record")},
    {StringId::EventLogName, QT_TRANSLATE_NOOP("Heapwright", "Event log")},
    {StringId::MemoryMapName, QT_TRANSLATE_NOOP("Heapwright", "Memory map")},
    {StringId::AllocationListName, QT_TRANSLATE_NOOP("Heapwright", "Allocation list")},
    {StringId::StatisticsName, QT_TRANSLATE_NOOP("Heapwright", "Heap statistics")},
    // The menus.
    {StringId::FileMenu, QT_TRANSLATE_NOOP("Heapwright", "&File")},
    {StringId::EditMenu, QT_TRANSLATE_NOOP("Heapwright", "&Edit")},
    {StringId::ScriptMenu, QT_TRANSLATE_NOOP("Heapwright", "&Script")},
    {StringId::HelpMenu, QT_TRANSLATE_NOOP("Heapwright", "&Help")},
    {StringId::SaveLogItem, QT_TRANSLATE_NOOP("Heapwright", "Save Log")},
    {StringId::ExitItem, QT_TRANSLATE_NOOP("Heapwright", "E&xit")},
    {StringId::SaveScriptItem, QT_TRANSLATE_NOOP("Heapwright", "&Save script")},
    {StringId::LoadScriptItem, QT_TRANSLATE_NOOP("Heapwright", "&Load script")},
    {StringId::PlayScriptItem, QT_TRANSLATE_NOOP("Heapwright", "&Play script")},
    {StringId::StopScriptItem, QT_TRANSLATE_NOOP("Heapwright", "S&top script")},
    {StringId::ClearScriptItem, QT_TRANSLATE_NOOP("Heapwright", "&Clear script")},
    {StringId::EditScriptItem, QT_TRANSLATE_NOOP("Heapwright", "&Edit script...")},
    {StringId::StepScriptItem, QT_TRANSLATE_NOOP("Heapwright", "Step &next line")},
    {StringId::UndoItem, QT_TRANSLATE_NOOP("Heapwright", "&Undo")},
    {StringId::RedoItem, QT_TRANSLATE_NOOP("Heapwright", "&Redo")},
    {StringId::AboutItem, QT_TRANSLATE_NOOP("Heapwright", "&About...")},
    {StringId::MapFreeItem, QT_TRANSLATE_NOOP("Heapwright", "&Free")},
    {StringId::MapPopupName, QT_TRANSLATE_NOOP("Heapwright", "Memory Map Popup")},
    // The heap inspection; %1, %2... are filled by QString::arg and may move.
    //: The tooltip of a block on the map: its index, data address, offset and size.
    {StringId::TipBlock, QT_TRANSLATE_NOOP("Heapwright", "Block %1\nAddress %2, offset %3 from the region start\nSize %4 bytes")},
    {StringId::TipRequested, QT_TRANSLATE_NOOP("Heapwright", "Requested %1 bytes, padding %2 bytes")},
    {StringId::TipHeaderGap, QT_TRANSLATE_NOOP("Heapwright", "header of block %1, %2 bytes")},
    {StringId::TipRegionHeader, QT_TRANSLATE_NOOP("Heapwright", "heap header, %1 bytes")},
    {StringId::LegendSelected, QT_TRANSLATE_NOOP("Heapwright", "Selected")},
    {StringId::LegendHeader, QT_TRANSLATE_NOOP("Heapwright", "Header and gap")},
    {StringId::LegendName, QT_TRANSLATE_NOOP("Heapwright", "Map colours")},
    //: The status bar's figures are short, so that all four and the change text fit the window.
    {StringId::FigureLargestFree, QT_TRANSLATE_NOOP("Heapwright", "Largest free: %1 bytes")},
    {StringId::FigureFreeBlocks, QT_TRANSLATE_NOOP("Heapwright", "Free blocks: %1")},
    {StringId::FigureFragmentation, QT_TRANSLATE_NOOP("Heapwright", "Fragmentation: %1 %")},
    {StringId::FigureUtilisation, QT_TRANSLATE_NOOP("Heapwright", "Utilisation: %1 %")},
    {StringId::FigureLargestFreeTip, QT_TRANSLATE_NOOP("Heapwright", "Largest free block: the largest request that can succeed without a coalesce")},
    {StringId::FigureFreeBlocksTip, QT_TRANSLATE_NOOP("Heapwright", "Free blocks: how many blocks are free")},
    {StringId::FigureFragmentationTip, QT_TRANSLATE_NOOP("Heapwright", "External fragmentation: 1 - largest free block / free bytes, the share of the free space that no single request can use")},
    {StringId::FigureUtilisationTip, QT_TRANSLATE_NOOP("Heapwright", "Utilisation: the bytes asked for by every allocated block, over the size of the heap region")},
    {StringId::ExportMenuItem, QT_TRANSLATE_NOOP("Heapwright", "Export &Map...")},
    {StringId::ExportTitle, QT_TRANSLATE_NOOP("Heapwright", "Export Map")},
    //: Pairs of a name and its pattern, each followed by a bar: translate the names only.
    {StringId::ExportFilter, QT_TRANSLATE_NOOP("Heapwright", "PNG image (*.png)|*.png|SVG drawing (*.svg)|*.svg|")},
    {StringId::ExportUnknownType, QT_TRANSLATE_NOOP("Heapwright", "%1\nThe map can be exported only as a .png or .svg file.")},
    // The map's marks in the legend, the overview strip, the zoom and what an export wrote.
    //: The padding shade, the change ring and the hover frame, as the legend names them.
    {StringId::LegendPadding, QT_TRANSLATE_NOOP("Heapwright", "Padding")},
    {StringId::LegendChanged, QT_TRANSLATE_NOOP("Heapwright", "Changed")},
    {StringId::LegendPointer, QT_TRANSLATE_NOOP("Heapwright", "Pointer")},
    {StringId::LegendPaddingTip, QT_TRANSLATE_NOOP("Heapwright", "The padding of an allocated block (its size less the bytes asked for), shown when the map is zoomed")},
    {StringId::LegendChangedTip, QT_TRANSLATE_NOOP("Heapwright", "Blocks that the last operation, undo or redo made or changed")},
    {StringId::LegendPointerTip, QT_TRANSLATE_NOOP("Heapwright", "The block under the pointer, in the map or in the allocation list")},
    {StringId::OverviewName, QT_TRANSLATE_NOOP("Heapwright", "Map overview")},
    {StringId::OverviewTip, QT_TRANSLATE_NOOP("Heapwright", "The whole heap: allocated, free and header bytes from the top of each column. When the map is zoomed, the frames show what it shows; press or drag to scroll it")},
    //: The map's magnification in the status bar: %1 times.
    {StringId::ZoomLevel, QT_TRANSLATE_NOOP("Heapwright", "Zoom %1\u00D7")},
    {StringId::ZoomLevelTip, QT_TRANSLATE_NOOP("Heapwright", "Zoom: how many times the map is magnified; Ctrl+wheel, Ctrl+= and Ctrl+- change it, Ctrl+0 shows the whole heap again")},
    {StringId::ExportWritten, QT_TRANSLATE_NOOP("Heapwright", "Exported the map to %1")},
    //: The title of an exported SVG drawing; %1 is the heap's size in bytes.
    {StringId::ExportSvgTitle, QT_TRANSLATE_NOOP("Heapwright", "Heapwright memory map of a heap of %1 bytes")},
    {StringId::ExportSvgTitleNoHeap, QT_TRANSLATE_NOOP("Heapwright", "Heapwright memory map, no heap")},
    // The View menu, New script, and the controls' tooltips.
    {StringId::ViewMenu, QT_TRANSLATE_NOOP("Heapwright", "&View")},
    //: Items of the View menu that show or hide the rows under the panes.
    {StringId::OverviewItem, QT_TRANSLATE_NOOP("Heapwright", "&Overview")},
    {StringId::LegendItem, QT_TRANSLATE_NOOP("Heapwright", "&Legend")},
    {StringId::StatusBarItem, QT_TRANSLATE_NOOP("Heapwright", "&Status Bar")},
    {StringId::NewScriptItem, QT_TRANSLATE_NOOP("Heapwright", "Ne&w script...")},
    //: A disabled control's tooltip: what it does (%1), then what it waits for (%2).
    {StringId::ControlTipNeeds, QT_TRANSLATE_NOOP("Heapwright", "%1 (%2)")},
    {StringId::CreateHeapTip, QT_TRANSLATE_NOOP("Heapwright", "Creates a heap of the size picked above")},
    {StringId::FreeHeapTip, QT_TRANSLATE_NOOP("Heapwright", "Frees the heap and every block in it")},
    {StringId::CoalesceTip, QT_TRANSLATE_NOOP("Heapwright", "Merges neighbouring free blocks")},
    {StringId::AllocateTip, QT_TRANSLATE_NOOP("Heapwright", "Allocates a block of %1 bytes")},
    {StringId::SmallAllocTip, QT_TRANSLATE_NOOP("Heapwright", "Allocates one byte, up to 1024 times")},
    {StringId::FreeBlockTip, QT_TRANSLATE_NOOP("Heapwright", "Frees the block selected in the allocation list (Delete)")},
    {StringId::ClearLogTip, QT_TRANSLATE_NOOP("Heapwright", "Removes every entry from the event log")},
    {StringId::SizeTip, QT_TRANSLATE_NOOP("Heapwright", "Records the window's size as a script line")},
    {StringId::CaptureTip, QT_TRANSLATE_NOOP("Heapwright", "Saves a picture of the window as a BMP file")},
    {StringId::RecordTip, QT_TRANSLATE_NOOP("Heapwright", "Records every heap operation as a script line")},
    //: What a disabled control waits for, in its tooltip's brackets.
    {StringId::NeedsHeap, QT_TRANSLATE_NOOP("Heapwright", "create a heap first")},
    {StringId::NeedsNoHeap, QT_TRANSLATE_NOOP("Heapwright", "free this heap first")},
    {StringId::NeedsHeapSize, QT_TRANSLATE_NOOP("Heapwright", "pick a heap size first")},
    {StringId::NeedsSelection, QT_TRANSLATE_NOOP("Heapwright", "select an allocated block first")},
    {StringId::NeedsRecord, QT_TRANSLATE_NOOP("Heapwright", "tick Record first")},
    {StringId::HeadingAddress, QT_TRANSLATE_NOOP3("Heapwright", "Address", "the allocation list's column heading")},
    {StringId::HeadingSize, QT_TRANSLATE_NOOP3("Heapwright", "Size", "the allocation list's column heading")},
    {StringId::HeadingRequested, QT_TRANSLATE_NOOP3("Heapwright", "Requested", "the allocation list's column heading")},
    {StringId::HeadingState, QT_TRANSLATE_NOOP3("Heapwright", "State", "the allocation list's column heading")},
    //: The Heap menu: the placement policy and the coalescing mode of the next heap created.
    //: Its keys differ from those of the other menus' titles, and its items' keys from each other.
    {StringId::HeapMenu, QT_TRANSLATE_NOOP("Heapwright", "Hea&p")},
    {StringId::FirstFitItem, QT_TRANSLATE_NOOP("Heapwright", "&First Fit")},
    {StringId::NextFitItem, QT_TRANSLATE_NOOP("Heapwright", "&Next Fit")},
    {StringId::BestFitItem, QT_TRANSLATE_NOOP("Heapwright", "&Best Fit")},
    {StringId::WorstFitItem, QT_TRANSLATE_NOOP("Heapwright", "&Worst Fit")},
    //: Coalescing modes: only Coalesce merges; free blocks merge when an allocation finds no
    //: block; they merge after every free.
    {StringId::ManualCoalescingItem, QT_TRANSLATE_NOOP("Heapwright", "&Manual")},
    {StringId::DeferredCoalescingItem, QT_TRANSLATE_NOOP("Heapwright", "&Deferred")},
    {StringId::ImmediateCoalescingItem, QT_TRANSLATE_NOOP("Heapwright", "&Immediate")},
    //: The status bar: the heap's policy (%1) and coalescing mode (%2), as the Heap menu names them.
    {StringId::PlacementStatus, QT_TRANSLATE_NOOP("Heapwright", "%1, %2")},
    {StringId::PlacementStatusTip, QT_TRANSLATE_NOOP("Heapwright", "How the heap places its blocks: the free block an allocation takes, and when free neighbours merge without Coalesce; the Heap menu chooses both for the next heap created")},
    {StringId::OpenTraceItem, QT_TRANSLATE_NOOP("Heapwright", "Open &Trace...")},
    {StringId::PlayFastItem, QT_TRANSLATE_NOOP("Heapwright", "Play &fast")},
    {StringId::TimelineItem, QT_TRANSLATE_NOOP("Heapwright", "&Timeline")},
    {StringId::ExportTimelineItem, QT_TRANSLATE_NOOP("Heapwright", "Export Time&line...")},
    {StringId::ExportFiguresItem, QT_TRANSLATE_NOOP("Heapwright", "Export Timeline &Figures...")},
    {StringId::OpenTraceTitle, QT_TRANSLATE_NOOP("Heapwright", "Open Trace")},
    {StringId::TraceHeapSizeField, QT_TRANSLATE_NOOP("Heapwright", "&Heap size in bytes (empty: chosen from the trace):")},
    {StringId::TraceFileFilter, QT_TRANSLATE_NOOP("Heapwright", "Allocation traces (*.rep)|*.rep|All files (*.*)|*.*|")},
    //: The heap size typed (%1) is not one a heap can have.
    {StringId::TraceHeapSizeInvalid, QT_TRANSLATE_NOOP("Heapwright", "The heap size must be a whole number of bytes from 1 to 4294967295: %1")},
    //: A fast play's progress: the line it is at (%1), the script's lines (%2) and the seconds left (%3).
    {StringId::PlayFastProgress, QT_TRANSLATE_NOOP("Heapwright", "Playing line %1 of %2, about %3 s left")},
    {StringId::ComparePoliciesItem, QT_TRANSLATE_NOOP("Heapwright", "C&ompare Policies")},
    {StringId::CompareWindowTitle, QT_TRANSLATE_NOOP("Heapwright", "Compare Policies")},
    {StringId::CompareBackButton, QT_TRANSLATE_NOOP("Heapwright", "&Back")},
    {StringId::CompareStepButton, QT_TRANSLATE_NOOP("Heapwright", "&Step")},
    {StringId::ComparePlayButton, QT_TRANSLATE_NOOP("Heapwright", "&Play")},
    {StringId::CompareStopButton, QT_TRANSLATE_NOOP("Heapwright", "S&top")},
    {StringId::CompareBackTip, QT_TRANSLATE_NOOP("Heapwright", "Takes the last line played back in all four heaps")},
    {StringId::CompareStepTip, QT_TRANSLATE_NOOP("Heapwright", "Plays the next line of the script in all four heaps")},
    {StringId::ComparePlayTip, QT_TRANSLATE_NOOP("Heapwright", "Plays the rest of the script in all four heaps")},
    {StringId::CompareStopTip, QT_TRANSLATE_NOOP("Heapwright", "Stops the play before its next line")},
    //: Before the first step: the script's number of lines (%1).
    {StringId::CompareNoLine, QT_TRANSLATE_NOOP("Heapwright", "No line played yet: the script has %1 lines")},
    //: The line played last in the four heaps: its position from 0 (%1) and its text (%2).
    {StringId::CompareLine, QT_TRANSLATE_NOOP("Heapwright", "Line %1: %2")},
    //: As "Line %1: %2", when it was the script's last line.
    {StringId::CompareEndLine, QT_TRANSLATE_NOOP("Heapwright", "Line %1: %2 (the end of the script)")},
    {StringId::CompareNoHeap, QT_TRANSLATE_NOOP("Heapwright", "No heap")},
    //: How many allocation requests this policy's heap refused so far (%1).
    {StringId::CompareFailedRequests, QT_TRANSLATE_NOOP("Heapwright", "Failed requests: %1")},
    //: How many script lines this heap could not carry out (%1), such as a free of an entry that its list lacks.
    {StringId::CompareLineErrors, QT_TRANSLATE_NOOP("Heapwright", "Lines not carried out: %1")},
    {StringId::CompareLineErrorsTip, QT_TRANSLATE_NOOP("Heapwright", "Script lines this heap could not carry out; the others go on. The last one's message is shown below")},
    {StringId::CompareRankingTitle, QT_TRANSLATE_NOOP("Heapwright", "Ranking at the end of the script (1 is best)")},
    {StringId::CompareRankingWaiting, QT_TRANSLATE_NOOP("Heapwright", "Ranking at the end of the script (1 is best): it follows once the last line is played")},
    {StringId::CompareRankLargestFree, QT_TRANSLATE_NOOP("Heapwright", "Largest free block in bytes\n(higher is better)")},
    {StringId::CompareRankFreeBlocks, QT_TRANSLATE_NOOP("Heapwright", "Free blocks\n(fewer is better)")},
    {StringId::CompareRankFragmentation, QT_TRANSLATE_NOOP("Heapwright", "External fragmentation in %\n(lower is better)")},
    {StringId::CompareRankUtilisation, QT_TRANSLATE_NOOP("Heapwright", "Utilisation in %\n(higher is better)")},
    {StringId::CompareRankFailed, QT_TRANSLATE_NOOP("Heapwright", "Failed requests\n(fewer is better)")},
    //: A policy's rank for one figure (%1, 1 being best) and its figure (%2).
    {StringId::CompareRankCell, QT_TRANSLATE_NOOP("Heapwright", "%1 (%2)")},
    {StringId::ScriptReferenceItem, QT_TRANSLATE_NOOP("Heapwright", "Script &Reference")},
    //: The places where the page was looked for (%1), one a line.
    {StringId::ScriptReferenceMissing, QT_TRANSLATE_NOOP("Heapwright", "The script reference is not installed. It was looked for at:\n%1")},
    //: The page (%1) exists, but the desktop has no program that opens it.
    {StringId::ScriptReferenceNotOpened, QT_TRANSLATE_NOOP("Heapwright", "The desktop could not open the script reference:\n%1")},
    //: The caption under an exported map: the step of the heap's history it shows (%1).
    {StringId::CaptionStep, QT_TRANSLATE_NOOP("Heapwright", "Step %1")},
    //: The caption under an exported map: the step (%1) and the script line or operation that made it (%2).
    {StringId::CaptionStepLine, QT_TRANSLATE_NOOP("Heapwright", "Step %1: %2")},
    {StringId::ExportCaptionBox, QT_TRANSLATE_NOOP("Heapwright", "Add the legend and a caption (step, line and figures) below the map")},
    //: The name of the slider that moves between the steps on the page of a render.
    {StringId::PageStepSlider, QT_TRANSLATE_NOOP("Heapwright", "Step")},
    {StringId::PageKeysHint, QT_TRANSLATE_NOOP("Heapwright", "The slider or the left and right arrow keys move between the steps.")},
    {StringId::PageNoSteps, QT_TRANSLATE_NOOP("Heapwright", "The script drew no step.")},
}};

} // namespace

std::span<const TableText> AllTexts() { return kTexts; }

TextSource FindText(StringId id)
{
    for (const TableText &entry : kTexts) {
        if (entry.id == id)
            return entry.source;
    }
    return {};
}

} // namespace resources
