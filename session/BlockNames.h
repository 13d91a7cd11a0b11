// The names a script gives its blocks ("alloc SIZE as #ID"), each to the block it names. A
// block is kept by its offset from the start of the heap's region, so that a name still finds
// its block when an undo has to make the region again elsewhere. Every change is also kept in
// the step being made, so that undo and redo put the names back with the heap.
#pragma once

#include "session/ChainChange.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

// One name's change in a step: the offset it named before and after, -1 for none.
struct NameChange {
    std::uint32_t name = 0;
    std::int64_t before = -1;
    std::int64_t after = -1;
};

class BlockNames {
public:
    std::optional<std::int64_t> Find(std::uint32_t name) const;
    // The name now names the block at the offset (a block it named before keeps no name).
    void Set(std::uint32_t name, std::int64_t offset);
    void End(std::uint32_t name);
    // The block at the offset was freed: its name, if it has one, ends.
    void EndAt(std::int64_t offset);
    // The heap went: every name ends.
    void EndAll();
    bool Empty() const { return byName_.empty(); }
    std::size_t Count() const { return byName_.size(); }

    // The changes since the last take, for the step being made; the next step starts empty.
    std::vector<NameChange> TakeChanges();
    // Puts the names back as they were before the changes (undo) or after them (redo).
    void Apply(const std::vector<NameChange> &changes, ChangeDirection direction);

private:
    void Assign(std::uint32_t name, std::int64_t offset); // -1 ends the name; records the change

    std::unordered_map<std::uint32_t, std::int64_t> byName_;
    std::unordered_map<std::int64_t, std::uint32_t> byOffset_;
    std::vector<NameChange> changes_;
};
