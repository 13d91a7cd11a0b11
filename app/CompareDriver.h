// Compare Policies without a window: one script played line by line into four heap sessions at
// once, one for each placement policy, and stepped back line by line through their histories.
// The Compare window and `--render --compare` drive it and show its sessions.
#pragma once

#include "heap/Placement.h"
#include "session/HeapSession.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One policy's heap: its session, the player that carries the script's lines out on it, and
// what went wrong there. The script's policy lines leave the lane's policy as it is, since the
// lane stands for its policy; its coalescing lines apply as in the main window.
class CompareLane final : public ScriptTarget, private PlayHost {
public:
    // `folder` is the loaded script file's, from which a capture line's path counts.
    CompareLane(PlacementPolicy policy, CoalescingMode mode, const QStringList &script, const QString &folder);
    CompareLane(const CompareLane &) = delete;
    CompareLane &operator=(const CompareLane &) = delete;

    PlacementPolicy Policy() const { return policy_; }
    HeapSession &Session() { return session_; }
    const HeapSession &Session() const { return session_; }
    ScriptPlayer &Player() { return player_; }

    // What a Back takes back with the heap.
    struct Counts {
        std::int64_t failedRequests = 0; // allocation requests refused on the lines played
        std::int64_t lineErrors = 0;     // lines that could not be carried out on this heap
        QString lastError;               // the log's text for the last of them
    };
    Counts LaneCounts() const;
    void RestoreCounts(const Counts &counts);
    // Since the last call: whether an operation changed the heap.
    bool TakeHeapChanged();

    // A capture line of the script calls this (the window shows no file for it).
    std::function<void()> onCapture;
    // Each line that could not be carried out here, with the log's text for it.
    std::function<void(const QString &)> onLineError;

    // ScriptTarget, forwarded to the session; every event of the session and the player comes
    // back here, and only the errors of lines are kept.
    int AddEvent(TraceEvent *event) override;
    void DoCreateHeap(std::uint32_t size) override { session_.DoCreateHeap(size); }
    void DoDestroyHeap() override { session_.DoDestroyHeap(); }
    void DoCoalesceHeap() override { session_.DoCoalesceHeap(); }
    void DoAllocate(std::uint32_t size) override { session_.DoAllocate(size); }
    void DoAllocate1K(std::uint32_t quantity) override { session_.DoAllocate1K(quantity); }
    void DoFreeBlock(const BlockInfo &record) override { session_.DoFreeBlock(record); }
    bool HasHeap() const override { return session_.HasHeap(); }
    void DoChoosePolicy(PlacementPolicy) override {}
    void DoChooseCoalescing(CoalescingMode mode) override { session_.DoChooseCoalescing(mode); }
    void DoAllocateNamed(int line, std::uint32_t size, std::uint32_t name) override { session_.DoAllocateNamed(line, size, name); }
    void DoReallocateNamed(int line, std::uint32_t name, std::uint32_t size) override { session_.DoReallocateNamed(line, name, size); }
    void DoDeallocateNamed(int line, std::uint32_t name) override { session_.DoDeallocateNamed(line, name); }
    int AllocationCount() const override { return session_.AllocationCount(); }
    const BlockInfo *AllocationRecord(int index) const override { return session_.AllocationRecord(index); }
    QStringList &ScriptBuffer() override { return script_; }
    QString ScriptFolder() const override { return folder_; }

private:
    // PlayHost: no pauses (the driver times the play), and nothing to resize.
    void ShowPause(int) override {}
    void Capture(const QString &) override;
    void Resize(int, int, std::function<void()> applied) override { applied(); }

    PlacementPolicy policy_;
    QStringList script_; // the lane's own copy, which its player trims
    QString folder_;
    Counts counts_; // its failedRequests unused: the session counts them
    std::int64_t failedUndone_ = 0; // the session's refused requests on lines a Back took back
    bool heapChanged_ = false;
    HeapSession session_;
    ScriptPlayer player_;
};

class CompareDriver : public QObject {
    Q_OBJECT
public:
    static constexpr int kLanes = static_cast<int>(std::size(kPlacementPolicies));

    explicit CompareDriver(QObject *parent = nullptr);
    ~CompareDriver() override;

    // Four fresh heaps, none made yet, for the script (loaded from a file in `folder`, or none),
    // whose creates give their heaps this coalescing mode; the next step plays its first line.
    // Ends a play.
    void Load(const QStringList &script, CoalescingMode mode, const QString &folder = QString());
    const QStringList &Script() const { return script_; }

    // The lanes in the order of kPlacementPolicies.
    CompareLane &Lane(int lane) { return *lanes_[static_cast<std::size_t>(lane)]; }
    const CompareLane &Lane(int lane) const { return *lanes_[static_cast<std::size_t>(lane)]; }

    // Plays the next non-empty line in every heap; false when none was left.
    bool Step();
    // Takes the last line played back in every heap; false when none was played, or when a
    // heap's history no longer holds its steps.
    bool Back();
    bool CanStep() const { return !playing_ && !AtEnd(); }
    bool CanBack() const;
    // Whether every line has been played.
    bool AtEnd() const;
    // The line played last (-1 before the first), its position in the script.
    qsizetype LastLine() const { return played_.empty() ? -1 : played_.back().line; }

    // Plays the lines that are left on a timer, with the main window's pause after a line that
    // changes a heap; Stop ends it before the next line.
    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Plays every line that is left before it returns, for a run that nobody watches.
    void PlayUnattended();

    // The largest heap of the four, so that every map shows its heap at one scale; 0 without a
    // heap.
    std::uint32_t LargestHeapSize() const;

    // Called at each capture line of the script, once for the four heaps.
    void SetCaptureHandler(std::function<void()> handler);

signals:
    // A line was played or taken back; heapsChanged when any heap changed with it.
    void stepped(bool heapsChanged);
    // A line could not be carried out on one heap.
    void lineFailed(int lane, const QString &text);
    void playingChanged(bool playing);

private:
    struct LaneMark {
        std::size_t historyPosition = 0;
        std::uint64_t historyDropped = 0;
        CompareLane::Counts counts;
    };
    // A line played, and where each heap stood before it.
    struct PlayedLine {
        qsizetype line = 0;
        std::array<LaneMark, kLanes> before;
    };
    qsizetype NextLine() const;
    void PlayNext();

    QStringList script_;
    std::array<std::unique_ptr<CompareLane>, kLanes> lanes_;
    std::vector<PlayedLine> played_;
    std::function<void()> captureHandler_;
    QTimer playTimer_;
    bool playing_ = false;
};
