// After every operation the session brings its blocks, statistics and figures up to date from
// the blocks the operation changed, not from a count over the whole chain; with the history
// kept and without it, under every policy and coalescing mode, they must be what a fresh walk
// of the heap and a count over it give.
#include "FreshWalk.h"
#include "SessionTestSupport.h"

#include "heap/MyHeapChain.h"
#include "tests/support/CaseName.h"

#include <string>
#include <tuple>
#include <vector>

namespace {

// Most operations go through the session. The exception is outsideFree, which frees a block
// directly in the heap, so that the session's own figures are out of date until it looks again.
enum class Op { create, allocate, allocateSmall, free, coalesce, destroy, named, reallocate, deallocate, freeAtMap, freeInside, outsideFree, undo, redo, jump };

struct Step {
    Op op;
    // Read according to the operation; coalesce, destroy, undo and redo ignore it.
    std::uint32_t value = 0; // size, quantity, block index or timeline step
    std::uint32_t name = 0;  // of a named block
};

struct Sequence {
    const char *name;
    std::vector<Step> steps;
};

// The list is built on first use and shared by the parameter range, the case names and the test,
// which all refer to a sequence by its index.
const std::vector<Sequence> &Sequences()
{
    // Every sequence starts with a create. Sizes are chosen to reach particular paths: on the
    // 4096-byte heap, three blocks of 1024 leave 948 bytes, so the request for 2048 fits only when
    // the two freed neighbours merge into 1024 + 1024 + 12 = 2060.
    static const std::vector<Sequence> sequences{
        {"named blocks allocated freed and reallocated",
         {{Op::create, 16384}, {Op::named, 100, 1}, {Op::named, 200, 2}, {Op::named, 300, 3}, {Op::named, 400, 4},
          {Op::deallocate, 0, 2}, {Op::reallocate, 50, 3}, {Op::reallocate, 1000, 1}, {Op::allocate, 24},
          {Op::reallocate, 180, 4}, {Op::deallocate, 0, 3}, {Op::coalesce}, {Op::free, 0}, {Op::allocate, 8}}},
        {"a full heap",
         {{Op::create, 1024}, {Op::named, 300, 1}, {Op::named, 300, 2}, {Op::named, 300, 3}, {Op::allocateSmall, 1},
          {Op::allocate, 10}, {Op::reallocate, 200, 1}, {Op::deallocate, 0, 2}, {Op::reallocate, 200, 1}, {Op::free, 0},
          {Op::coalesce}, {Op::allocateSmall, 2}}},
        {"requests that fit only once free neighbours merge",
         {{Op::create, 4096}, {Op::named, 1024, 1}, {Op::named, 1024, 2}, {Op::named, 1024, 3}, {Op::deallocate, 0, 1},
          {Op::deallocate, 0, 2}, {Op::named, 2048, 4}, {Op::deallocate, 0, 3}, {Op::free, 2}, {Op::reallocate, 1500, 4},
          {Op::allocate, 1900}}},
        {"a merge away from the block taken",
         {{Op::create, 4096}, {Op::named, 600, 1}, {Op::named, 600, 2}, {Op::named, 600, 3}, {Op::named, 600, 4},
          {Op::named, 600, 5}, {Op::named, 600, 6}, {Op::deallocate, 0, 1}, {Op::deallocate, 0, 2}, {Op::deallocate, 0, 4},
          {Op::deallocate, 0, 5}, {Op::named, 1000, 7}, {Op::reallocate, 1100, 3}}},
        {"the last block taken whole and freed",
         {{Op::create, 1024}, {Op::allocate, 960}, {Op::free, 0}, {Op::allocate, 956}, {Op::free, 0}, {Op::allocate, 100},
          {Op::allocate, 100}, {Op::free, 1}, {Op::free, 0}, {Op::coalesce}}},
        {"destroy and create again",
         {{Op::create, 4096}, {Op::allocate, 10}, {Op::destroy}, {Op::allocate, 10}, {Op::create, 8192}, {Op::allocate, 20},
          {Op::allocate, 30}, {Op::free, 0}, {Op::destroy}, {Op::create, 2048}}},
        {"free from the map",
         {{Op::create, 4096}, {Op::allocate, 100}, {Op::allocate, 200}, {Op::freeAtMap, 0}, {Op::freeAtMap, 0},
          {Op::freeInside, 1}, {Op::freeAtMap, 2}, {Op::freeInside, 2}, {Op::allocate, 64}}},
        {"a heap changed behind the session",
         {{Op::create, 8192}, {Op::allocate, 100}, {Op::allocate, 200}, {Op::allocate, 300}, {Op::outsideFree, 1},
          {Op::allocate, 40}, {Op::free, 2}, {Op::coalesce}}},
        {"undo redo and jumps",
         {{Op::create, 16384}, {Op::named, 100, 1}, {Op::named, 2000, 2}, {Op::allocate, 50}, {Op::deallocate, 0, 1},
          {Op::reallocate, 900, 2}, {Op::coalesce}, {Op::undo}, {Op::undo}, {Op::redo}, {Op::jump, 1}, {Op::allocate, 700},
          {Op::free, 0}, {Op::jump, 0}, {Op::jump, 4}, {Op::free, 1}, {Op::undo}, {Op::redo}}},
    };
    return sequences;
}

using FiguresCase = std::tuple<std::size_t, PlacementPolicy, CoalescingMode, bool>;

// GoogleTest requires unique names within a suite, so all four parameters go into the name.
std::string CaseName(const ::testing::TestParamInfo<FiguresCase> &info)
{
    const auto &[sequence, policy, mode, history] = info.param;
    return hwtest::Identifier(std::string(Sequences()[sequence].name) + " " + std::string(PlacementPolicyName(policy)) + " "
                              + std::string(CoalescingModeName(mode)) + (history ? " with history" : " without history"));
}

// GoogleTest makes a new fixture for each combination, so no heap, history or setting carries over
// from one case to the next.
class IncrementalFigures : public ::testing::TestWithParam<FiguresCase> {
protected:
    // Plays one step on the session. A step that needs a block does nothing when its index gives
    // no record, and the comparison after it still runs.
    void Play(const Step &step)
    {
        // Looked up for every operation, though only the four kinds of free use it. For the others
        // the value is a size, a quantity or a step, and the record is ignored.
        const BlockInfo *record = session.AllocationRecord(static_cast<int>(step.value));
        switch (step.op) {
        case Op::create: session.DoCreateHeap(step.value); break;
        case Op::allocate: session.DoAllocate(step.value); break;
        case Op::allocateSmall: session.DoAllocate1K(step.value); break;
        case Op::free:
            if (record)
                session.DoFreeBlock(*record);
            break;
        case Op::coalesce: session.DoCoalesceHeap(); break;
        case Op::destroy: session.DoDestroyHeap(); break;
        case Op::named: session.DoAllocateNamed(1, step.value, step.name); break;
        // The name comes before the size here, the reverse of the step's fields: {Op::reallocate,
        // 50, 3} resizes name 3 to 50 bytes.
        case Op::reallocate: session.DoReallocateNamed(1, step.name, step.value); break;
        case Op::deallocate: session.DoDeallocateNamed(1, step.name); break;
        case Op::freeAtMap:
            if (record)
                session.FreeFromMap(record->data);
            break;
        case Op::freeInside:
            // A byte inside the block's data: no block's address.
            if (record)
                session.FreeFromMap(static_cast<const char *>(record->data) + 2);
            break;
        case Op::outsideFree:
            // Bypasses the session, which therefore gets no change to apply to its figures.
            if (record)
                FreeMyHeapBlock(session.Heap(), record->data);
            // Without the history nothing compares the chain before an operation: the session
            // hears of the change by being told.
            if (!std::get<3>(GetParam()))
                session.Reread();
            break;
        case Op::undo: session.Undo(); break;
        case Op::redo: session.Redo(); break;
        case Op::jump: session.GoToStep(step.value); break;
        }
    }

    // Must stay before the session, which is constructed with it and destroyed before it.
    CollectedLog log;
    HeapSession session{log};
};

TEST_P(IncrementalFigures, MatchAFreshWalkAndCount)
{
    const auto &[sequence, policy, mode, history] = GetParam();
    // History, policy and coalescing are set before the first step, so the whole sequence runs
    // under one combination.
    session.SetKeepsHistory(history);
    session.DoChoosePolicy(policy);
    session.DoChooseCoalescing(mode);
    const std::vector<Step> &steps = Sequences()[sequence].steps;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // Names the step in any failure reported from the helper, which cannot know it.
        SCOPED_TRACE("step " + std::to_string(i));
        // Read from the heap and not from the session, so after an outside free it already holds
        // the freed block, and the next operation's change is measured from there.
        const HeapChain before = ReadMyHeapChain(session.Heap());
        const std::uint64_t revision = session.History().Revision();
        Play(steps[i]);
        // With the history kept, the next operation finds the heap changed behind its back.
        if (steps[i].op == Op::outsideFree && history)
            continue;
        ExpectAsAFreshWalk(session);
        // A fatal failure inside the helper returns only from the helper. Without this check the
        // loop would go on from a state known to be wrong.
        if (HasFatalFailure())
            return;
        // The runs the history keeps and the window marks are those of a full comparison.
        const bool moved = steps[i].op == Op::undo || steps[i].op == Op::redo || steps[i].op == Op::jump;
        // An unchanged revision means the operation made no step, and the undo step would belong
        // to an earlier one. CanUndo is asked before the undo step is read.
        if (history && !moved && steps[i].op != Op::outsideFree && session.History().Revision() != revision && session.CanUndo()) {
            EXPECT_TRUE(SameChange(session.History().UndoStep().change, DiffChains(before, ReadMyHeapChain(session.Heap()))));
        }
    }
}

// Crosses every sequence with every policy and coalescing mode, with and without the history. The
// range stops before its end, so nine sequences give indices 0 to 8, and a new sequence joins in
// without a change here.
INSTANTIATE_TEST_SUITE_P(Sequences, IncrementalFigures,
                         ::testing::Combine(::testing::Range<std::size_t>(0, Sequences().size()), ::testing::ValuesIn(kPlacementPolicies),
                                            ::testing::ValuesIn(kCoalescingModes), ::testing::Bool()),
                         CaseName);

} // namespace
