// A realistic history for the timeline's tests and benchmarks: a 64K heap under first fit with
// deferred coalescing serving a program whose live set grows, churns and shrinks again, with
// mostly small requests and now and then a large one, measured after every step.
#pragma once

#include "heap/MyHeap.h"
#include "views/FiguresCsv.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

inline std::vector<HeapFigures> PlayTimelineWorkload(std::size_t steps = 14'400, unsigned seed = 19)
{
    Placement placement{PlacementPolicy::first, CoalescingMode::deferred};
    MyHeap *heap = CreateMyHeap(64 * 1024, placement);
    std::vector<HeapFigures> figures{MeasureHeap(heap).figures};
    std::vector<void *> live;
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::uint32_t> small(8, 256);
    std::uniform_int_distribution<std::uint32_t> large(512, 4096);
    while (figures.size() < steps) {
        const double phase = static_cast<double>(figures.size()) / static_cast<double>(steps);
        const auto wanted = static_cast<std::size_t>(20 + 220 * std::sin(std::numbers::pi * phase));
        const bool allocate = live.empty() || (live.size() < wanted ? random() % 4 != 0 : random() % 4 == 0);
        if (allocate) {
            const std::uint32_t size = random() % 16 == 0 ? large(random) : small(random);
            if (void *data = AllocateMyHeap(heap, placement, size))
                live.push_back(data);
        } else {
            const std::size_t victim = random() % live.size();
            FreeMyHeapBlock(heap, placement, live[victim]);
            live[victim] = live.back();
            live.pop_back();
        }
        figures.push_back(MeasureHeap(heap).figures);
    }
    FreeMyHeap(heap);
    return figures;
}
