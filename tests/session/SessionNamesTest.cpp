// Named blocks played by the session: a trace saved as a script plays in the session to the
// chain the trace makes, and undo and redo put the names back with the heap.
#include "SessionTestSupport.h"

#include "../trace/NamedBlockPlayer.h"
#include "../trace/RandomTrace.h"

#include "heap/MyHeapChain.h"
#include "resources/Text.h"
#include "trace/TraceHeapSize.h"
#include "trace/TraceScript.h"

namespace {

class SessionNames : public ::testing::Test {
protected:
    void Play(const QStringList &lines)
    {
        session.ReplaceScript(lines);
        session.Player().SetPauseMilliseconds(0);
        QEventLoop loop;
        QObject::connect(&session.Player(), &ScriptPlayer::finished, &loop, &QEventLoop::quit);
        session.Player().Play();
        if (session.IsPlaying())
            loop.exec();
    }
    HeapChain Chain() const { return ReadMyHeapChain(session.Heap()); }
    qsizetype Count(const QString &part) const { return log.texts.filter(part).size(); }

    CollectedLog log;
    HeapSession session{log};
};

trace::Trace Parsed(const QByteArray &text)
{
    const trace::TraceReading reading = trace::ParseTrace(text);
    EXPECT_TRUE(reading.Accepted()) << reading.errors.join(u'\n').toStdString();
    return reading.trace;
}

QStringList Deallocations(std::uint32_t names)
{
    QStringList lines;
    for (std::uint32_t name = 0; name < names; ++name)
        lines << script::DeallocLine(name);
    return lines;
}

TEST_F(SessionNames, ASavedTracePlaysToTheChainOfTheTrace)
{
    for (const unsigned seed : {1u, 2u, 3u, 5u}) {
        const trace::Trace trace = Parsed(RandomTrace(seed, seed == 5 ? 20000 : 3000));
        for (const std::uint32_t heapSize : {16384u, trace::ChooseHeapSize(trace, std::nullopt).size}) {
            log.texts.clear();
            NamedBlockPlayer expected;
            expected.PlayTrace(trace, heapSize);
            Play(trace::TraceToScript(trace, heapSize, QStringLiteral("saved")));
            EXPECT_EQ(Chain(), expected.Chain()) << "seed " << seed << ", heap " << heapSize;
            EXPECT_EQ(Count(QStringLiteral("E:Failed to allocate")), expected.failures);
            EXPECT_EQ(Count(QStringLiteral("No block is named")), expected.warnings.size());
        }
    }
}

// Every name must still find its block after the whole play is undone and redone: freeing
// every name afterwards leaves the heap a fresh play of the same lines leaves.
TEST_F(SessionNames, UndoAndRedoPutTheNamesBackWithTheHeap)
{
    const trace::Trace trace = Parsed(RandomTrace(7, 2000));
    const QStringList lines = trace::TraceToScript(trace, 16384, QString());
    Play(lines);
    const HeapChain played = Chain();
    const std::size_t names = session.Names().Count();
    ASSERT_GT(names, 10u);
    while (session.CanUndo())
        session.Undo();
    EXPECT_EQ(session.Names().Count(), 0u);
    while (session.CanRedo())
        session.Redo();
    EXPECT_EQ(Chain(), played);
    EXPECT_EQ(session.Names().Count(), names);

    const QStringList tail = Deallocations(trace.header.ids);
    Play(tail);
    NamedBlockPlayer expected;
    expected.PlayScript(lines + tail);
    EXPECT_EQ(Chain(), expected.Chain());
    EXPECT_TRUE(session.Names().Empty());
}

TEST_F(SessionNames, ANameFollowsItsBlockThroughEveryWayOfFreeingIt)
{
    Play({QStringLiteral("create 4096"), QStringLiteral("alloc 100 as #1"), QStringLiteral("alloc 200 as #1")});
    EXPECT_EQ(log.texts.filter(QStringLiteral("#1 now names the new block")).size(), 1);
    // Undoing the second allocation gives the name back to the first block.
    session.Undo();
    ASSERT_NE(session.NamedBlock(1), nullptr);
    EXPECT_EQ(session.IndexOfAddress(session.NamedBlock(1)), 0);

    // Freed by position, the block takes its name with it; an undo of the free brings both back.
    session.Select(0);
    session.FreeSelected();
    EXPECT_EQ(session.NamedBlock(1), nullptr);
    Play({QStringLiteral("dealloc #1")});
    EXPECT_EQ(log.texts.last(), QStringLiteral("E:[0] No block is named #1; nothing changed"));
    session.Undo();
    EXPECT_EQ(session.IndexOfAddress(session.NamedBlock(1)), 0);

    // A destroy ends every name, and its undo makes the region again with the names in place.
    session.DestroyHeap();
    EXPECT_TRUE(session.Names().Empty());
    session.Undo();
    Play({QStringLiteral("realloc #1 300"), QStringLiteral("dealloc #1")});
    EXPECT_EQ(BlocksOf(session).front(), (Block{100, 0}));
    EXPECT_TRUE(session.Names().Empty());
    EXPECT_EQ(log.texts.filter(QStringLiteral("No block is named")).size(), 1);
}

TEST_F(SessionNames, AFailedAllocationTakesTheNameFromItsBlockAsOneStep)
{
    Play({QStringLiteral("create 1024"), QStringLiteral("alloc 100 as #4"), QStringLiteral("alloc 5000 as #4")});
    EXPECT_EQ(session.NamedBlock(4), nullptr);
    EXPECT_EQ(BlocksOf(session).front(), (Block{100, 100})); // the block stays, with no name
    session.Undo();
    EXPECT_NE(session.NamedBlock(4), nullptr);
    // A failed allocation for a name without a block changes nothing and makes no step.
    const std::size_t steps = session.History().StepCount();
    Play({QStringLiteral("alloc 5000 as #9"), QStringLiteral("realloc #4 5000")});
    EXPECT_EQ(session.History().StepCount(), steps);
    EXPECT_NE(session.NamedBlock(4), nullptr);
}

// Deferred coalescing merges the heap before a named request fails: the blocks shown are the
// merged ones, and the failed request is a step that undo takes back, as an unnamed one is.
TEST_F(SessionNames, AFailedNamedRequestShowsTheBlocksDeferredCoalescingMerged)
{
    const std::vector<Block> freed{{60, 0}, {60, 0}, {16, 0}};
    const std::vector<Block> merged{{160, 0}};
    const std::vector<Block> named{{60, 60}, {88, 0}};
    for (const QString &failing : {QStringLiteral("alloc 1000 as #3"), QStringLiteral("realloc #4 1000")}) {
        SCOPED_TRACE(failing.toStdString());
        const bool realloc = failing.startsWith(QStringLiteral("realloc"));
        Play({QStringLiteral("coalescing deferred"), QStringLiteral("create 200"), QStringLiteral("alloc 60 as #1"),
              QStringLiteral("alloc 60 as #2"), script::DeallocLine(1), script::DeallocLine(2)});
        if (realloc)
            Play({QStringLiteral("alloc 60 as #4"), QStringLiteral("alloc 60 as #5"), script::DeallocLine(5)});
        const std::vector<Block> before = BlocksOf(session);
        ASSERT_EQ(before, realloc ? (std::vector<Block>{{60, 60}, {60, 0}, {16, 0}}) : freed);
        Play({failing});
        EXPECT_EQ(BlocksOf(session), realloc ? named : merged) << "the blocks shown are the heap's";
        session.Undo();
        EXPECT_EQ(BlocksOf(session), before);
        EXPECT_EQ(Count(resources::LoadText(resources::StringId::HistoryLost)), 0);
    }
}

// A named request that finds no block counts among the failed requests as a plain one does,
// and under deferred coalescing the heap it merged before failing is what the blocks show.
TEST_F(SessionNames, AFailedNamedRequestCountsAndShowsTheMergedHeap)
{
    session.DoChooseCoalescing(CoalescingMode::deferred);
    Play({QStringLiteral("create 200"), QStringLiteral("alloc 60 as #0"), QStringLiteral("alloc 60 as #1"),
          QStringLiteral("dealloc #0"), QStringLiteral("dealloc #1")});
    ASSERT_EQ(BlocksOf(session), (std::vector<Block>{{60, 0}, {60, 0}, {16, 0}}));
    Play({QStringLiteral("alloc 500 as #2")});
    EXPECT_EQ(session.FailedRequests(), 1);
    EXPECT_EQ(BlocksOf(session), (std::vector<Block>{{160, 0}})) << "merged by the failed search";
    Play({QStringLiteral("alloc 40 as #3"), QStringLiteral("realloc #3 500")});
    EXPECT_EQ(session.FailedRequests(), 2);
}

} // namespace
