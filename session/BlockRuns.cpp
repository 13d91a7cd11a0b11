#include "session/BlockRuns.h"

#include <algorithm>
#include <cstdint>

namespace {

bool Below(const void *a, const void *b) { return reinterpret_cast<std::uintptr_t>(a) < reinterpret_cast<std::uintptr_t>(b); }

// One comparison walk. Both sides are in address order and tile the same region, so a shown
// block below the heap's block is gone, one at its address is either as it was or replaced,
// and one above it is still to come.
struct RunWalk {
    const std::vector<BlockInfo> &shown;
    BlockRuns &out;
    std::size_t next;             // the first shown block not yet passed
    bool stopAtAgreement = false; // a walk of one place ends where the chain is as shown again
    bool inRun = false;
    BlockRun run;

    void Open()
    {
        if (inRun)
            return;
        inRun = true;
        run = BlockRun{next, 0, out.fresh.size(), 0};
    }
    void Close(std::size_t end)
    {
        if (!inRun)
            return;
        inRun = false;
        run.count = end - run.first;
        run.freshCount = out.fresh.size() - run.freshFirst;
        out.runs.push_back(run);
    }
    static bool Visit(const BlockInfo *info, void *context)
    {
        auto &walk = *static_cast<RunWalk *>(context);
        // Most blocks of a whole walk are as shown: they cost one comparison.
        if (!walk.inRun && walk.next < walk.shown.size() && SameBlock(walk.shown[walk.next], *info)) {
            if (walk.stopAtAgreement)
                return false;
            ++walk.next;
            return true;
        }
        return walk.Compare(*info);
    }
    bool Compare(const BlockInfo &info)
    {
        while (next < shown.size() && Below(shown[next].data, info.data)) {
            Open();
            ++next;
        }
        if (next < shown.size() && SameBlock(shown[next], info)) {
            Close(next);
            if (stopAtAgreement)
                return false;
            ++next;
            return true;
        }
        Open();
        if (next < shown.size() && shown[next].data == info.data)
            ++next;
        out.fresh.push_back(info);
        return true;
    }
    // The chain ended: every shown block not passed is gone.
    void End()
    {
        if (next < shown.size())
            Open();
        next = shown.size();
        Close(next);
    }
};

} // namespace

void FindRuns(MyHeap *heap, const std::vector<BlockInfo> &shown, BlockRuns &runs)
{
    RunWalk walk{shown, runs, 0, false, false, {}};
    WalkMyHeap(heap, &RunWalk::Visit, &walk);
    walk.End();
}

std::optional<std::size_t> FindRunFrom(MyHeap *heap, const std::vector<BlockInfo> &shown, std::size_t from, BlockRuns &runs)
{
    if (from >= shown.size())
        return std::nullopt;
    const std::size_t runsBefore = runs.runs.size();
    const std::size_t freshBefore = runs.fresh.size();
    RunWalk walk{shown, runs, from, true, false, {}};
    if (!WalkMyHeapFrom(heap, shown[from].data, &RunWalk::Visit, &walk)) {
        runs.runs.resize(runsBefore);
        runs.fresh.resize(freshBefore);
        return std::nullopt;
    }
    if (walk.inRun)
        walk.End();
    return walk.next;
}

void ApplyRuns(const BlockRuns &runs, const std::vector<BlockInfo> &shown, std::vector<BlockInfo> &result)
{
    result.clear();
    std::size_t grown = 0;
    for (const BlockRun &run : runs.runs)
        grown += run.freshCount;
    result.reserve(shown.size() + grown + 2);
    std::size_t copied = 0;
    for (const BlockRun &run : runs.runs) {
        result.insert(result.end(), shown.begin() + static_cast<std::ptrdiff_t>(copied), shown.begin() + static_cast<std::ptrdiff_t>(run.first));
        const auto fresh = runs.fresh.begin() + static_cast<std::ptrdiff_t>(run.freshFirst);
        result.insert(result.end(), fresh, fresh + static_cast<std::ptrdiff_t>(run.freshCount));
        copied = run.first + run.count;
    }
    result.insert(result.end(), shown.begin() + static_cast<std::ptrdiff_t>(copied), shown.end());
}

void ApplyRunsInPlace(const BlockRuns &runs, std::vector<BlockInfo> &shown)
{
    // Last run first, so that the indices of the runs still to go stay where they were.
    for (auto run = runs.runs.rbegin(); run != runs.runs.rend(); ++run) {
        const auto at = shown.begin() + static_cast<std::ptrdiff_t>(run->first);
        const auto fresh = runs.fresh.begin() + static_cast<std::ptrdiff_t>(run->freshFirst);
        const std::size_t common = std::min(run->count, run->freshCount);
        std::copy_n(fresh, common, at);
        if (run->freshCount > common)
            shown.insert(at + static_cast<std::ptrdiff_t>(common), fresh + static_cast<std::ptrdiff_t>(common),
                         fresh + static_cast<std::ptrdiff_t>(run->freshCount));
        else
            shown.erase(at + static_cast<std::ptrdiff_t>(common), at + static_cast<std::ptrdiff_t>(run->count));
    }
}
