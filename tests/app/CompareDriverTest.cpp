// The four heaps of Compare Policies without the window: each keeps its own policy whatever the
// script's policy lines say, the script's coalescing lines reach them all, a capture line writes
// nothing, and Back takes a line back in each heap however many steps it made there.
#include "app/CompareDriver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

std::vector<PlacementPolicy> HeapPolicies(const CompareDriver &driver)
{
    std::vector<PlacementPolicy> policies;
    for (int lane = 0; lane < CompareDriver::kLanes; ++lane)
        policies.push_back(driver.Lane(lane).Session().HeapPlacement().policy);
    return policies;
}

} // namespace

TEST(CompareDriver, EachHeapKeepsItsPolicyAndTakesTheScriptsCoalescing)
{
    CompareDriver driver;
    driver.Load({"policy worst", "coalescing immediate", "create 1024", "alloc 10"}, CoalescingMode::deferred);
    driver.PlayUnattended();
    ASSERT_TRUE(driver.AtEnd());
    EXPECT_EQ(HeapPolicies(driver), std::vector<PlacementPolicy>(std::begin(kPlacementPolicies), std::end(kPlacementPolicies)));
    for (int lane = 0; lane < CompareDriver::kLanes; ++lane) {
        EXPECT_EQ(driver.Lane(lane).Session().HeapPlacement().coalescing, CoalescingMode::immediate) << lane;
        EXPECT_EQ(driver.Lane(lane).LaneCounts().lineErrors, 0) << lane;
    }

    // Without the script's own line, the heaps take the mode they were loaded with.
    driver.Load({"create 1024"}, CoalescingMode::deferred);
    driver.PlayUnattended();
    EXPECT_EQ(driver.Lane(2).Session().HeapPlacement().coalescing, CoalescingMode::deferred);
}

TEST(CompareDriver, ACaptureLineWritesNoFileAndTellsOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CompareDriver driver;
    driver.Load({"create 1024", "capture \"shot.bmp\""}, CoalescingMode::manual, folder.path());
    int captures = 0;
    driver.SetCaptureHandler([&captures] { ++captures; });
    driver.PlayUnattended();
    EXPECT_EQ(captures, 1);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// "create" over a heap makes two steps (the old heap released, the new one made), a failed
// request none: Back goes to where each heap stood before the line.
TEST(CompareDriver, BackTakesALineBackWhateverStepsItMadeInEachHeap)
{
    CompareDriver driver;
    driver.Load({"create 1024", "alloc 2000", "alloc 100", "create 2048"}, CoalescingMode::manual);
    driver.PlayUnattended();
    for (int lane = 0; lane < CompareDriver::kLanes; ++lane) {
        EXPECT_EQ(MyHeapSize(driver.Lane(lane).Session().Heap()), 2048u);
        EXPECT_EQ(driver.Lane(lane).LaneCounts().failedRequests, 1);
    }
    EXPECT_EQ(driver.LargestHeapSize(), 2048u);
    ASSERT_TRUE(driver.Back());
    EXPECT_EQ(driver.LastLine(), 2);
    for (int lane = 0; lane < CompareDriver::kLanes; ++lane) {
        EXPECT_EQ(MyHeapSize(driver.Lane(lane).Session().Heap()), 1024u) << lane;
        EXPECT_EQ(driver.Lane(lane).Session().AllocationCount(), 2) << lane;
    }
    ASSERT_TRUE(driver.Back());
    ASSERT_TRUE(driver.Back());
    EXPECT_EQ(driver.Lane(0).LaneCounts().failedRequests, 0) << "the refused request went back with its line";
    ASSERT_TRUE(driver.Back());
    EXPECT_FALSE(driver.Back());
    EXPECT_FALSE(driver.Lane(3).Session().HasHeap());
    EXPECT_EQ(driver.LastLine(), -1);
    ASSERT_TRUE(driver.Step());
    EXPECT_EQ(driver.LastLine(), 0);
}
