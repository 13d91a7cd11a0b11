// The heap a trace is played on: its peak of live bytes, and the size chosen from it or given.
#include "trace/TraceHeapSize.h"

#include <gtest/gtest.h>

namespace {

trace::Trace Parsed(const char *text)
{
    const trace::TraceReading reading = trace::ParseTrace(QByteArrayView(text));
    EXPECT_TRUE(reading.Accepted()) << reading.errors.join(u'\n').toStdString();
    return reading.trace;
}

TEST(TraceHeapSize, ThePeakCountsHeadersAndBothBlocksOfAReallocation)
{
    // 112, then 174; the reallocation holds 174 + 312 = 486 for a moment, then 374; then 312.
    EXPECT_EQ(trace::PeakLiveBytes(Parsed("2\n4\na 0 100\na 1 50\nr 0 300\nf 1\n")), 486u);
    // Freed blocks no longer count: two 1000-byte blocks one after the other peak at one.
    EXPECT_EQ(trace::PeakLiveBytes(Parsed("2\n4\na 0 1000\nf 0\na 1 1000\nf 1\n")), 1012u);
}

struct SizeCase {
    const char *trace;
    std::uint32_t size;
};

class ChosenSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ChosenSizes, AreThePowerOfTwoAtLeastTwiceThePeak)
{
    const trace::HeapSizeChoice choice = trace::ChooseHeapSize(Parsed(GetParam().trace), std::nullopt);
    EXPECT_EQ(choice.size, GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChosenSizes,
    ::testing::Values(SizeCase{"0\n0\n", 65536},                   // nothing live: the smallest
                      SizeCase{"1\n1\na 0 32756\n", 65536},        // twice the peak is exactly 65536
                      SizeCase{"1\n1\na 0 32757\n", 131072},       // one byte more
                      SizeCase{"1\n1\na 0 100000\n", 262144},      // 2 * 100012 = 200024
                      SizeCase{"1\n1\na 0 1073741812\n", 2147483648u})); // the largest a heap can be

TEST(TraceHeapSize, SaysWhySizeWasChosen)
{
    const trace::HeapSizeChoice choice = trace::ChooseHeapSize(Parsed("2\n4\na 0 100\na 1 50\nr 0 300\nf 1\n"), std::nullopt);
    EXPECT_EQ(choice.size, 65536u);
    EXPECT_EQ(choice.reason, QStringLiteral("Heap of 65536 bytes: the smallest power of two that is at least twice the "
                                            "trace's peak of 486 bytes (requests and a 12-byte header per block) and at least 65536"));
}

TEST(TraceHeapSize, TakesTheSizeGivenAndWarnsWhenItIsTooSmall)
{
    const trace::Trace trace = Parsed("2\n4\na 0 100\na 1 50\nr 0 300\nf 1\n");
    const trace::HeapSizeChoice given = trace::ChooseHeapSize(trace, 4096);
    EXPECT_EQ(given.size, 4096u);
    EXPECT_EQ(given.reason, QStringLiteral("Heap of 4096 bytes, as given"));
    const trace::HeapSizeChoice small = trace::ChooseHeapSize(trace, 500);
    EXPECT_EQ(small.size, 500u);
    EXPECT_EQ(small.reason, QStringLiteral("Heap of 500 bytes, as given: less than the 514 bytes the trace needs at its "
                                           "peak, so some allocations will fail"));
    // The region's header counts too: 486 + 28 is the least that holds the peak.
    EXPECT_EQ(trace::ChooseHeapSize(trace, 514).reason, QStringLiteral("Heap of 514 bytes, as given"));
}

TEST(TraceHeapSize, ChoosesNothingWhenNoHeapIsLargeEnough)
{
    const trace::HeapSizeChoice choice = trace::ChooseHeapSize(Parsed("2\n2\na 0 4294967295\na 1 4294967295\n"), std::nullopt);
    EXPECT_EQ(choice.size, 0u);
    EXPECT_EQ(choice.reason, QStringLiteral("No heap chosen: twice the trace's peak of 8589934614 bytes is more than the "
                                            "largest power of two a heap can be (2147483648); give a heap size"));
    EXPECT_EQ(trace::ChooseHeapSize(Parsed("1\n1\na 0 1073741813\n"), std::nullopt).size, 0u);
}

} // namespace
