// The ranks of Compare Policies: 1 for the best, in the figure's own direction, equal figures
// (as the window shows them) sharing a rank.
#include "app/CompareRanking.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct RankCase {
    const char *name;
    CompareFigure figure;
    std::vector<std::int64_t> values; // the figure's value for each heap
    std::vector<int> ranks;
};
void PrintTo(const RankCase &c, std::ostream *out) { *out << c.name; }

// A heap whose figure has this value: largest free and free blocks as they are, fragmentation
// and utilisation in tenths of a percent of 1000 free or region bytes, failed requests as counted.
PolicyStanding Standing(CompareFigure figure, std::int64_t value)
{
    PolicyStanding standing;
    HeapFigures &f = standing.figures;
    switch (figure) {
    case CompareFigure::largestFree:
        f.largestFree = value;
        break;
    case CompareFigure::freeBlocks:
        f.freeBlocks = value;
        break;
    case CompareFigure::fragmentation:
        f.freeBytes = 1000;
        f.largestFree = 1000 - value;
        break;
    case CompareFigure::utilisation:
        f.regionSize = 1000;
        f.requestedBytes = value;
        break;
    case CompareFigure::failedRequests:
        standing.failedRequests = value;
        break;
    }
    return standing;
}

class Ranking : public ::testing::TestWithParam<RankCase> {};

TEST_P(Ranking, OneIsBestAndEqualsShareARank)
{
    std::vector<PolicyStanding> standings;
    for (const std::int64_t value : GetParam().values)
        standings.push_back(Standing(GetParam().figure, value));
    EXPECT_EQ(Ranks(standings, GetParam().figure), GetParam().ranks);
}

INSTANTIATE_TEST_SUITE_P(
    Figures, Ranking,
    ::testing::Values(RankCase{"LargestFreeHigherIsBetter", CompareFigure::largestFree, {80, 64, 96, 64}, {2, 3, 1, 3}},
                      RankCase{"FreeBlocksFewerIsBetter", CompareFigure::freeBlocks, {3, 4, 2, 3}, {2, 4, 1, 2}},
                      RankCase{"FragmentationLowerIsBetter", CompareFigure::fragmentation, {500, 0, 250, 999}, {3, 1, 2, 4}},
                      RankCase{"UtilisationHigherIsBetter", CompareFigure::utilisation, {100, 900, 100, 500}, {3, 1, 3, 2}},
                      RankCase{"FailedRequestsFewerIsBetter", CompareFigure::failedRequests, {0, 1, 0, 1}, {1, 3, 1, 3}},
                      RankCase{"AllEqualAllFirst", CompareFigure::freeBlocks, {5, 5, 5, 5}, {1, 1, 1, 1}}),
    hwtest::CaseName());

// Two percentages that read the same to one decimal share a rank, so that the table never ranks
// two figures apart that it shows alike.
TEST(Ranking, PercentagesRankAsShown)
{
    PolicyStanding a, b;
    a.figures.regionSize = b.figures.regionSize = 100000;
    a.figures.requestedBytes = 50001; // 50.001 %
    b.figures.requestedBytes = 50002; // 50.002 %
    const std::vector<PolicyStanding> standings{a, b};
    EXPECT_EQ(FigureValueText(a, CompareFigure::utilisation), FigureValueText(b, CompareFigure::utilisation));
    EXPECT_EQ(Ranks(standings, CompareFigure::utilisation), (std::vector<int>{1, 1}));
}

} // namespace
