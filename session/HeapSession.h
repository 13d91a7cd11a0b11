// One heap and everything that follows from it: the heap, its blocks after every operation, its
// statistics and figures, the selected block, the undo history, the script buffer with its
// origin, the recorder and the player. Window-free: the main window, --render and the tests
// drive a session, and views follow it through `changed`.
#pragma once

#include "heap/BlockList.h"
#include "heap/HeapFigures.h"
#include "heap/HeapFiguresTally.h"
#include "heap/HeapStatistics.h"
#include "script/ScriptFileFormat.h"
#include "session/BlockNames.h"
#include "session/BlockRuns.h"
#include "session/HeapHistory.h"
#include "session/ScriptPlayer.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

struct MyHeap;

// What one operation, undo or redo changed, as the history computes it.
struct SessionChange {
    ChainChange change;                 // the runs of blocks that differ
    std::vector<std::size_t> blocks;    // the changed blocks' indices in the chain now shown
    QString text;                       // the same in words, for the status bar
};

class HeapSession : public QObject, public ScriptTarget {
    Q_OBJECT
public:
    // Where the buffer came from: set by a load, emptied when the buffer is cleared.
    struct ScriptOrigin {
        QString folder;              // the loaded file's folder; empty for a buffer never loaded
        script::ByteLines byteLines; // the file's lines that were not UTF-8
    };

    explicit HeapSession(EventSink &log, QObject *parent = nullptr);
    ~HeapSession() override;

    void SetEventSink(EventSink &log) { log_ = &log; }
    int AddEvent(TraceEvent *event) override;

    // The heap operations, as a play carries them out: each logs its outcome, makes one step of
    // the history (none when it failed and changed nothing) and tells the observers what
    // changed. None records a line.
    void DoCreateHeap(std::uint32_t size) override;
    void DoDestroyHeap() override;
    void DoCoalesceHeap() override;
    void DoAllocate(std::uint32_t size) override;
    void DoAllocate1K(std::uint32_t quantity) override;
    void DoFreeBlock(const BlockInfo &record) override;
    bool HasHeap() const override { return heap_ != nullptr; }
    void DoChoosePolicy(PlacementPolicy policy) override { chosen_.policy = policy; }
    void DoChooseCoalescing(CoalescingMode mode) override { chosen_.coalescing = mode; }
    // The policy and mode the next create gives its heap (its roving address means nothing),
    // and the heap's own, with its roving address (first fit and manual without a heap).
    const Placement &ChosenPlacement() const { return chosen_; }
    const Placement &HeapPlacement() const { return placement_; }
    // The operations on named blocks (session/SessionNames.cpp). A name ends when its block is
    // freed in any way and when the heap goes; undo and redo put the names back with the heap.
    void DoAllocateNamed(int line, std::uint32_t size, std::uint32_t name) override;
    void DoReallocateNamed(int line, std::uint32_t name, std::uint32_t size) override;
    void DoDeallocateNamed(int line, std::uint32_t name) override;
    const BlockNames &Names() const { return names_; }
    // The block a name names now; null when it names none.
    void *NamedBlock(std::uint32_t name) const;
    // For checks of the heap's chain from outside; null without a heap.
    MyHeap *Heap() const { return heap_; }
    // The heap was written from outside the session (a benchmark filling it directly): its
    // blocks are walked again and the observers told.
    void Reread();
    // Whether a heap operation is being carried out (its errors are part of the story).
    bool InOperation() const { return stepDepth_ > 0; }

    // The user's commands: the line they record while recording is on, then the operation.
    // None acts while a script plays: the heap belongs to the play until it ends.
    void CreateHeap(std::uint32_t size);
    void DestroyHeap();
    void CoalesceHeap();
    void Allocate(std::uint32_t size);
    void AllocateSmall();
    void FreeSelected();
    // The Heap menu's choices for the creates that follow, taken only while no heap exists;
    // a change records its line.
    void ChoosePolicy(PlacementPolicy policy);
    void ChooseCoalescing(CoalescingMode mode);
    // The map's popup: an allocated block is freed and recorded as FreeSelected does it.
    void FreeFromMap(const void *address);

    // The blocks after the last operation, in chain order, and what was counted over them.
    const BlockList &Blocks() const { return blocks_; }
    int AllocationCount() const override { return static_cast<int>(blocks_->size()); }
    const BlockInfo *AllocationRecord(int index) const override;
    int IndexOfAddress(const void *address) const;
    const HeapStatistics &Statistics() const { return tally_.Statistics(); }
    const HeapFigures &Figures() const { return figures_; }
    // The statistics text with bare line feeds; empty without a heap.
    QString StatisticsText() const;

    // The selected allocation-list entry, -1 for none.
    int Selection() const { return selection_; }
    void Select(int index);

    // Edit > Undo and Redo: the heap and the selection as they were before the last step, or
    // after the next one; the log says so and the recorded script follows.
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    const HeapHistory &History() const { return history_; }
    // The timeline (session/SessionTimeline.cpp): the figures after each step of the history,
    // step 0 being the heap before the first one, and a move to step k (0 to StepCount()) by
    // undo or redo, which logs one line and tells the observers once.
    std::vector<HeapFigures> StepFigures() const;
    StepMeasure MeasureAt(std::size_t step) const;
    // The step's script line if it recorded one, else its name ("allocate 4096").
    QString StepCommandAt(std::size_t step) const;
    void GoToStep(std::size_t step);
    // The step Undo and Redo would carry out, named as the log names it ("allocate 4096");
    // empty when there is none.
    QString UndoName() const;
    QString RedoName() const;
    // The blocks the last operation, undo or redo made or touched, and what it did in words.
    const std::vector<std::size_t> &ChangedBlockIndices() const { return lastChange_.blocks; }
    const SessionChange &LastChange() const { return lastChange_; }

    // The script buffer: recorded, loaded or edited lines.
    QStringList &ScriptBuffer() override { return buffer_; }
    QString ScriptFolder() const override { return origin_.folder; }
    const script::ByteLines &ScriptByteLines() const override { return origin_.byteLines; }
    const ScriptOrigin &Origin() const { return origin_; }
    // A load, the editor or a clear replaced the buffer: no step's line is in it, and a play
    // that went line by line starts again from the top.
    void ReplaceScript(QStringList lines, ScriptOrigin origin);
    void ReplaceScript(QStringList lines);
    void ClearScript();

    // The Record box: while it is on, each user command appends its line to the buffer.
    bool IsRecording() const { return recording_; }
    void SetRecording(bool on);

    ScriptPlayer &Player() { return player_; }
    const ScriptPlayer &Player() const { return player_; }
    bool IsPlaying() const { return player_.IsPlaying(); }

    // Off for a run that only reads the figures of each step: no step is kept, and an
    // operation walks only the blocks it changed instead of also reading and comparing the
    // whole chain first, so a heap changed behind the session's back then shows only after
    // Reread().
    void SetKeepsHistory(bool keeps);
    // The allocation requests refused since the session began (each of a small allocation's
    // runs counts), whatever undo did since.
    std::int64_t FailedRequests() const { return failedRequests_; }

signals:
    // After every operation, undo and redo; Blocks() may be a new list.
    void changed(const SessionChange &change);
    void selectionChanged(int index);
    void recordingChanged(bool on);

private:
    // Makes the operation that it lives through one step of the history.
    class StepScope {
    public:
        StepScope(HeapSession &session, HeapStepKind kind, std::int64_t value);
        ~StepScope();
        StepScope(const StepScope &) = delete;
        StepScope &operator=(const StepScope &) = delete;

    private:
        HeapSession &session;
        int exceptions; // in flight when the operation began
    };

    // The map's Free on a block that is not allocated (or on none): a step that frees nothing
    // allocated, logged nowhere, after which the selection goes to the block at the address.
    void FreeBlockAt(const void *address);
    void BeginStep(HeapStepKind kind, std::int64_t value);
    void EndStep();
    void AbandonStep();
    void StepHistory(ChangeDirection direction);
    // Removes the step's recorded line from the script buffer on undo, puts it back on redo.
    void FollowScript(HeapStep &step, ChangeDirection direction);
    HeapSide CurrentSide() const;
    // The data addresses of the blocks from which an operation changed the chain, each of them
    // still a block after it, with the chain as shown again after the blocks it changed from
    // there; none (all null) when it may have changed any block.
    using TouchedBlocks = std::array<const void *, 2>;
    // Brings the blocks, the statistics and the figures up to date with the heap: the chain is
    // compared with the blocks shown from each touched block, or all of it, and the blocks that
    // differ are taken out of the figures and the new ones counted in. The selection goes to
    // the block at `selected` (none with null). A heap whose blocks are those shown keeps the
    // list it has (Blocks() stays the same object), so that views rebuild nothing; otherwise
    // a list no view holds is changed where it is, and one a view holds is copied.
    void Refresh(const void *selected = nullptr, TouchedBlocks touched = {});
    // The runs from the touched blocks into runs_; false when they are not enough to tell.
    bool FindTouchedRuns(TouchedBlocks touched);
    // What a successful allocation of `block` under the heap's placement touched.
    TouchedBlocks TouchedByAllocation(const void *block) const;
    // Whether the heap's chain is the one Blocks() shows: a walk without a copy.
    bool HeapAsShown() const;
    // After an allocation that found no block: walks the heap again if the search changed it.
    void RefreshAfterFailedSearch();
    // One request under the heap's placement, logged either way; a request that gets no block
    // counts as failed and fails the step. The caller refreshes the views.
    void *AllocateLogged(std::uint32_t size);
    void LogCreateFailure(std::uint32_t size, int error);
    void ScriptReplaced();
    // Appends the line to the script buffer while recording is on.
    void RecordLine(const QString &line);
    std::int64_t OffsetOf(const void *address) const;
    // Logs that the name names no block; returns whether it names one.
    bool CheckNamed(int line, std::uint32_t name);

    EventSink *log_;
    MyHeap *heap_ = nullptr;
    Placement chosen_;
    Placement placement_;
    bool keepsHistory_ = true;
    std::int64_t failedRequests_ = 0; // requests that found no block since the session began
    BlockList blocks_;
    HeapFiguresTally tally_; // over blocks_
    HeapFigures figures_{};
    BlockRuns runs_;          // of the last refresh, kept for their room
    // The heap was found changed behind the session's back: the next refresh compares it all.
    bool shownStale_ = false;
    int selection_ = -1;
    HeapHistory history_;
    BlockNames names_;
    SessionChange lastChange_;
    QStringList buffer_;
    ScriptOrigin origin_;
    bool recording_ = false;
    qsizetype recordedLine_ = -1; // the line Record just appended, for the operation that follows
    StepMeasure CurrentMeasure() const;
    int stepDepth_ = 0;           // operations in progress; only the outermost makes a step
    HeapStep openStep_;           // the step of the operation in progress
    bool stepFailed_ = false;     // the operation in progress failed
    BlockList blocksBefore_;      // the blocks when it began
    // The name of the chain the heap holds now (HeapStep::chainBefore), and the last name given:
    // each chain an operation makes, and one the heap was given behind the session's back, gets
    // a new one, so that no step applies to a chain it did not leave.
    std::uint64_t chainName_ = 0;
    std::uint64_t chainNames_ = 0;
    ScriptPlayer player_;
};
