// What the script commands need of the main window. MainWindow implements it; the player,
// the script files and the capture are written against it, so they can also run against a
// small stand-in in tests.
#pragma once

#include "script/ScriptFileFormat.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class QWidget;
class TraceEvent;
struct BlockInfo;

class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // The heap operations; each logs its own outcome and rebuilds the views.
    virtual void DoCreateHeap(std::uint32_t size) = 0;
    virtual void DoDestroyHeap() = 0;
    virtual void DoCoalesceHeap() = 0;
    virtual void DoAllocate(std::uint32_t size) = 0;
    virtual void DoAllocate1K(std::uint32_t quantity) = 0;
    virtual void DoFreeBlock(const BlockInfo &record) = 0;
    virtual bool HasHeap() const = 0;

    // The allocation list: its number of entries and the record of one (null when out of range).
    virtual int AllocationCount() const = 0;
    virtual const BlockInfo *AllocationRecord(int index) const = 0;

    // The pause between script commands: enable the controls for the new state, paint the
    // memory map now if any of it is invalid, then wait.
    virtual void UpdateControls() = 0;
    virtual void RepaintMemoryMap() = 0;
    virtual void Sleep(int milliseconds) = 0;

    // Asked after every line of a play: true once the user has asked to stop it. A host with a
    // window lets the window answer meanwhile, so that the request can be made at all.
    virtual bool StopRequested() { return false; }

    // The window itself: its outer (frame) size, a resize of that outer size that keeps the
    // position and returns once the window system has applied it (or a bounded wait ran out).
    virtual QWidget *Window() = 0;
    virtual void SetOuterSize(int width, int height) = 0;

    // The log, which takes ownership of the event in every case; returns its position or -1.
    virtual int AddEvent(TraceEvent *event) = 0;

    // The recorded and loaded lines, and the Record box.
    virtual QStringList &ScriptBuffer() = 0;
    virtual bool IsRecording() const = 0;
    virtual void SetRecording(bool ticked) = 0;

    // Where the buffer came from: set by a load, emptied when the buffer is cleared.
    struct ScriptOrigin {
        QString folder;      // the loaded file's folder; empty for a buffer never loaded
        script::ByteLines byteLines; // the file's lines that were not UTF-8
    };
    ScriptOrigin &Origin() { return origin; }

private:
    ScriptOrigin origin;
};
