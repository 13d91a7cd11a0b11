// Playing the script buffer, line by line, on the event loop: a pause between two lines is a
// single-shot timer that schedules the next line, so the window keeps answering while a script
// plays, and Stop, Step, a close or any input need nothing special.
//
// The lines are carried out on a ScriptTarget (the heap session); what only a window can do
// (show the state before a pause, capture, resize) goes to a PlayHost.
#pragma once

#include "heap/Placement.h"
#include "script/ScriptFileFormat.h"
#include "script/ScriptLanguage.h"
#include "session/EventSink.h"

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>

struct BlockInfo;

// What a play carries out its lines on: the heap operations, the allocation list they leave,
// the log and the script buffer.
class ScriptTarget : public EventSink {
public:
    // The heap operations; each logs its own outcome.
    virtual void DoCreateHeap(std::uint32_t size) = 0;
    virtual void DoDestroyHeap() = 0;
    virtual void DoCoalesceHeap() = 0;
    virtual void DoAllocate(std::uint32_t size) = 0;
    virtual void DoAllocate1K(std::uint32_t quantity) = 0;
    virtual void DoFreeBlock(const BlockInfo &record) = 0;
    virtual bool HasHeap() const = 0;
    // The placement policy and coalescing mode of the heaps created from now on; the heap
    // there is keeps its own. A target whose heaps are all first fit and manual ignores them.
    virtual void DoChoosePolicy(PlacementPolicy) {}
    virtual void DoChooseCoalescing(CoalescingMode) {}
    // The operations on named blocks, `line` being the script line's position for the log. A
    // target that keeps no names allocates without naming, and has no named block to free.
    virtual void DoAllocateNamed(int line, std::uint32_t size, std::uint32_t name);
    virtual void DoReallocateNamed(int line, std::uint32_t name, std::uint32_t size);
    virtual void DoDeallocateNamed(int line, std::uint32_t name);

    // The allocation list: its number of entries and the record of one (null when out of range).
    virtual int AllocationCount() const = 0;
    virtual const BlockInfo *AllocationRecord(int index) const = 0;

    virtual QStringList &ScriptBuffer() = 0;
    // The folder of the loaded script file, from which a capture's relative path counts; empty
    // for a buffer that was never loaded.
    virtual QString ScriptFolder() const = 0;
    // The loaded file's lines that were not UTF-8: a capture line among them names its file in
    // the bytes it was written with. None unless the target loads files.
    virtual const script::ByteLines &ScriptByteLines() const;
};

// What a play asks of whoever shows it.
class PlayHost {
public:
    virtual ~PlayHost() = default;
    // A pause of `milliseconds` begins: show the state the last line left (the window enables
    // its controls for it and paints the map).
    virtual void ShowPause(int milliseconds) = 0;
    // A capture line, its path as the player resolved it; logs its own outcome.
    virtual void Capture(const QString &path) = 0;
    // A size line: make the outer size this, and call `applied` once the window system has
    // applied it or a bounded wait ran out (at once where there is nothing to wait for).
    virtual void Resize(int width, int height, std::function<void()> applied) = 0;
};

// Where a play that goes line by line stands: the position of the next line, and whether the
// effect of the line before it is still to be shown by a pause.
struct PlayPosition {
    qsizetype next = 0;
    bool pendingPause = false;
    friend bool operator==(const PlayPosition &, const PlayPosition &) = default;
};

// Trims every line it reaches in place and carries out each one; a line that cannot be carried
// out is logged with its position and skipped. After "alloc", "alloc1k", "realloc", "coalesce"
// and "destroy" the next non-empty line waits for a pause of 100 ms first. A capture line's
// relative path counts from the loaded script file's folder, and an existing file that is not a
// bitmap is never replaced. A stop ends the play before the next line and says after which
// line. Records nothing.
class ScriptPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr int kPauseMilliseconds = 100;

    explicit ScriptPlayer(ScriptTarget &target, QObject *parent = nullptr);

    // The host must outlive the player or be unset first; without one capture and size lines
    // do nothing.
    void SetHost(PlayHost *host) { host_ = host; }
    // A player whose pauses nobody watches (the render) makes them 0 ms long.
    void SetPauseMilliseconds(int milliseconds) { pauseMilliseconds_ = milliseconds; }

    // Plays from the position to the end of the buffer; the position starts again at the top.
    void Play();
    // Plays as Play does but without the pauses: lines run in slices of kFastSliceMilliseconds,
    // and after each the event loop gets its turn and `progressed` tells how far the play is.
    void PlayFast();
    // Plays every line before it returns, without pauses and without handing the event loop
    // back: for a play that nobody watches (--render, --figures), whose host answers at once.
    void PlayUnattended();
    bool IsPlayingFast() const { return playing_ && fast_; }
    static constexpr int kFastSliceMilliseconds = 16;
    // Plays the next non-empty line, after the pause the line before it asked for. Past the
    // last line the position starts again at the top. Returns false when no line was left.
    bool Step();
    // Ends a play or a step before its next line; says so when a line was left to play.
    void Stop();
    bool IsPlaying() const { return playing_; }

    const PlayPosition &Position() const { return position_; }
    // The buffer was replaced: the next play or step starts at the top.
    void Rewind() { position_ = {}; }
    // Where the next play or step begins, for a driver that steps several players through the
    // same lines and back; ignored during a play.
    void SetPosition(const PlayPosition &position)
    {
        if (!playing_)
            position_ = position;
    }
    // A line was removed (-1) or put back (+1) at `index` of the buffer.
    void ShiftLines(qsizetype index, qsizetype delta);
    // The position of the next non-empty line (the buffer's size when none is left).
    qsizetype NextLine() const;

signals:
    void started();
    // A pause begins (the host was asked to show it).
    void pausing(int milliseconds);
    // Line `index` of the buffer was carried out.
    void linePlayed(qsizetype index);
    void finished();
    // A fast play has carried out the lines before `next` of `total` and lets the window paint.
    void progressed(qsizetype next, qsizetype total);

private:
    void Start(qsizetype lines);
    void Continue();
    void Finish();
    // Carries out one trimmed, non-empty line; returns whether a pause should show its effect.
    bool PlayLine(int index, const QString &line);
    // "realloc #ID SIZE" and "dealloc #ID".
    void PlayNamed(int index, const QString &line, const script::CommandParts &parts);
    void PlaySize(int index, const QString &line, QStringView argument);
    // A policy or coalescing line: the choice for the creates that follow, or an error that
    // keeps the choice there was.
    void PlayPlacement(int index, const QString &line, const QString &keyword, QStringView argument);
    void Capture(int index, const QString &written);

    ScriptTarget &target_;
    PlayHost *host_ = nullptr;
    QTimer next_;
    QElapsedTimer sinceAnswer_; // since the event loop last ran during this play
    PlayPosition position_;
    int pauseMilliseconds_ = kPauseMilliseconds;
    qsizetype linesLeft_ = 0; // lines this play may still carry out
    bool playing_ = false;
    bool fast_ = false;
    bool unattended_ = false;
    bool stepping_ = false;
    bool pauseShown_ = false;  // the pending pause has begun
    bool stopRequested_ = false;
    bool inLine_ = false;
    bool waitingForHost_ = false;
    unsigned resizeCount_ = 0; // tells a late answer to a resize that a stop went before it
};
