// The session's history as a timeline: the figures of every step, and a move to any step.
#include "session/HeapSession.h"

#include "events/TraceEvent.h"
#include "heap/MyHeap.h"
#include "resources/Text.h"

#include <cerrno>

std::vector<HeapFigures> HeapSession::StepFigures() const
{
    std::vector<HeapFigures> figures;
    const std::size_t steps = history_.StepCount();
    if (steps == 0) {
        if (heap_)
            figures.push_back(figures_);
        return figures;
    }
    figures.reserve(steps + 1);
    for (std::size_t i = 0; i <= steps; ++i)
        figures.push_back(MeasureAt(i).figures);
    return figures;
}

StepMeasure HeapSession::CurrentMeasure() const
{
    return {figures_, static_cast<std::int64_t>(blocks_->size()), failedRequests_};
}

StepMeasure HeapSession::MeasureAt(std::size_t step) const
{
    if (history_.StepCount() == 0)
        return CurrentMeasure();
    return step == 0 ? history_.StepAt(0).measureBefore : history_.StepAt(step - 1).measureAfter;
}

// The steps are applied to one copy of the chain, in place, and the heap is written once at the end: a jump
// across thousands of steps then costs a pass over the chain in memory per step, not a write
// and a walk of the heap each. Nothing moves until the whole way is known to be good.
void HeapSession::GoToStep(std::size_t step)
{
    using resources::StringId;
    const std::size_t from = history_.Position();
    if (IsPlaying() || stepDepth_ > 0 || step > history_.StepCount() || step == from)
        return;
    const bool undo = step < from;
    const ChangeDirection direction = undo ? ChangeDirection::undo : ChangeDirection::redo;
    const auto stepAt = [&](std::size_t position) -> const HeapStep & { return history_.StepAt(undo ? position - 1 : position); };

    // The heap can only have changed through steps: the first one must find it as it left it,
    // and each one after it the chain the one before left.
    const HeapStep &first = stepAt(from);
    HeapSide side = undo ? first.after : first.before;
    std::uint64_t name = chainName_;
    bool lost = (heap_ != nullptr) != side.exists || MyHeapSize(heap_) != side.size || !HeapAsShown();
    HeapChain chain = lost ? HeapChain{} : ChainOf(*blocks_);
    for (std::size_t position = from; !lost && position != step; undo ? --position : ++position) {
        const HeapStep &next = stepAt(position);
        const HeapSide &shown = undo ? next.after : next.before;
        const bool leftHere = name == (undo ? next.chainAfter : next.chainBefore);
        lost = !leftHere || shown.exists != side.exists || shown.size != side.size || !ApplyChangeInPlace(next.change, chain, direction);
        side = undo ? next.before : next.after;
        name = undo ? next.chainBefore : next.chainAfter;
        lost = lost || (side.exists && chain.empty());
    }
    // The region the last step needs: the one there is when it has that size, else a new one.
    bool regionMade = false;
    if (!lost) {
        if (heap_ && (!side.exists || MyHeapSize(heap_) != side.size)) {
            FreeMyHeap(heap_);
            heap_ = nullptr;
        }
        if (side.exists && !heap_) {
            heap_ = CreateMyHeap(side.size);
            if (!heap_)
                LogCreateFailure(side.size, errno);
            regionMade = heap_ != nullptr;
        }
        lost = side.exists && (!heap_ || !WriteMyHeapChain(heap_, chain));
    }
    if (lost) {
        if (!side.exists || heap_)
            AddEvent(new TraceFormatError(-1, StringId::HistoryLost));
        history_.Clear();
        Refresh();
        emit changed(lastChange_);
        return;
    }
    chainName_ = name;
    // The heap places its blocks as it did at that step, from the roving address it had then.
    placement_ = side.exists ? side.placement : Placement{};
    Refresh();
    selection_ = AllocationRecord(side.selection) ? side.selection : -1;

    // The names, the failures counted and the recorded lines follow step by step; the blocks
    // marked are those of the last step.
    const HeapStep *last = nullptr;
    for (std::size_t position = from; position != step; undo ? --position : ++position) {
        HeapStep &done = undo ? history_.UndoStep() : history_.RedoStep();
        names_.Apply(done.names, direction);
        failedRequests_ = (undo ? done.measureBefore : done.measureAfter).failedRequests;
        FollowScript(done, direction);
        last = &done;
        undo ? history_.StepBack() : history_.StepForward();
    }
    lastChange_ = {last->change, ChangedBlocks(last->change, direction), QString()};
    if (regionMade && side.base != heap_)
        AddEvent(new TraceFormatComment(-1, StringId::RegionMoved, static_cast<const void *>(heap_), side.base));
    const QString told = resources::FormatResource(StringId::MovedToStep, static_cast<int>(step), static_cast<int>(from));
    AddEvent(new TraceComment(-1, told));
    lastChange_.text = told;
    emit changed(lastChange_);
}
