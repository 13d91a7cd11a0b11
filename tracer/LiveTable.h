// The recorder's map from each live block's address to its trace id. It runs inside the traced
// program's allocator, so it takes its memory straight from the system (mmap) and never
// allocates through malloc. Not locked: the recorder holds its lock around every call. Every
// member is zero at first, so that a table can live in static storage without a constructor
// that would run after the program's first allocations.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tracer {

class LiveTable {
public:
    // The id of the block at `address`, removed from the table; false when it is unknown.
    bool Take(std::uintptr_t address, std::uint32_t &id);
    // Adds a block; false when the system refuses the memory for a larger table.
    bool Put(std::uintptr_t address, std::uint32_t id);
    // Forgets every block and gives the memory back (a forked child starts afresh).
    void Reset();

private:
    struct Slot {
        std::uintptr_t address; // 0: empty
        std::uint32_t id;
    };

    std::size_t Home(std::uintptr_t address) const;
    bool Grow();

    Slot *slots_;
    std::size_t capacity_; // a power of two, or 0 before the first Put
    std::size_t count_;
};

} // namespace tracer
