// The list owns its records: each one is deleted exactly once when it leaves the list, and the
// ones still in it when the window is destroyed. Global operator new and delete are replaced
// here (in a test program of their own) so that the deletions of the records can be watched.
#include "views/CAllocationDisplay.h"

#include "heap/MyHeap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <new>

namespace {

// Record address -> times deleted. Only the test's records are entered; deleting anything
// else does not touch it, so the map's own allocations cannot recurse into it.
std::map<const void *, int> *watched = nullptr;

void NoteDelete(void *p)
{
    if (!watched)
        return;
    const auto found = watched->find(p);
    if (found != watched->end())
        ++found->second;
}

} // namespace

void *operator new(std::size_t size)
{
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept
{
    NoteDelete(p);
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    NoteDelete(p);
    std::free(p);
}

namespace {

class RecordOwnership : public ::testing::Test {
protected:
    void SetUp() override { watched = &deletions; }
    void TearDown() override { watched = nullptr; }

    void Fill(CAllocationDisplay &list, int count)
    {
        for (int i = count; i > 0; --i) {
            auto *record = new BlockInfo{reinterpret_cast<void *>(std::uintptr_t{0x1000} + 16u * i), 4, 1};
            deletions.emplace(record, 0);
            list.AddString(record);
        }
    }

    void ExpectEachDeletedOnce(const char *when)
    {
        for (const auto &[record, times] : deletions)
            EXPECT_EQ(times, 1) << when << ": record " << record;
    }

    std::map<const void *, int> deletions;
};

TEST_F(RecordOwnership, EmptyingDeletesEveryRecordOnce)
{
    CAllocationDisplay list;
    Fill(list, 5);
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    ExpectEachDeletedOnce("after ResetContent");
    list.ResetContent();
    ExpectEachDeletedOnce("after a second ResetContent");
}

TEST_F(RecordOwnership, DestructionDeletesTheRecordsStillInTheList)
{
    {
        CAllocationDisplay list;
        Fill(list, 5);
    }
    ExpectEachDeletedOnce("after destruction");
}

} // namespace
