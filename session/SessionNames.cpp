// The session's operations on named blocks: "alloc SIZE as #ID", "realloc #ID SIZE" and
// "dealloc #ID". Each is one step of the history that also keeps what it did to the names.
#include "session/HeapSession.h"

#include "events/TraceEvent.h"
#include "heap/MyHeap.h"

using resources::StringId;

namespace {

constexpr int kNoTag = -1;

} // namespace

std::int64_t HeapSession::OffsetOf(const void *address) const
{
    return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(heap_));
}

void *HeapSession::NamedBlock(std::uint32_t name) const
{
    const std::optional<std::int64_t> offset = names_.Find(name);
    return offset && heap_ ? reinterpret_cast<char *>(heap_) + *offset : nullptr;
}

bool HeapSession::CheckNamed(int line, std::uint32_t name)
{
    if (NamedBlock(name))
        return true;
    AddEvent(new TraceFormatError(kNoTag, StringId::NamedBlockMissing, line, std::uint64_t{name}));
    return false;
}

void HeapSession::DoAllocateNamed(int line, std::uint32_t size, std::uint32_t name)
{
    const StepScope step(*this, HeapStepKind::allocate, size);
    void *p = AllocateLogged(size);
    if (!p) {
        // The name loses its block, which stays allocated: the request it stood for failed, and
        // counts as any failed request does.
        names_.End(name);
        RefreshAfterFailedSearch();
        return;
    }
    if (NamedBlock(name))
        AddEvent(new TraceFormatError(kNoTag, StringId::NamedBlockRenamed, line, std::uint64_t{name}));
    names_.Set(name, OffsetOf(p));
    Refresh(p, TouchedByAllocation(p));
}

void HeapSession::DoReallocateNamed(int line, std::uint32_t name, std::uint32_t size)
{
    if (!CheckNamed(line, name))
        return;
    const StepScope step(*this, HeapStepKind::reallocate, size);
    // The new block first, then the old one freed; a new block that does not fit leaves the old
    // one and its name as they were.
    void *p = AllocateLogged(size);
    if (!p) {
        RefreshAfterFailedSearch();
        return;
    }
    void *const old = NamedBlock(name);
    const int oldIndex = IndexOfAddress(old);
    const std::uint32_t oldSize = oldIndex >= 0 ? AllocationRecord(oldIndex)->size : 0;
    FreeMyHeapBlock(heap_, placement_, old);
    AddEvent(new TraceFormatComment(kNoTag, StringId::BlockFreed, std::int64_t{oldSize}, static_cast<const void *>(old)));
    names_.Set(name, OffsetOf(p));
    // Coalescing, deferred before the search or immediate after the free, may have merged
    // blocks anywhere.
    Refresh(p, placement_.coalescing == CoalescingMode::manual ? TouchedBlocks{p, old} : TouchedBlocks{});
}

void HeapSession::DoDeallocateNamed(int line, std::uint32_t name)
{
    if (!CheckNamed(line, name))
        return;
    const BlockInfo *record = AllocationRecord(IndexOfAddress(NamedBlock(name)));
    if (!record) {
        // Only an outside write of the heap could take a named block away; the name goes too.
        names_.End(name);
        return;
    }
    const BlockInfo copy = *record;
    DoFreeBlock(copy); // ends the name with its block
}
