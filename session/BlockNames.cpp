#include "session/BlockNames.h"


std::optional<std::int64_t> BlockNames::Find(std::uint32_t name) const
{
    const auto named = byName_.find(name);
    return named == byName_.end() ? std::nullopt : std::optional<std::int64_t>(named->second);
}

void BlockNames::Set(std::uint32_t name, std::int64_t offset)
{
    // One name a block: a name that named this block before gives it up.
    const auto holder = byOffset_.find(offset);
    if (holder != byOffset_.end() && holder->second != name)
        Assign(holder->second, -1);
    Assign(name, offset);
}

void BlockNames::End(std::uint32_t name) { Assign(name, -1); }

void BlockNames::EndAt(std::int64_t offset)
{
    const auto holder = byOffset_.find(offset);
    if (holder != byOffset_.end())
        Assign(holder->second, -1);
}

void BlockNames::EndAll()
{
    changes_.reserve(changes_.size() + byName_.size());
    for (const auto &[name, offset] : byName_)
        changes_.push_back({name, offset, -1});
    byName_.clear();
    byOffset_.clear();
}

void BlockNames::Assign(std::uint32_t name, std::int64_t offset)
{
    const auto named = byName_.find(name);
    const std::int64_t before = named == byName_.end() ? -1 : named->second;
    if (before == offset)
        return;
    changes_.push_back({name, before, offset});
    if (before >= 0) {
        byOffset_.erase(before);
        byName_.erase(named);
    }
    if (offset >= 0) {
        byName_[name] = offset;
        byOffset_[offset] = name;
    }
}

std::vector<NameChange> BlockNames::TakeChanges()
{
    std::vector<NameChange> taken = std::move(changes_);
    changes_.clear();
    taken.shrink_to_fit();
    return taken;
}

void BlockNames::Apply(const std::vector<NameChange> &changes, ChangeDirection direction)
{
    // Each change is undone in the reverse of the order it was made in, and redone in that order.
    if (direction == ChangeDirection::undo) {
        for (auto change = changes.rbegin(); change != changes.rend(); ++change)
            Assign(change->name, change->before);
    } else {
        for (const NameChange &change : changes)
            Assign(change.name, change.after);
    }
    changes_.clear(); // what a step restores is no change of its own
}
