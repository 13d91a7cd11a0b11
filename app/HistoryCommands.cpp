// The main window's side of the history: each heap operation becomes a step, and Edit > Undo
// and Redo put the heap, the views, the selection and the recorded script back as they were.
#include "app/MainWindow.h"

#include "resources/StringId.h"
#include "events/TraceEvent.h"
#include "heap/MyHeap.h"
#include "views/AllocationList.h"
#include "views/MemoryMapView.h"

#include <cerrno>
#include <exception>
#include <new>

namespace {

constexpr int kNoTag = -1;

// The operation as the "Undid"/"Redid" entries name it.
QString StepName(const HeapStep &step)
{
    using resources::StringId;
    switch (step.kind) {
    case HeapStepKind::create: return platform::FormatResource(StringId::StepCreate, step.value);
    case HeapStepKind::release: return platform::LoadText(StringId::StepRelease);
    case HeapStepKind::coalesce: return platform::LoadText(StringId::StepCoalesce);
    case HeapStepKind::allocate: return platform::FormatResource(StringId::StepAllocate, step.value);
    case HeapStepKind::allocateSmall: return platform::FormatResource(StringId::StepAllocateSmall, step.value);
    case HeapStepKind::free: return platform::FormatResource(StringId::StepFree, static_cast<int>(step.value));
    }
    return {};
}

} // namespace

MainWindow::HeapStepScope::HeapStepScope(MainWindow &owner, HeapStepKind kind, std::int64_t value)
    : window(owner), exceptions(std::uncaught_exceptions())
{
    window.BeginStep(kind, value);
}

// An operation left by an exception (the system refusing memory midway), or whose step cannot
// be kept for want of memory, makes no step; the steps before it then no longer lead to the heap
// as it is, so they go too.
MainWindow::HeapStepScope::~HeapStepScope()
{
    if (std::uncaught_exceptions() > exceptions) {
        window.AbandonStep();
        return;
    }
    try {
        window.EndStep();
    } catch (const std::bad_alloc &) {
        window.AbandonStep();
    }
}

HeapSide MainWindow::CurrentSide() const
{
    return {heap != nullptr, MyHeapSize(heap), heap, allocationList->Selected()};
}

int MainWindow::EntryIndexOf(const void *address) const
{
    return allocationList->IndexOfAddress(address);
}

void MainWindow::BeginStep(HeapStepKind kind, std::int64_t value)
{
    if (stepDepth > 0) {
        ++stepDepth;
        return;
    }
    // Counted only once everything is read: an operation that cannot begin leaves no step open.
    chainBefore = ReadMyHeapChain(heap);
    ++stepDepth;
    openStep = HeapStep{};
    openStep.kind = kind;
    openStep.value = value;
    openStep.before = CurrentSide();
    // Record appends the line just before the operation runs.
    if (recordedLine >= 0 && recordedLine == scriptBuffer.size() - 1) {
        openStep.lineIndex = recordedLine;
        openStep.line = scriptBuffer[recordedLine];
    }
    recordedLine = -1;
}

void MainWindow::AbandonStep()
{
    if (--stepDepth > 0)
        return;
    stepDepth = 0;
    openStep = HeapStep{};
    chainBefore = HeapChain{};
    history.Clear();
}

void MainWindow::EndStep()
{
    if (--stepDepth > 0)
        return;
    openStep.after = CurrentSide();
    const HeapChain chainAfter = ReadMyHeapChain(heap);
    openStep.change = DiffChains(chainBefore, chainAfter);
    openStep.chainBefore = ChainFingerprint(chainBefore);
    openStep.chainAfter = ChainFingerprint(chainAfter);
    chainBefore = HeapChain{};
    ShowChange(ChangedBlocks(openStep.change, ChangeDirection::redo), DescribeChange(openStep.change, ChangeDirection::redo));
    history.Add(std::move(openStep));
}

bool MainWindow::CanUndo() const { return !playing && history.CanUndo(); }

bool MainWindow::CanRedo() const { return !playing && history.CanRedo(); }

void MainWindow::Undo() { StepHistory(ChangeDirection::undo); }

void MainWindow::Redo() { StepHistory(ChangeDirection::redo); }

void MainWindow::StepHistory(ChangeDirection direction)
{
    using resources::StringId;
    const bool undo = direction == ChangeDirection::undo;
    if (stepDepth > 0 || !(undo ? CanUndo() : CanRedo()))
        return;
    HeapStep &step = undo ? history.UndoStep() : history.RedoStep();
    const HeapSide &shown = undo ? step.after : step.before;
    const HeapSide &target = undo ? step.before : step.after;

    // The heap can only have changed through steps; if it has changed otherwise, the steps no
    // longer describe it and none of them may be applied.
    const HeapChain current = ReadMyHeapChain(heap);
    const bool heapAsShown = (heap != nullptr) == shown.exists && MyHeapSize(heap) == shown.size
                             && ChainFingerprint(current) == (undo ? step.chainAfter : step.chainBefore);
    const std::optional<HeapChain> chain = heapAsShown ? ApplyChange(step.change, current, direction) : std::nullopt;
    const auto historyLost = [this] {
        AddEvent(new TraceFormatError(kNoTag, StringId::HistoryLost));
        history.Clear();
        RefreshHeapDisplays();
        UpdateControls();
    };
    if (!chain || (target.exists && chain->empty())) {
        historyLost();
        return;
    }

    bool regionMade = false;
    if (target.exists && !heap) {
        heap = CreateMyHeap(target.size);
        if (!heap) {
            LogCreateFailure(target.size, errno);
            return;
        }
        regionMade = true;
        memoryMap->base = heap;
        memoryMap->scaleBytes = target.size;
    }
    if (target.exists) {
        if (!WriteMyHeapChain(heap, *chain)) {
            historyLost();
            return;
        }
        RefreshHeapDisplays();
        allocationList->Select(target.selection);
    } else if (heap) {
        FreeMyHeap(heap);
        heap = nullptr;
        ClearHeapDisplays();
    }

    AddEvent(new TraceFormatComment(kNoTag, undo ? StringId::Undid : StringId::Redid, StepName(step)));
    if (regionMade && target.base != heap)
        AddEvent(new TraceFormatComment(kNoTag, StringId::RegionMoved, static_cast<const void *>(heap), target.base));
    FollowScript(step, direction);
    ShowChange(ChangedBlocks(step.change, direction), DescribeChange(step.change, direction));
    undo ? history.StepBack() : history.StepForward();
    UpdateControls();
    memoryMap->update();
}

void MainWindow::FollowScript(HeapStep &step, ChangeDirection direction)
{
    const qsizetype at = step.lineIndex;
    if (at < 0)
        return;
    if (direction == ChangeDirection::undo) {
        // Only the line the step recorded goes, and only where it still stands.
        if (at >= scriptBuffer.size() || scriptBuffer[at] != step.line) {
            step.lineIndex = -1;
            return;
        }
        scriptBuffer.removeAt(at);
        history.ShiftLines(at + 1, -1);
        if (at < stepPosition.next)
            --stepPosition.next;
    } else {
        if (at > scriptBuffer.size()) {
            step.lineIndex = -1;
            return;
        }
        history.ShiftLines(at, 1);
        step.lineIndex = at;
        scriptBuffer.insert(at, step.line);
        if (at < stepPosition.next)
            ++stepPosition.next;
    }
}

void MainWindow::ShowChange(std::vector<std::size_t> blocks, const QString &text)
{
    changedBlocks = std::move(blocks);
    memoryMap->SetChangeMarks(changedBlocks);
    std::vector<const void *> addresses;
    for (const std::size_t index : changedBlocks) {
        if (const BlockInfo *record = AllocationRecord(static_cast<int>(index)))
            addresses.push_back(record->data);
    }
    allocationList->SetMarkedAddresses(std::move(addresses));
    ShowChangeText(text);
}
