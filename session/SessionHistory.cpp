// The session's side of the history: each heap operation becomes a step, and Undo and Redo put
// the heap, the selection and the recorded script back as they were.
#include "session/HeapSession.h"

#include "events/TraceEvent.h"
#include "heap/MyHeap.h"
#include "resources/Text.h"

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
    case HeapStepKind::create: return resources::FormatResource(StringId::StepCreate, step.value);
    case HeapStepKind::release: return resources::LoadText(StringId::StepRelease);
    case HeapStepKind::coalesce: return resources::LoadText(StringId::StepCoalesce);
    case HeapStepKind::allocate: return resources::FormatResource(StringId::StepAllocate, step.value);
    case HeapStepKind::allocateSmall: return resources::FormatResource(StringId::StepAllocateSmall, step.value);
    case HeapStepKind::free: return resources::FormatResource(StringId::StepFree, static_cast<int>(step.value));
    case HeapStepKind::reallocate: return resources::FormatResource(StringId::StepReallocate, step.value);
    }
    return {};
}

} // namespace

HeapSession::StepScope::StepScope(HeapSession &owner, HeapStepKind kind, std::int64_t value)
    : session(owner), exceptions(std::uncaught_exceptions())
{
    session.BeginStep(kind, value);
}

// An operation left by an exception (the system refusing memory midway), or whose step cannot
// be kept for want of memory, makes no step; the steps before it then no longer lead to the heap
// as it is, so they go too.
HeapSession::StepScope::~StepScope()
{
    if (std::uncaught_exceptions() > exceptions) {
        session.AbandonStep();
        return;
    }
    try {
        session.EndStep();
    } catch (const std::bad_alloc &) {
        session.AbandonStep();
    }
}

HeapSide HeapSession::CurrentSide() const { return {heap_ != nullptr, MyHeapSize(heap_), heap_, placement_, selection_}; }

void HeapSession::BeginStep(HeapStepKind kind, std::int64_t value)
{
    if (stepDepth_ > 0) {
        ++stepDepth_;
        return;
    }
    // Counted only once everything is read: an operation that cannot begin leaves no step open.
    // A heap changed behind the session's back is taken as it is, as a chain no step left.
    if (keepsHistory_) {
        blocksBefore_ = blocks_;
        if (!HeapAsShown()) {
            blocksBefore_ = WalkBlocks(heap_);
            chainName_ = ++chainNames_;
            shownStale_ = true;
        }
    }
    ++stepDepth_;
    openStep_ = HeapStep{};
    openStep_.kind = kind;
    openStep_.value = value;
    openStep_.before = CurrentSide();
    openStep_.measureBefore = CurrentMeasure();
    stepFailed_ = false;
    // RecordLine appends the line just before the operation runs.
    if (recordedLine_ >= 0 && recordedLine_ == buffer_.size() - 1) {
        openStep_.lineIndex = recordedLine_;
        openStep_.line = buffer_[recordedLine_];
    }
    recordedLine_ = -1;
}

void HeapSession::AbandonStep()
{
    if (--stepDepth_ > 0)
        return;
    stepDepth_ = 0;
    openStep_ = HeapStep{};
    blocksBefore_ = BlockList{};
    names_.TakeChanges();
    history_.Clear();
    emit changed(lastChange_);
}

void HeapSession::EndStep()
{
    if (--stepDepth_ > 0)
        return;
    if (!keepsHistory_) {
        openStep_ = HeapStep{};
        lastChange_ = SessionChange{};
        emit changed(lastChange_);
        return;
    }
    openStep_.after = CurrentSide();
    openStep_.measureAfter = CurrentMeasure();
    // The refresh kept the list when nothing changed: then there is nothing to compare.
    if (blocks_ != blocksBefore_)
        openStep_.change = DiffChains(*blocksBefore_, *blocks_);
    openStep_.names = names_.TakeChanges();
    openStep_.chainBefore = chainName_;
    if (!openStep_.change.runs.empty())
        chainName_ = ++chainNames_;
    openStep_.chainAfter = chainName_;
    blocksBefore_ = BlockList{};
    const ChainChange &change = openStep_.change;
    SessionChange shown{change, ChangedBlocks(change, ChangeDirection::redo), DescribeChange(change, ChangeDirection::redo)};
    // A failed operation that changed nothing is no step: undo goes past it to what did change.
    const bool unchanged = change.runs.empty() && openStep_.names.empty() && openStep_.before.exists == openStep_.after.exists
                           && openStep_.before.size == openStep_.after.size;
    if (!(stepFailed_ && unchanged))
        history_.Add(std::move(openStep_));
    openStep_ = HeapStep{};
    lastChange_ = std::move(shown);
    emit changed(lastChange_);
}

QString HeapSession::StepCommandAt(std::size_t step) const
{
    if (step == 0 || step > history_.StepCount())
        return {};
    const HeapStep &done = history_.StepAt(step - 1);
    return done.line.isEmpty() ? StepName(done) : done.line;
}

QString HeapSession::UndoName() const { return history_.CanUndo() ? StepName(history_.UndoStep()) : QString(); }

QString HeapSession::RedoName() const { return history_.CanRedo() ? StepName(history_.RedoStep()) : QString(); }

bool HeapSession::CanUndo() const { return !IsPlaying() && history_.CanUndo(); }

bool HeapSession::CanRedo() const { return !IsPlaying() && history_.CanRedo(); }

void HeapSession::Undo() { StepHistory(ChangeDirection::undo); }

void HeapSession::Redo() { StepHistory(ChangeDirection::redo); }

void HeapSession::StepHistory(ChangeDirection direction)
{
    using resources::StringId;
    const bool undo = direction == ChangeDirection::undo;
    if (stepDepth_ > 0 || !(undo ? CanUndo() : CanRedo()))
        return;
    HeapStep &step = undo ? history_.UndoStep() : history_.RedoStep();
    const HeapSide &shown = undo ? step.after : step.before;
    const HeapSide &target = undo ? step.before : step.after;

    // The heap can only have changed through steps; if it has changed otherwise, the steps no
    // longer describe it and none of them may be applied.
    const bool heapAsShown = (heap_ != nullptr) == shown.exists && MyHeapSize(heap_) == shown.size
                             && chainName_ == (undo ? step.chainAfter : step.chainBefore) && HeapAsShown();
    const std::optional<HeapChain> chain = heapAsShown ? ApplyChange(step.change, ChainOf(*blocks_), direction) : std::nullopt;
    const auto historyLost = [this] {
        AddEvent(new TraceFormatError(kNoTag, StringId::HistoryLost));
        history_.Clear();
        if (heap_)
            Refresh();
        emit changed(lastChange_);
    };
    if (!chain || (target.exists && chain->empty())) {
        historyLost();
        return;
    }

    bool regionMade = false;
    if (target.exists && !heap_) {
        heap_ = CreateMyHeap(target.size);
        if (!heap_) {
            LogCreateFailure(target.size, errno);
            return;
        }
        regionMade = true;
    }
    if (target.exists) {
        if (!WriteMyHeapChain(heap_, *chain)) {
            historyLost();
            return;
        }
        placement_ = target.placement;
        Refresh();
        selection_ = AllocationRecord(target.selection) ? target.selection : -1;
    } else if (heap_) {
        FreeMyHeap(heap_);
        heap_ = nullptr;
        placement_ = Placement{};
        Refresh();
    }

    chainName_ = undo ? step.chainBefore : step.chainAfter;
    names_.Apply(step.names, direction);
    failedRequests_ = (undo ? step.measureBefore : step.measureAfter).failedRequests;
    AddEvent(new TraceFormatComment(kNoTag, undo ? StringId::Undid : StringId::Redid, StepName(step)));
    if (regionMade && target.base != heap_)
        AddEvent(new TraceFormatComment(kNoTag, StringId::RegionMoved, static_cast<const void *>(heap_), target.base));
    FollowScript(step, direction);
    // An undone step is told as the undoing of that step; a redone one by what it does again.
    const QString told = undo ? resources::FormatResource(StringId::Undid, StepName(step)) : DescribeChange(step.change, direction);
    lastChange_ = {step.change, ChangedBlocks(step.change, direction), told};
    undo ? history_.StepBack() : history_.StepForward();
    emit changed(lastChange_);
}

void HeapSession::FollowScript(HeapStep &step, ChangeDirection direction)
{
    const qsizetype at = step.lineIndex;
    if (at < 0)
        return;
    if (direction == ChangeDirection::undo) {
        // Only the line the step recorded goes, and only where it still stands.
        if (at >= buffer_.size() || buffer_[at] != step.line) {
            step.lineIndex = -1;
            return;
        }
        buffer_.removeAt(at);
        history_.ShiftLines(at + 1, -1);
        player_.ShiftLines(at, -1);
    } else {
        if (at > buffer_.size()) {
            step.lineIndex = -1;
            return;
        }
        history_.ShiftLines(at, 1);
        step.lineIndex = at;
        buffer_.insert(at, step.line);
        player_.ShiftLines(at, 1);
    }
}
