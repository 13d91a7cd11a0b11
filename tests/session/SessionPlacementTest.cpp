// The session's placement: the choice for the creates that follow and the heap's own policy,
// mode and roving address, through the operations, the small allocations, undo and redo, the
// user's choices that record their lines, and the player's policy and coalescing lines.
#include "SessionTestSupport.h"

#include "heap/MyHeapChain.h"
#include "resources/Text.h"
#include "script/ScriptLanguage.h"
#include "tests/support/CaseName.h"

#include <QTimer>

using resources::FormatResource;
using resources::StringId;

namespace {

// Blocks of 32, 8, 96, 8, 64 and 8 bytes on a 1000-byte heap, then the 32, the 96 and the 64
// freed: the free blocks are 32, 96, 64 and the 672 left at the end, in chain order.
void FreeThirtyTwoNinetySixSixtyFour(HeapSession &s)
{
    s.DoCreateHeap(1000);
    for (const std::uint32_t size : {32u, 8u, 96u, 8u, 64u, 8u})
        s.DoAllocate(size);
    for (const int index : {0, 2, 4})
        s.DoFreeBlock(*s.AllocationRecord(index));
}

// The index of the block that holds `requested` bytes, -1 for none.
int IndexOfRequest(const HeapSession &s, std::uint32_t requested)
{
    for (int i = 0; i < s.AllocationCount(); ++i)
        if (s.AllocationRecord(i)->requested == requested)
            return i;
    return -1;
}

struct PolicyCase {
    const char *name;
    PlacementPolicy policy;
    int taken; // where the request of 24 goes
};
void PrintTo(const PolicyCase &c, std::ostream *out) { *out << c.name; }

class SessionPolicy : public ::testing::TestWithParam<PolicyCase> {
protected:
    CollectedLog log;
    HeapSession session{log};
};

// First and best fit take the 32; worst fit and next fit (its roving address past the last
// block taken) the 672 at the end.
TEST_P(SessionPolicy, TheChosenPolicyPlacesTheHeapsAllocations)
{
    session.DoChoosePolicy(GetParam().policy);
    FreeThirtyTwoNinetySixSixtyFour(session);
    EXPECT_EQ(session.HeapPlacement().policy, GetParam().policy);
    session.DoAllocate(24);
    EXPECT_EQ(IndexOfRequest(session, 24), GetParam().taken);
}

// Each of a small allocation's runs goes through the heap's policy: the chain is the one the
// engine leaves for the same calls.
TEST_P(SessionPolicy, EachSmallAllocationUsesThePolicy)
{
    session.DoChoosePolicy(GetParam().policy);
    FreeThirtyTwoNinetySixSixtyFour(session);
    HeapChain expected;
    {
        Placement placement{GetParam().policy, CoalescingMode::manual};
        MyHeap *heap = CreateMyHeap(1000, placement);
        ASSERT_TRUE(WriteMyHeapChain(heap, ReadMyHeapChain(session.Heap())));
        placement.roving = session.HeapPlacement().roving;
        for (int i = 0; i < 1024 && AllocateMyHeap(heap, placement, 1); ++i) {
        }
        expected = ReadMyHeapChain(heap);
        FreeMyHeap(heap);
    }
    session.DoAllocate1K(1);
    EXPECT_EQ(ReadMyHeapChain(session.Heap()), expected);
}

INSTANTIATE_TEST_SUITE_P(Policies, SessionPolicy,
                         ::testing::Values(PolicyCase{"First", PlacementPolicy::first, 0},
                                           PolicyCase{"Next", PlacementPolicy::next, 6},
                                           PolicyCase{"Best", PlacementPolicy::best, 0},
                                           PolicyCase{"Worst", PlacementPolicy::worst, 6}),
                         hwtest::CaseName());

class SessionPlacement : public ::testing::Test {
protected:
    CollectedLog log;
    HeapSession session{log};
};

TEST_F(SessionPlacement, TheChoiceWaitsForTheNextCreate)
{
    session.DoCreateHeap(4096);
    session.DoChoosePolicy(PlacementPolicy::worst);
    session.DoChooseCoalescing(CoalescingMode::immediate);
    EXPECT_EQ(session.HeapPlacement().policy, PlacementPolicy::first) << "the heap keeps its own";
    EXPECT_EQ(session.HeapPlacement().coalescing, CoalescingMode::manual);
    session.DoDestroyHeap();
    EXPECT_EQ(session.HeapPlacement().policy, PlacementPolicy::first) << "no heap, no policy of its own";
    session.DoCreateHeap(4096);
    EXPECT_EQ(session.HeapPlacement().policy, PlacementPolicy::worst);
    EXPECT_EQ(session.HeapPlacement().coalescing, CoalescingMode::immediate);
}

// A 100 byte block at 28 + 12, a second after it, the first freed: next fit's roving address is
// past the second, so a request of 50 goes to the end rather than to the freed block; taken
// back, the roving address is back there too and the same request goes to the same place.
TEST_F(SessionPlacement, UndoAndRedoTakeTheRovingAddressWithTheChain)
{
    session.DoChoosePolicy(PlacementPolicy::next);
    session.DoCreateHeap(1000);
    session.DoAllocate(100);
    session.DoAllocate(100);
    session.DoFreeBlock(*session.AllocationRecord(0));
    const std::uint32_t beforeRequest = session.HeapPlacement().roving;
    EXPECT_EQ(beforeRequest, 28u + 2 * (12 + 100));
    session.DoAllocate(50);
    const std::uint32_t afterRequest = session.HeapPlacement().roving;
    EXPECT_EQ(IndexOfRequest(session, 50), 2);
    session.Undo();
    EXPECT_EQ(session.HeapPlacement().roving, beforeRequest);
    session.Redo();
    EXPECT_EQ(session.HeapPlacement().roving, afterRequest);
    session.Undo();
    session.DoAllocate(50);
    EXPECT_EQ(IndexOfRequest(session, 50), 2) << "the request after an undo goes where it went before";
}

TEST_F(SessionPlacement, UndoingADestroyBringsBackThePolicyAndItsRovingAddress)
{
    session.DoChoosePolicy(PlacementPolicy::next);
    session.DoChooseCoalescing(CoalescingMode::deferred);
    session.DoCreateHeap(1000);
    session.DoAllocate(100);
    session.DoDestroyHeap();
    session.DoChoosePolicy(PlacementPolicy::best);
    session.Undo();
    ASSERT_TRUE(session.HasHeap());
    EXPECT_EQ(session.HeapPlacement().policy, PlacementPolicy::next);
    EXPECT_EQ(session.HeapPlacement().coalescing, CoalescingMode::deferred);
    EXPECT_EQ(session.HeapPlacement().roving, 28u + 12 + 100);
    EXPECT_EQ(session.ChosenPlacement().policy, PlacementPolicy::best) << "the choice is not part of the history";
}

// Deferred coalescing merges the freed blocks when no block holds a request; the log tells
// of the allocation alone, and even a request that fails after the merge leaves the merged
// blocks shown, a step that undo takes back.
TEST_F(SessionPlacement, DeferredCoalescingMergesWhenASearchFails)
{
    session.DoChooseCoalescing(CoalescingMode::deferred);
    session.DoCreateHeap(200);
    session.DoAllocate(60);
    session.DoAllocate(60);
    session.DoFreeBlock(*session.AllocationRecord(0));
    session.DoFreeBlock(*session.AllocationRecord(1));
    const std::vector<Block> freed{{60, 0}, {60, 0}, {16, 0}};
    EXPECT_EQ(BlocksOf(session), freed);
    log.texts.clear();
    session.DoAllocate(1000);
    EXPECT_EQ(BlocksOf(session), (std::vector<Block>{{160, 0}}));
    EXPECT_EQ(log.texts, QStringList{QStringLiteral("E:") + FormatResource(StringId::AllocationFailed, std::int64_t{1000})});
    EXPECT_EQ(session.FailedRequests(), 1);
    session.Undo();
    EXPECT_EQ(BlocksOf(session), freed);
    session.DoAllocate(100);
    EXPECT_EQ(BlocksOf(session), (std::vector<Block>{{100, 100}, {48, 0}}));
}

TEST_F(SessionPlacement, ImmediateCoalescingMergesAfterEveryFree)
{
    session.DoChooseCoalescing(CoalescingMode::immediate);
    session.DoCreateHeap(200);
    session.DoAllocate(60);
    session.DoAllocate(60);
    session.DoFreeBlock(*session.AllocationRecord(1));
    EXPECT_EQ(BlocksOf(session), (std::vector<Block>{{60, 60}, {88, 0}}));
    session.DoFreeBlock(*session.AllocationRecord(0));
    EXPECT_EQ(BlocksOf(session), (std::vector<Block>{{160, 0}}));
    EXPECT_EQ(log.texts.size(), 5) << "created, two allocations and two frees: the merge is the mode's";
    session.Undo();
    EXPECT_EQ(BlocksOf(session), (std::vector<Block>{{60, 60}, {88, 0}}));
}

// The user's choices record their lines while Record is ticked; a choice that changes
// nothing, or one made while a heap exists, neither records nor changes anything.
TEST_F(SessionPlacement, TheUsersChoicesRecordTheirLines)
{
    session.SetRecording(true);
    session.ChoosePolicy(PlacementPolicy::best);
    session.ChoosePolicy(PlacementPolicy::best);
    session.ChooseCoalescing(CoalescingMode::deferred);
    session.CreateHeap(4096);
    session.ChoosePolicy(PlacementPolicy::worst);
    session.ChooseCoalescing(CoalescingMode::immediate);
    EXPECT_EQ(session.ScriptBuffer(), (QStringList{"policy best", "coalescing deferred", "create 4096"}));
    EXPECT_EQ(session.ChosenPlacement().policy, PlacementPolicy::best);
    EXPECT_EQ(session.ChosenPlacement().coalescing, CoalescingMode::deferred);
    EXPECT_EQ(session.HeapPlacement().policy, PlacementPolicy::best);
}

// Played, the lines choose for the creates that follow; an unknown name is an error with its
// line's position that keeps the choice there was.
TEST_F(SessionPlacement, ThePlayerChoosesForTheCreatesThatFollow)
{
    session.ScriptBuffer() = QStringList{"POLICY Worst", "coalescing immediate", "create 1000", "policy nearest",
                                         "coalescing", "destroy", "create 1000"};
    QEventLoop loop;
    QObject::connect(&session.Player(), &ScriptPlayer::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(0, &loop, [this] { session.Player().Play(); });
    loop.exec();
    EXPECT_EQ(session.HeapPlacement().policy, PlacementPolicy::worst);
    EXPECT_EQ(session.HeapPlacement().coalescing, CoalescingMode::immediate);
    const QStringList errors = log.texts.filter(QRegularExpression(QStringLiteral("^E:")));
    EXPECT_EQ(errors, (QStringList{QStringLiteral("E:") + FormatResource(StringId::UnknownPlacementPolicy, 3, QStringLiteral("policy nearest")),
                                   QStringLiteral("E:") + FormatResource(StringId::UnknownCoalescingMode, 4, QStringLiteral("coalescing"))}));
}

} // namespace
