// The heap operations of a session as steps that can be undone and redone. Each step keeps the
// heap's presence and size on both sides, what it changed in the chain (ChainChange), the
// allocation-list selection on both sides and the script line it recorded, if any. Steps after
// the current position are the redo steps; a new step drops them. The oldest steps go once the
// history holds more than its memory budget.
#pragma once

#include "heap/Placement.h"
#include "session/BlockNames.h"
#include "session/ChainChange.h"
#include "heap/HeapFigures.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

enum class HeapStepKind { create, release, coalesce, allocate, allocateSmall, free, reallocate };

// One side of a step: whether a heap existed, its size, where its region lay and how it placed
// its blocks (next fit's roving address moves with the chain).
struct HeapSide {
    bool exists = false;
    std::uint32_t size = 0;
    const void *base = nullptr;
    Placement placement;
    int selection = -1; // the selected allocation-list entry, -1 for none
};

// What the timeline and its figures show of one side of a step.
struct StepMeasure {
    HeapFigures figures;
    std::int64_t blocks = 0;
    std::int64_t failedRequests = 0; // operations that failed in the session up to here
};

struct HeapStep {
    HeapStepKind kind = HeapStepKind::coalesce;
    std::int64_t value = 0; // the size, quantity or block index the operation was given
    HeapSide before;
    HeapSide after;
    ChainChange change;
    std::vector<NameChange> names; // what it did to the names of blocks
    StepMeasure measureBefore;     // for the timeline
    StepMeasure measureAfter;
    // The session's names for the chain on each side (HeapSession keeps one per chain it has
    // known): a step applies only to the chain it left, without comparing the whole chain.
    std::uint64_t chainBefore = 0;
    std::uint64_t chainAfter = 0;
    // The line the operation recorded and its position in the script buffer; lineIndex is -1
    // when it recorded none or the buffer has been replaced since.
    qsizetype lineIndex = -1;
    QString line;

    std::size_t MemoryBytes() const;
};

class HeapHistory {
public:
    // 48 MiB: a long session on the largest heap the window offers stays well inside it.
    static constexpr std::size_t kDefaultBudget = std::size_t{48} << 20;

    explicit HeapHistory(std::size_t budgetBytes = kDefaultBudget) : budget(budgetBytes) {}

    // Drops the redo steps, appends the step as the current one and then the oldest steps
    // while the history is over its budget (never the step just added).
    void Add(HeapStep step);

    bool CanUndo() const { return position > 0; }
    bool CanRedo() const { return position < steps.size(); }
    // The step an undo takes back and the one a redo carries out again; callers check first.
    HeapStep &UndoStep() { return steps[position - 1]; }
    HeapStep &RedoStep() { return steps[position]; }
    const HeapStep &UndoStep() const { return steps[position - 1]; }
    const HeapStep &RedoStep() const { return steps[position]; }
    void StepBack() { --position; }
    void StepForward() { ++position; }

    void Clear();
    // The script buffer was replaced: no step's line is in it any more.
    void ForgetLines();
    // Lines of the steps at or after `index` in the buffer move by `delta` when a line is
    // removed or put back there.
    void ShiftLines(qsizetype index, qsizetype delta);

    std::size_t StepCount() const { return steps.size(); }
    // The steps before the position are done: an undo takes back step Position() − 1.
    std::size_t Position() const { return position; }
    const HeapStep &StepAt(std::size_t index) const { return steps[index]; }
    // Counts of the Adds and Clears so far, and of the steps dropped from the front by the
    // budget or a Clear: whoever follows the steps tells a new step from a rebuilt history.
    std::uint64_t Revision() const { return revision; }
    std::uint64_t Dropped() const { return dropped; }
    std::size_t MemoryBytes() const { return bytes; }

private:
    std::deque<HeapStep> steps;
    std::size_t position = 0; // the steps before it are done, those from it on are undone
    std::size_t bytes = 0;
    std::size_t budget;
    std::uint64_t revision = 0;
    std::uint64_t dropped = 0;
};
