// A small ScriptHost for the script tests: it records every call the script code makes, in
// order, together with the texts of the events logged, so one list shows what happened.
#pragma once

#include "script/ScriptHost.h"
#include "events/TraceEvent.h"
#include "heap/MyHeap.h"

#include <QStringList>
#include <QWidget>

#include <memory>
#include <ostream>
#include <vector>

// Failure messages show texts as text.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

class StandInHost : public ScriptHost {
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

    void UpdateControls() override { calls << QStringLiteral("update"); }
    void RepaintMemoryMap() override { calls << QStringLiteral("repaint"); }
    void Sleep(int milliseconds) override { calls << QStringLiteral("sleep %1").arg(milliseconds); }

    QWidget *Window() override { return window; }
    void SetOuterSize(int width, int height) override { calls << QStringLiteral("resize %1x%2").arg(width).arg(height); }

    // Logged comments appear as "C:text", errors as "E:text".
    int AddEvent(TraceEvent *event) override;

    QStringList &ScriptBuffer() override { return buffer; }
    bool IsRecording() const override { return recording; }
    void SetRecording(bool ticked) override { recording = ticked; }

    // The log's texts alone, without the other calls.
    QStringList LogTexts() const;
    // The number of pauses taken: each is an update, a repaint and a sleep of 100 ms in a row.
    int PausesTaken() const;

    QStringList calls;
    QStringList buffer;
    std::vector<std::unique_ptr<TraceEvent>> events;
    std::vector<BlockInfo> blocks; // the allocation list, in address order
    bool heap = false;
    bool recording = false;
    QWidget *window = nullptr; // not owned
};
