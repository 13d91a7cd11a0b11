// A small stand-in for the script tests: the heap operations a play carries out and what it asks
// of the window are recorded, in order, together with the texts of the events logged, so one
// list shows what happened. The script files, the editor and the capture work on its session,
// whose buffer is the one the player plays and whose log is this one.
#pragma once

#include "events/TraceEvent.h"
#include "heap/MyHeap.h"
#include "session/HeapSession.h"
#include "session/ScriptPlayer.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <ostream>
#include <vector>

// Failure messages show texts as text.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

class StandInHost : public ScriptTarget, public PlayHost {
public:
    StandInHost();
    ~StandInHost() override;

    void DoCreateHeap(std::uint32_t size) override;
    void DoDestroyHeap() override;
    void DoCoalesceHeap() override;
    void DoAllocate(std::uint32_t size) override;
    void DoAllocate1K(std::uint32_t quantity) override;
    void DoFreeBlock(const BlockInfo &record) override;
    bool HasHeap() const override { return heap; }

    int AllocationCount() const override { return static_cast<int>(blocks.size()); }
    const BlockInfo *AllocationRecord(int index) const override;

    QStringList &ScriptBuffer() override { return buffer; }
    QString ScriptFolder() const override { return session.ScriptFolder(); }

    // A pause appears as "pause 100"; a size line as "resize WxH", applied at once; a capture
    // line writes the window.
    void ShowPause(int milliseconds) override { calls << QStringLiteral("pause %1").arg(milliseconds); }
    void Capture(const QString &path) override;
    void Resize(int width, int height, std::function<void()> applied) override
    {
        calls << QStringLiteral("resize %1x%2").arg(width).arg(height);
        applied();
    }

    // Logged comments appear as "C:text", errors as "E:text".
    int AddEvent(TraceEvent *event) override;

    // Plays the buffer to its end as Script > Play does, on the event loop.
    void PlayToEnd();

    // The log's texts alone, without the other calls.
    QStringList LogTexts() const;
    // The number of pauses taken.
    int PausesTaken() const { return static_cast<int>(calls.count(QStringLiteral("pause 100"))); }

    QStringList calls;
    HeapSession session;
    QStringList &buffer;
    ScriptPlayer player;
    std::vector<std::unique_ptr<TraceEvent>> events;
    std::vector<BlockInfo> blocks; // the allocation list, in address order
    bool heap = false;
    QWidget *window = nullptr; // not owned
};
