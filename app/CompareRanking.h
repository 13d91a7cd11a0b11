// How the four policies of Compare Policies stand against each other: each heap's figures, as
// the window shows them, and their ranks for each figure, 1 being best.
#pragma once

#include "heap/HeapFigures.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

enum class CompareFigure { largestFree, freeBlocks, fragmentation, utilisation, failedRequests };
inline constexpr CompareFigure kCompareFigures[] = {CompareFigure::largestFree, CompareFigure::freeBlocks,
                                                    CompareFigure::fragmentation, CompareFigure::utilisation,
                                                    CompareFigure::failedRequests};

// One heap at one line of the script.
struct PolicyStanding {
    HeapFigures figures;
    std::int64_t failedRequests = 0;
};

// More largest free block and utilisation is better; fewer free blocks, less fragmentation
// and fewer failed requests are.
bool HigherIsBetter(CompareFigure figure);
// The figure's number as the window shows it: bytes and counts whole, percentages to one
// decimal, without their unit.
QString FigureValueText(const PolicyStanding &standing, CompareFigure figure);
// The ranks of the standings for the figure, 1 for the best; equal figures (as shown) share a
// rank and the next rank counts them all (1, 1, 3).
std::vector<int> Ranks(std::span<const PolicyStanding> standings, CompareFigure figure);
