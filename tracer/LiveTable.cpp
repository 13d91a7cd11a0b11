#include "tracer/LiveTable.h"

#include <sys/mman.h>

namespace tracer {

namespace {

constexpr std::size_t kFirstCapacity = std::size_t{1} << 16;

} // namespace

std::size_t LiveTable::Home(std::uintptr_t address) const
{
    // Blocks are at least 16-byte aligned; the multiply spreads the remaining bits.
    return static_cast<std::size_t>((address >> 4) * 0x9E3779B97F4A7C15ull) & (capacity_ - 1);
}

bool LiveTable::Grow()
{
    const std::size_t capacity = capacity_ ? capacity_ * 2 : kFirstCapacity;
    void *memory = mmap(nullptr, capacity * sizeof(Slot), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return false;
    Slot *const old = slots_;
    const std::size_t oldCapacity = capacity_;
    slots_ = static_cast<Slot *>(memory); // fresh anonymous memory is zero: every slot empty
    capacity_ = capacity;
    for (std::size_t i = 0; i < oldCapacity; ++i) {
        if (old[i].address == 0)
            continue;
        std::size_t at = Home(old[i].address);
        while (slots_[at].address != 0)
            at = (at + 1) & (capacity_ - 1);
        slots_[at] = old[i];
    }
    if (old)
        munmap(old, oldCapacity * sizeof(Slot));
    return true;
}

bool LiveTable::Put(std::uintptr_t address, std::uint32_t id)
{
    // Kept at most half full, so that probes stay short.
    if ((count_ + 1) * 2 > capacity_ && !Grow())
        return false;
    std::size_t at = Home(address);
    while (slots_[at].address != 0 && slots_[at].address != address)
        at = (at + 1) & (capacity_ - 1);
    if (slots_[at].address == 0)
        ++count_;
    slots_[at] = {address, id};
    return true;
}

bool LiveTable::Take(std::uintptr_t address, std::uint32_t &id)
{
    if (capacity_ == 0)
        return false;
    const std::size_t mask = capacity_ - 1;
    std::size_t at = Home(address);
    while (slots_[at].address != address) {
        if (slots_[at].address == 0)
            return false;
        at = (at + 1) & mask;
    }
    id = slots_[at].id;
    --count_;
    // Backward-shift deletion: later members of the probe run move up into the gap, so that no
    // lookup stops early at it and no tombstones pile up.
    std::size_t gap = at;
    for (std::size_t next = (gap + 1) & mask; slots_[next].address != 0; next = (next + 1) & mask) {
        const std::size_t home = Home(slots_[next].address);
        // The member may fill the gap unless its home lies cyclically in (gap, next].
        const bool homeAfterGap = gap <= next ? (home > gap && home <= next) : (home > gap || home <= next);
        if (!homeAfterGap) {
            slots_[gap] = slots_[next];
            gap = next;
        }
    }
    slots_[gap] = {0, 0};
    return true;
}

void LiveTable::Reset()
{
    if (slots_)
        munmap(slots_, capacity_ * sizeof(Slot));
    slots_ = nullptr;
    capacity_ = 0;
    count_ = 0;
}

} // namespace tracer
