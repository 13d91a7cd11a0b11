// What the memory map asks of the window that holds it, answered from the window's session: the
// selected block, a click that selects one, and Free from the map's popup.
#pragma once

#include "heap/MyHeap.h"
#include "session/HeapSession.h"
#include "views/MemoryMapHost.h"

#include <functional>

class SessionMapHost final : public MemoryMapHost {
public:
    // `commandDone` runs after Free, so that the window enables its controls for the new heap.
    SessionMapHost(HeapSession &session, std::function<void()> commandDone)
        : session_(session), commandDone_(std::move(commandDone))
    {
    }

    void *QuerySelected() const override
    {
        const BlockInfo *selected = session_.AllocationRecord(session_.Selection());
        return selected ? selected->data : nullptr;
    }
    // A block the list does not hold leaves the selection as it is.
    void Select(void *block) override
    {
        const int index = session_.IndexOfAddress(block);
        if (index >= 0)
            session_.Select(index);
    }
    void Free(void *block) override
    {
        session_.FreeFromMap(block);
        commandDone_();
    }

private:
    HeapSession &session_;
    std::function<void()> commandDone_;
};
