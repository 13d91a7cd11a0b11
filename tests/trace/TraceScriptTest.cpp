// A trace saved as a script: its lines, and that they play to the same heap as the trace,
// with the rules for allocations that fail.
#include "NamedBlockPlayer.h"
#include "RandomTrace.h"

#include "trace/TraceHeapSize.h"
#include "trace/TraceScript.h"

#include <gtest/gtest.h>

namespace {

trace::Trace Parsed(const QByteArray &text)
{
    const trace::TraceReading reading = trace::ParseTrace(text);
    EXPECT_TRUE(reading.Accepted()) << reading.errors.join(u'\n').toStdString();
    return reading.trace;
}

TEST(TraceScript, WritesTheHeapAndOneNamedLinePerOperation)
{
    const trace::Trace trace = Parsed("4\n4\na 0 2040\na 3 8\nr 0 4096\nf 3\n");
    EXPECT_EQ(trace::TraceToScript(trace, 65536, QStringLiteral("from a trace")),
              (QStringList{QStringLiteral("# from a trace"), QStringLiteral("create 65536"), QStringLiteral("alloc 2040 as #0"),
                           QStringLiteral("alloc 8 as #3"), QStringLiteral("realloc #0 4096"), QStringLiteral("dealloc #3")}));
    EXPECT_EQ(trace::TraceToScript(trace, 4096, QString()).front(), QStringLiteral("create 4096"));
}

TEST(TraceScript, ASavedTracePlaysToTheSameChainAsTheTrace)
{
    for (const unsigned seed : {1u, 2u, 3u}) {
        const trace::Trace trace = Parsed(RandomTrace(seed, 3000));
        for (const std::uint32_t heapSize : {16384u, trace::ChooseHeapSize(trace, std::nullopt).size}) {
            NamedBlockPlayer fromTrace;
            fromTrace.PlayTrace(trace, heapSize);
            NamedBlockPlayer fromScript;
            fromScript.PlayScript(trace::TraceToScript(trace, heapSize, QStringLiteral("saved")));
            EXPECT_EQ(fromScript.Chain(), fromTrace.Chain()) << "seed " << seed << ", heap " << heapSize;
            EXPECT_EQ(fromScript.failures, fromTrace.failures);
            // The same warnings, for lines that have their own numbers in a script.
            EXPECT_EQ(fromScript.warnings.size(), fromTrace.warnings.size());
            // The small heap is meant to fail, the chosen one never.
            EXPECT_EQ(fromTrace.failures > 0, heapSize == 16384u) << "seed " << seed;
        }
    }
}

TEST(TraceScript, AFailedAllocationLeavesItsIdWithoutABlock)
{
    NamedBlockPlayer player;
    player.PlayScript(trace::TraceToScript(Parsed("2\n4\na 0 70000\na 1 100\nr 0 10\nf 0\n"), 65536, QString()));
    EXPECT_EQ(player.failures, 1);
    EXPECT_EQ(player.warnings, (QStringList{QStringLiteral("[3] No block is named #0; nothing changed"),
                                            QStringLiteral("[4] No block is named #0; nothing changed")}));
    EXPECT_EQ(player.Chain(), (HeapChain{{100, 100}, {65536 - 40 - 112, 0}}));
}

TEST(TraceScript, AReallocationGrowsIntoANewBlockOrLeavesTheOldOne)
{
    NamedBlockPlayer player;
    player.PlayScript(trace::TraceToScript(Parsed("2\n5\na 0 100\na 1 100\nr 0 200\nr 0 2000\nf 0\n"), 1024, QString()));
    // The growth takes a new block after the others and frees the first; the one that does not
    // fit leaves the block of 200 where it was, and the failure counts; the free then frees it.
    EXPECT_EQ(player.failures, 1);
    EXPECT_TRUE(player.warnings.isEmpty()) << player.warnings.join(u'\n').toStdString();
    EXPECT_EQ(player.Chain(), (HeapChain{{100, 0}, {100, 100}, {200, 0}, {548, 0}}));
}

TEST(TraceScript, NamedLinesKeepTheirPlaceAmongTheOthers)
{
    // A name follows its block: freed by position, it names nothing any more.
    NamedBlockPlayer player;
    player.PlayScript({QStringLiteral("create 1024"), QStringLiteral("alloc 100 as #5"), QStringLiteral("ALLOC 2040 as #6"),
                       QStringLiteral("alloc 40"), QStringLiteral("free 0"), QStringLiteral("dealloc #5"),
                       QStringLiteral("dealloc #6"), QStringLiteral("dealloc 5")});
    EXPECT_EQ(player.failures, 1);
    EXPECT_EQ(player.warnings, (QStringList{QStringLiteral("[5] No block is named #5; nothing changed"),
                                            QStringLiteral("[6] No block is named #6; nothing changed"),
                                            QStringLiteral("[7] dealloc command: Missing or invalid block name [dealloc 5]")}));
    EXPECT_EQ(player.Chain(), (HeapChain{{100, 0}, {40, 40}, {820, 0}}));
}

} // namespace
