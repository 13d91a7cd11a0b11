// The recorder's table of live blocks against a map of the standard library, over many random
// puts and takes on addresses close enough to collide, through several growths.
#include "tracer/LiveTable.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

namespace {

TEST(LiveTable, AgreesWithAMapThroughGrowthAndRemovals)
{
    for (const unsigned seed : {1u, 2u, 3u}) {
        tracer::LiveTable table{};
        std::unordered_map<std::uintptr_t, std::uint32_t> model;
        std::mt19937 random(seed);
        // 16-byte steps over a range a few times the table's first size: long probe runs, and
        // runs that wrap around the table's end.
        const auto address = [&random] { return std::uintptr_t{16} * (1 + random() % 300000); };
        for (std::uint32_t step = 0; step < 400000; ++step) {
            const std::uintptr_t at = address();
            if (random() % 3 != 0) {
                ASSERT_TRUE(table.Put(at, step));
                model[at] = step;
            } else {
                std::uint32_t id = 0;
                const auto known = model.find(at);
                ASSERT_EQ(table.Take(at, id), known != model.end()) << "seed " << seed << " step " << step;
                if (known != model.end()) {
                    EXPECT_EQ(id, known->second);
                    model.erase(known);
                }
            }
        }
        // Everything left is still there, once.
        for (const auto &[at, expected] : model) {
            std::uint32_t id = 0;
            ASSERT_TRUE(table.Take(at, id));
            EXPECT_EQ(id, expected);
            EXPECT_FALSE(table.Take(at, id));
        }
        table.Reset();
    }
}

} // namespace
