// The list shows the records of the walk's own shared vector: a refill allocates nothing per
// record, and every byte the list took is given back when it goes. Global operator new and delete are
// replaced here (in a test program of their own) so that the allocations can be counted.
#include "views/AllocationList.h"

#include "heap/BlockList.h"
#include "heap/MyHeap.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

} // namespace

void *operator new(std::size_t size)
{
    ++allocations;
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

namespace {

BlockList Walk(int count)
{
    auto blocks = std::make_shared<std::vector<BlockInfo>>();
    for (int i = 0; i < count; ++i)
        blocks->push_back(BlockInfo{reinterpret_cast<void *>(std::uintptr_t{0x1000} + 16u * static_cast<unsigned>(i)), 4, 1});
    return blocks;
}

TEST(RecordOwnership, ARefillAllocatesNothingPerRecord)
{
    constexpr int kRecords = 1000;
    AllocationList list;
    list.SetBlocks(Walk(kRecords));
    QCoreApplication::processEvents();

    const BlockList walk = Walk(kRecords);
    const long before = allocations;
    list.SetBlocks(walk);
    const long made = allocations - before;
    EXPECT_EQ(list.Count(), kRecords);
    EXPECT_EQ(list.Record(0), walk->data()) << "the walk's own records, not a copy";
    // The view's reset of its rows may allocate; a record may not.
    EXPECT_LT(made, 10) << made << " allocations for " << kRecords << " records";
    QCoreApplication::processEvents();
}

} // namespace
