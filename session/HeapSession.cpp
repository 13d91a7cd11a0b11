// The session's heap operations, the user's commands that record them, and the blocks, the
// statistics and the figures that every operation leaves.
#include "session/HeapSession.h"

#include "events/TraceEvent.h"
#include "heap/MyHeap.h"
#include "resources/Text.h"
#include "script/ScriptLanguage.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using resources::StringId;

namespace {

constexpr int kNoTag = -1;
constexpr int kSmallAllocationRuns = 1024;

// A recorded line with a size: the keyword, a blank and the number.
QString WithSize(const QString &keyword, std::uint32_t size)
{
    return resources::FormatText(QStringLiteral("%s %Id"), keyword, std::int64_t{size});
}

// The size in whole kilobytes, rounded up, as "Heap creation failed for %dK" shows it.
std::int64_t KilobytesRoundedUp(std::uint32_t bytes) { return (std::int64_t{bytes} + 1023) / 1024; }

} // namespace

HeapSession::HeapSession(EventSink &log, QObject *parent)
    : QObject(parent), log_(&log), blocks_(WalkBlocks(nullptr)), player_(*this)
{
}

// Nothing can reach the heap once its session has gone, so it goes back to the system here
// rather than with the process: a program that makes more than one session must not keep a
// region and a lock for each.
HeapSession::~HeapSession()
{
    player_.SetHost(nullptr);
    FreeMyHeap(heap_);
}

int HeapSession::AddEvent(TraceEvent *event) { return log_->AddEvent(event); }

void HeapSession::DoCreateHeap(std::uint32_t size)
{
    const StepScope step(*this, HeapStepKind::create, size);
    names_.EndAll();
    Placement placement = chosen_;
    heap_ = CreateMyHeap(size, placement);
    if (heap_) {
        placement_ = placement;
        AddEvent(new TraceFormatComment(kNoTag, StringId::HeapCreated, std::int64_t{size}, static_cast<const void *>(heap_)));
    } else {
        LogCreateFailure(size, errno);
        stepFailed_ = true;
    }
    Refresh();
}

void HeapSession::LogCreateFailure(std::uint32_t size, int error)
{
    AddEvent(new TraceFormatError(kNoTag, StringId::HeapCreationFailed, KilobytesRoundedUp(size)));
    AddEvent(new TraceFormatMessage(static_cast<std::uint32_t>(error)));
}

void HeapSession::DoDestroyHeap()
{
    const StepScope step(*this, HeapStepKind::release, 0);
    if (heap_)
        FreeMyHeap(heap_);
    heap_ = nullptr;
    placement_ = Placement{};
    names_.EndAll();
    AddEvent(new TraceComment(StringId::HeapFreed));
    Refresh();
}

void HeapSession::DoCoalesceHeap()
{
    const StepScope step(*this, HeapStepKind::coalesce, 0);
    CoalesceMyHeap(heap_);
    AddEvent(new TraceComment(StringId::HeapCoalesced));
    Refresh();
}

void HeapSession::DoAllocate(std::uint32_t size)
{
    const StepScope step(*this, HeapStepKind::allocate, size);
    void *p = AllocateLogged(size);
    if (!p) {
        RefreshAfterFailedSearch();
        return;
    }
    Refresh(p, TouchedByAllocation(p));
}

void *HeapSession::AllocateLogged(std::uint32_t size)
{
    void *p = AllocateMyHeap(heap_, placement_, size);
    if (!p) {
        ++failedRequests_;
        AddEvent(new TraceFormatError(kNoTag, StringId::AllocationFailed, std::int64_t{size}));
        stepFailed_ = true;
        return nullptr;
    }
    AddEvent(new TraceFormatComment(kNoTag, StringId::BlockAllocated, std::int64_t{size}, static_cast<const void *>(p)));
    return p;
}

void HeapSession::DoAllocate1K(std::uint32_t quantity)
{
    const StepScope step(*this, HeapStepKind::allocateSmall, quantity);
    int count = 0;
    void *last = nullptr;
    while (count < kSmallAllocationRuns) {
        void *p = AllocateMyHeap(heap_, placement_, quantity);
        if (!p)
            break;
        ++count;
        last = p;
    }
    if (count == kSmallAllocationRuns) {
        AddEvent(new TraceFormatComment(kNoTag, StringId::SmallAllocationWorked, std::int64_t{quantity}, count));
    } else {
        failedRequests_ += kSmallAllocationRuns - count;
        if (count >= 1)
            AddEvent(new TraceFormatComment(kNoTag, StringId::SmallAllocationWorked, std::int64_t{quantity}, count));
        AddEvent(new TraceFormatError(kNoTag, StringId::SmallAllocationFailed, std::int64_t{quantity}, kSmallAllocationRuns - count));
        stepFailed_ = count == 0;
    }
    // Not one block: the heap and the selection stay as they were, as after a failed Allocate.
    if (count > 0)
        Refresh(last);
    else
        RefreshAfterFailedSearch();
}

void HeapSession::RefreshAfterFailedSearch()
{
    // Deferred coalescing merged the heap before the search failed again: the blocks are new,
    // the selection stays on its block.
    if (placement_.coalescing != CoalescingMode::deferred)
        return;
    const BlockInfo *selected = AllocationRecord(selection_);
    Refresh(selected ? selected->data : nullptr);
}

void HeapSession::DoFreeBlock(const BlockInfo &record)
{
    const StepScope step(*this, HeapStepKind::free, IndexOfAddress(record.data));
    // The record may belong to the blocks that the refresh replaces: keep what is needed first.
    void *const address = record.data;
    const std::uint32_t size = record.size;
    if (heap_)
        FreeMyHeapBlock(heap_, placement_, address);
    names_.EndAt(OffsetOf(address));
    AddEvent(new TraceFormatComment(kNoTag, StringId::BlockFreed, std::int64_t{size}, static_cast<const void *>(address)));
    Refresh(address, placement_.coalescing == CoalescingMode::immediate ? TouchedBlocks{} : TouchedBlocks{address});
}

void HeapSession::FreeBlockAt(const void *address)
{
    const StepScope step(*this, HeapStepKind::free, IndexOfAddress(address));
    if (heap_ && address)
        FreeMyHeapBlock(heap_, const_cast<void *>(address));
    names_.EndAt(OffsetOf(address));
    Refresh(address, {address});
}

void HeapSession::Refresh(const void *selected, TouchedBlocks touched)
{
    runs_.Clear();
    if (!FindTouchedRuns(touched)) {
        runs_.Clear();
        FindRuns(heap_, *blocks_, runs_);
    }
    shownStale_ = false;
    if (!runs_.runs.empty()) {
        for (const BlockRun &run : runs_.runs) {
            for (std::size_t i = run.first; i < run.first + run.count; ++i)
                tally_.Remove((*blocks_)[i]);
            for (std::size_t i = run.freshFirst; i < run.freshFirst + run.freshCount; ++i)
                tally_.Add(runs_.fresh[i]);
        }
        if (blocks_.use_count() == 1) {
            // No view holds the list: it changes where it is. Every list the session holds was
            // made by it as a vector that is not const.
            ApplyRunsInPlace(runs_, const_cast<std::vector<BlockInfo> &>(*blocks_));
        } else {
            auto fresh = std::make_shared<std::vector<BlockInfo>>();
            ApplyRuns(runs_, *blocks_, *fresh);
            blocks_ = std::move(fresh);
        }
    }
    figures_ = tally_.Figures(MyHeapSize(heap_));
    selection_ = selected ? IndexOfAddress(selected) : -1;
}

bool HeapSession::FindTouchedRuns(TouchedBlocks touched)
{
    if (shownStale_ || !heap_)
        return false;
    std::array<std::size_t, 2> from{};
    std::size_t places = 0;
    for (const void *address : touched) {
        if (!address)
            continue;
        const int index = IndexOfAddress(address);
        if (index < 0)
            return false;
        from[places++] = static_cast<std::size_t>(index);
    }
    if (places == 0)
        return false;
    if (places == 2 && from[1] < from[0])
        std::swap(from[0], from[1]);
    std::size_t compared = 0; // the shown blocks before it are compared
    for (std::size_t k = 0; k < places; ++k) {
        if (from[k] < compared)
            continue;
        const std::optional<std::size_t> end = FindRunFrom(heap_, *blocks_, from[k], runs_);
        if (!end)
            return false;
        compared = *end;
    }
    return true;
}

bool HeapSession::HeapAsShown() const
{
    struct Check {
        const std::vector<BlockInfo> &shown;
        std::size_t agreed = 0;
        bool differs = false;
    } check{*blocks_, 0, false};
    WalkMyHeap(
        heap_,
        [](const BlockInfo *info, void *context) {
            auto &c = *static_cast<Check *>(context);
            c.differs = c.agreed >= c.shown.size() || !SameBlock(c.shown[c.agreed], *info);
            ++c.agreed;
            return !c.differs;
        },
        &check);
    return !check.differs && check.agreed == blocks_->size();
}

HeapSession::TouchedBlocks HeapSession::TouchedByAllocation(const void *block) const
{
    // Deferred coalescing may have merged blocks anywhere before the search that found it.
    return placement_.coalescing == CoalescingMode::deferred ? TouchedBlocks{} : TouchedBlocks{block};
}

void HeapSession::SetKeepsHistory(bool keeps)
{
    keepsHistory_ = keeps;
    if (!keeps)
        history_.Clear();
}

void HeapSession::Reread()
{
    const BlockList shown = blocks_;
    Refresh();
    // No step leads to a chain written from outside.
    if (blocks_ != shown)
        chainName_ = ++chainNames_;
    emit changed(lastChange_);
}

QString HeapSession::StatisticsText() const
{
    if (!heap_)
        return {};
    // The text breaks its lines with CR LF; an edit box wants bare line feeds.
    const QString format = resources::LoadText(resources::StringId::Statistics);
    QString text = resources::ToQString(FormatHeapStatistics(tally_.Statistics(), MyHeapSize(heap_), resources::ToView(format)));
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

const BlockInfo *HeapSession::AllocationRecord(int index) const
{
    return index >= 0 && index < AllocationCount() ? &(*blocks_)[static_cast<std::size_t>(index)] : nullptr;
}

int HeapSession::IndexOfAddress(const void *address) const
{
    // The blocks are in address order: the first match is where the address would go.
    const auto below = [](const BlockInfo &block, const void *at) {
        return reinterpret_cast<std::uintptr_t>(block.data) < reinterpret_cast<std::uintptr_t>(at);
    };
    const auto found = std::lower_bound(blocks_->begin(), blocks_->end(), address, below);
    return found != blocks_->end() && found->data == address ? static_cast<int>(found - blocks_->begin()) : -1;
}

void HeapSession::Select(int index)
{
    const int selected = AllocationRecord(index) ? index : -1;
    if (selected == selection_)
        return;
    selection_ = selected;
    emit selectionChanged(selection_);
}

void HeapSession::RecordLine(const QString &line)
{
    if (!recording_)
        return;
    buffer_.append(line);
    recordedLine_ = buffer_.size() - 1;
}

void HeapSession::CreateHeap(std::uint32_t size)
{
    if (IsPlaying() || heap_)
        return;
    RecordLine(WithSize(script::kKeywordCreate, size));
    DoCreateHeap(size);
}

void HeapSession::DestroyHeap()
{
    if (IsPlaying() || !heap_)
        return;
    RecordLine(script::kKeywordDestroy);
    DoDestroyHeap();
}

void HeapSession::CoalesceHeap()
{
    if (IsPlaying())
        return;
    RecordLine(script::kKeywordCoalesce);
    DoCoalesceHeap();
}

void HeapSession::Allocate(std::uint32_t size)
{
    if (IsPlaying())
        return;
    RecordLine(WithSize(script::kKeywordAlloc, size));
    DoAllocate(size);
}

void HeapSession::AllocateSmall()
{
    if (IsPlaying())
        return;
    RecordLine(WithSize(script::kKeywordAlloc1k, 1));
    DoAllocate1K(1);
}

void HeapSession::FreeSelected()
{
    const BlockInfo *record = AllocationRecord(selection_);
    if (IsPlaying() || !record)
        return;
    RecordLine(resources::FormatText(QStringLiteral("%s %d"), script::kKeywordFree, selection_));
    DoFreeBlock(*record);
}

void HeapSession::FreeFromMap(const void *address)
{
    if (IsPlaying())
        return;
    // An allocated block is freed as the Free button frees it: logged, and recorded as the
    // free line of its position, so that a recording plays back to the same heap.
    const int index = IndexOfAddress(address);
    const BlockInfo *record = AllocationRecord(index);
    if (!record || record->requested == 0) {
        FreeBlockAt(address);
        return;
    }
    RecordLine(resources::FormatText(QStringLiteral("%s %d"), script::kKeywordFree, index));
    DoFreeBlock(*record);
}

void HeapSession::ChoosePolicy(PlacementPolicy policy)
{
    if (IsPlaying() || heap_ || policy == chosen_.policy)
        return;
    RecordLine(script::PolicyLine(policy));
    DoChoosePolicy(policy);
}

void HeapSession::ChooseCoalescing(CoalescingMode mode)
{
    if (IsPlaying() || heap_ || mode == chosen_.coalescing)
        return;
    RecordLine(script::CoalescingLine(mode));
    DoChooseCoalescing(mode);
}

void HeapSession::SetRecording(bool on)
{
    if (on == recording_)
        return;
    recording_ = on;
    emit recordingChanged(on);
}

void HeapSession::ReplaceScript(QStringList lines, ScriptOrigin origin)
{
    buffer_ = std::move(lines);
    origin_ = std::move(origin);
    ScriptReplaced();
}

void HeapSession::ReplaceScript(QStringList lines)
{
    // The editor closed with OK on lines it did not change: nothing was replaced.
    if (lines.isSharedWith(buffer_))
        return;
    buffer_ = std::move(lines);
    ScriptReplaced();
}

void HeapSession::ClearScript() { ReplaceScript({}, {}); }

void HeapSession::ScriptReplaced()
{
    history_.ForgetLines();
    recordedLine_ = -1;
    player_.Rewind();
}
