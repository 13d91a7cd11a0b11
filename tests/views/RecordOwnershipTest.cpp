// The list keeps its records by value in one vector: a refill allocates nothing per record, and
// every byte the list took is given back when it goes. Global operator new and delete are
// replaced here (in a test program of their own) so that the allocations can be counted.
#include "views/AllocationList.h"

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

void Fill(AllocationList &list, int count)
{
    list.ResetContent();
    for (int i = 0; i < count; ++i)
        list.AddString(BlockInfo{reinterpret_cast<void *>(std::uintptr_t{0x1000} + 16u * static_cast<unsigned>(i)), 4, 1});
}

TEST(RecordOwnership, ARefillAllocatesNothingPerRecord)
{
    constexpr int kRecords = 1000;
    AllocationList list;
    Fill(list, kRecords);
    QCoreApplication::processEvents();

    const long before = allocations;
    Fill(list, kRecords);
    const long made = allocations - before;
    EXPECT_EQ(list.GetCount(), kRecords);
    // The list's one notice for the refill may allocate; a record may not.
    EXPECT_LT(made, 10) << made << " allocations for " << kRecords << " records";
    QCoreApplication::processEvents();
}

} // namespace
