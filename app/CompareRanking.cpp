/*
 * Turns the standings of several heaps into display text and ranks. ShownValue gives both the
 * number they work from, so text and rank agree on what counts as equal, and HigherIsBetter sets
 * the direction of the comparison.
 */
#include "app/CompareRanking.h"

#include <cmath>

namespace {

// Percentages are ranked as they are shown, so that two figures that read the same share a rank.
double ShownValue(const PolicyStanding &standing, CompareFigure figure)
{
    switch (figure) {
    case CompareFigure::largestFree:
        return static_cast<double>(standing.figures.largestFree);
    case CompareFigure::freeBlocks:
        return static_cast<double>(standing.figures.freeBlocks);
    case CompareFigure::fragmentation:
        // Tenths of a percent as a whole number: 33.34 and 33.26 both become 333 and tie, just as
        // both read 33.3.
        return std::round(standing.figures.ExternalFragmentationPercent() * 10);
    case CompareFigure::utilisation:
        return std::round(standing.figures.UtilisationPercent() * 10);
    case CompareFigure::failedRequests:
        return static_cast<double>(standing.failedRequests);
    }
    return 0;
}

} // namespace

bool HigherIsBetter(CompareFigure figure)
{
    return figure == CompareFigure::largestFree || figure == CompareFigure::utilisation;
}

QString FigureValueText(const PolicyStanding &standing, CompareFigure figure)
{
    switch (figure) {
    case CompareFigure::fragmentation:
        return QString::number(standing.figures.ExternalFragmentationPercent(), 'f', 1);
    case CompareFigure::utilisation:
        return QString::number(standing.figures.UtilisationPercent(), 'f', 1);
    default:
        // Percentages must not get here, since ShownValue holds them times ten.
        return QString::number(static_cast<std::int64_t>(ShownValue(standing, figure)));
    }
}

std::vector<int> Ranks(std::span<const PolicyStanding> standings, CompareFigure figure)
{
    std::vector<int> ranks;
    for (const PolicyStanding &standing : standings) {
        const double value = ShownValue(standing, figure);
        int better = 0;
        for (const PolicyStanding &other : standings) {
            const double otherValue = ShownValue(other, figure);
            // Counts the strictly better standings, so equals don't push each other down: failed
            // requests of 2, 0, 2, 5 rank 2, 1, 2, 4.
            better += HigherIsBetter(figure) ? otherValue > value : otherValue < value;
        }
        ranks.push_back(better + 1);
    }
    return ranks;
}
