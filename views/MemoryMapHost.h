// What the memory map asks of the window that holds it. The map never selects or frees a
// block itself: the host owns the selection and the heap, and the map only shows them.
#pragma once

class MemoryMapHost {
public:
    // The data address of the selected block, or null when no block is selected. The map
    // asks once per layout and colours the block with this address.
    virtual void *QuerySelected() const = 0;
    // Selects the block at this data address, as a click on it does.
    virtual void Select(void *block) = 0;
    // Frees the allocated block at this data address; the host refills the map before it
    // returns, so nothing of the old blocks may be read afterwards.
    virtual void Free(void *block) = 0;

protected:
    ~MemoryMapHost() = default;
};
