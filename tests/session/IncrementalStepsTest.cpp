// The session works out what each operation changed from the runs it knows, keeps its block list
// when nothing changed, and moves through the history without reading whole chains; every such
// result must equal what a fresh walk of the heap and a full comparison of its chains give.
#include "FreshWalk.h"
#include "SessionTestSupport.h"

#include "heap/MyHeapChain.h"
#include "tests/support/CaseName.h"

#include <string>
#include <vector>

namespace {

// All of these go through the session; changes made behind its back have their own tests below.
enum class Op { create, allocate, allocateSmall, free, coalesce, destroy, undo, redo, jump };

struct Step {
    Op op;
    // Ignored by coalesce, destroy, undo and redo. For a jump it is the history position to reach,
    // where 0 is the state before the first step.
    std::uint32_t value = 0; // size, quantity, block index or timeline step
};

struct IncrementalCase {
    const char *name;
    std::vector<Step> steps;
};

void PrintTo(const IncrementalCase &c, std::ostream *out) { *out << c.name; }

class IncrementalSteps : public ::testing::TestWithParam<IncrementalCase> {
protected:
    // Declared first so that it outlives the session that writes to it.
    CollectedLog log;
    HeapSession session{log};
};

// Keeps its own record of the chain at each history position, next to the session's. Operations
// extend the record, and moves are checked against it.
TEST_P(IncrementalSteps, MatchAFullRecompute)
{
    // The chain at each position of the history, read whole from the heap.
    std::vector<HeapChain> chains{ReadMyHeapChain(session.Heap())};
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step &step = GetParam().steps[i];
        const std::string where = "step " + std::to_string(i);
        // Everything from here to the switch is captured before the operation, since afterwards
        // only the new state can be read.
        const HeapChain before = ReadMyHeapChain(session.Heap());
        const BlockList blocksBefore = session.Blocks();
        const std::size_t stepsBefore = session.History().StepCount();
        const std::uint64_t revision = session.History().Revision();
        // Counts the errors so far; a move must add none, as an error there would mean that the
        // history was given up.
        const qsizetype errors = log.texts.filter(QStringLiteral("E:")).size();
        switch (step.op) {
        case Op::create: session.DoCreateHeap(step.value); break;
        case Op::allocate: session.DoAllocate(step.value); break;
        case Op::allocateSmall: session.DoAllocate1K(step.value); break;
        // The record is used without a null check, so a row must name a block that exists at that
        // point.
        case Op::free: session.DoFreeBlock(*session.AllocationRecord(static_cast<int>(step.value))); break;
        case Op::coalesce: session.DoCoalesceHeap(); break;
        case Op::destroy: session.DoDestroyHeap(); break;
        case Op::undo: session.Undo(); break;
        case Op::redo: session.Redo(); break;
        case Op::jump: session.GoToStep(step.value); break;
        }
        {
            SCOPED_TRACE(where);
            ExpectAsAFreshWalk(session);
        }
        const HeapChain after = ReadMyHeapChain(session.Heap());
        // Covers failed requests and merges that found nothing. Without a heap there is no list to
        // keep, so that case is left out.
        if (after == before && session.Heap()) {
            EXPECT_EQ(session.Blocks(), blocksBefore) << where << ": a heap left as it was keeps its list";
        }
        const bool moved = step.op == Op::undo || step.op == Op::redo || step.op == Op::jump;
        if (moved) {
            // Stops the test before the position is used as an index into the record.
            ASSERT_LT(session.History().Position(), chains.size()) << where;
            EXPECT_EQ(after, chains[session.History().Position()]) << where << ": the chain of that step";
            EXPECT_EQ(log.texts.filter(QStringLiteral("E:")).size(), errors) << where << ": the history is kept";
            continue;
        }
        // The record must not grow here either, or its indices would no longer match the history
        // positions.
        if (session.History().Revision() == revision)
            continue; // a failure that changed nothing made no step
        // A new step is the last one: whatever could be redone before it is gone.
        ASSERT_EQ(session.History().Position(), session.History().StepCount()) << where;
        // The count grows by one at most and may shrink. With four steps made, a jump to 1 and a
        // new allocation leave two.
        ASSERT_LE(session.History().StepCount(), stepsBefore + 1) << where;
        // The position already counts the new step, so this keeps the chains before it and drops
        // those of the discarded steps. In the same example the position is 2: entries 0 and 1
        // stay and the new chain becomes entry 2.
        chains.resize(session.History().Position());
        chains.push_back(after);
        const ChainChange &change = session.History().UndoStep().change;
        EXPECT_TRUE(SameChange(change, DiffChains(before, after))) << where << ": the runs of a full comparison";
        // The runs must be enough to rebuild either chain from the other. An empty result, for a
        // change that does not fit the chain, also fails the comparison.
        EXPECT_EQ(ApplyChange(change, after, ChangeDirection::undo), std::optional<HeapChain>(before)) << where;
        EXPECT_EQ(ApplyChange(change, before, ChangeDirection::redo), std::optional<HeapChain>(after)) << where;
    }
}

// The rows lead the history past its edges as well: back to where no heap exists, across a
// destroy, and forward again after new steps have replaced old ones.
INSTANTIATE_TEST_SUITE_P(
    Operations, IncrementalSteps,
    ::testing::Values(
        IncrementalCase{"allocate free coalesce", {{Op::create, 8192}, {Op::allocate, 100}, {Op::allocate, 200}, {Op::allocate, 300},
                                                   {Op::free, 1}, {Op::free, 0}, {Op::coalesce}, {Op::coalesce}}},
        IncrementalCase{"coalesce of a full heap merges nothing", {{Op::create, 4096}, {Op::allocateSmall, 1}, {Op::coalesce}, {Op::coalesce}}},
        IncrementalCase{"a failed allocation", {{Op::create, 1024}, {Op::allocate, 4000}, {Op::allocate, 100}, {Op::allocate, 4000}}},
        IncrementalCase{"undo and redo", {{Op::create, 8192}, {Op::allocate, 100}, {Op::allocate, 200}, {Op::free, 0}, {Op::coalesce},
                                          {Op::undo}, {Op::undo}, {Op::redo}, {Op::undo}, {Op::undo}, {Op::redo}, {Op::redo}, {Op::redo}}},
        IncrementalCase{"undo past the heap", {{Op::create, 4096}, {Op::allocate, 64}, {Op::destroy}, {Op::undo}, {Op::undo}, {Op::undo},
                                               {Op::redo}, {Op::redo}, {Op::redo}}},
        IncrementalCase{"jumps across the timeline", {{Op::create, 16384}, {Op::allocate, 100}, {Op::allocate, 2000}, {Op::allocate, 50},
                                                      {Op::free, 1}, {Op::allocate, 900}, {Op::free, 0}, {Op::coalesce}, {Op::allocateSmall, 3},
                                                      {Op::jump, 0}, {Op::jump, 9}, {Op::jump, 4}, {Op::jump, 6}, {Op::jump, 1}}},
        IncrementalCase{"a step after a jump back drops the steps ahead", {{Op::create, 8192}, {Op::allocate, 100}, {Op::allocate, 200},
                                                                          {Op::allocate, 300}, {Op::jump, 1}, {Op::allocate, 700},
                                                                          {Op::free, 1}, {Op::jump, 0}, {Op::jump, 3}}},
        IncrementalCase{"destroy and create again", {{Op::create, 4096}, {Op::allocate, 10}, {Op::destroy}, {Op::create, 8192},
                                                     {Op::allocate, 20}, {Op::jump, 0}, {Op::jump, 5}, {Op::jump, 2}}}),
    hwtest::CaseName());

// A heap changed behind the session's back: the next operation takes it as it is, so its own
// undo goes back to that heap, and no earlier step may be applied to it.
TEST(IncrementalGuard, AChainChangedBehindTheSessionStopsTheStepsBeforeIt)
{
    CollectedLog log;
    HeapSession session(log);
    session.DoCreateHeap(8192);
    session.DoAllocate(100);
    session.DoAllocate(200);
    // Frees the 100-byte block directly in the heap, so the chain no longer matches what the step
    // of the second allocation left.
    FreeMyHeapBlock(session.Heap(), session.AllocationRecord(0)->data);
    const HeapChain changed = ReadMyHeapChain(session.Heap());
    session.DoAllocate(300);
    // This step started from the changed chain, so it can be undone, and the freed block must stay
    // free.
    session.Undo();
    EXPECT_EQ(ReadMyHeapChain(session.Heap()), changed) << "the undo goes back to the heap the operation found";
    const qsizetype errors = log.texts.filter(QStringLiteral("E:")).size();
    // The step before it ends in a chain where that block is still allocated. Applying it would
    // overwrite the outside change, so the undo is refused with one error and the earlier steps
    // are given up.
    session.Undo();
    EXPECT_EQ(ReadMyHeapChain(session.Heap()), changed) << "no step before it is applied";
    EXPECT_EQ(log.texts.filter(QStringLiteral("E:")).size(), errors + 1);
    EXPECT_FALSE(session.CanUndo());
}

TEST(IncrementalGuard, AJumpAcrossAChainChangedBehindTheSessionMovesNothing)
{
    CollectedLog log;
    HeapSession session(log);
    session.DoCreateHeap(8192);
    session.DoAllocate(100);
    session.DoAllocate(200);
    // The outside free falls between the third and the fourth step, in the middle of the way the
    // jump has to go.
    FreeMyHeapBlock(session.Heap(), session.AllocationRecord(1)->data);
    session.DoAllocate(300);
    const HeapChain now = ReadMyHeapChain(session.Heap());
    // Position 1 is the heap just after its create. The last allocation alone could be undone, as
    // the test above shows, but the jump must not stop halfway: the chain stays as it was, with
    // the 300-byte allocation in place.
    session.GoToStep(1);
    EXPECT_EQ(ReadMyHeapChain(session.Heap()), now);
    EXPECT_FALSE(session.CanUndo());
}

} // namespace
