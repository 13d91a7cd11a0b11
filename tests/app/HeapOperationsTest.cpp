// The heap operations through the real window: buttons, log texts, selection and recording.
#include "MainWindowFixture.h"

#include "heap/MyHeap.h"
#include "platform/SystemError.h"
#include "resources/Text.h"
#include "tests/support/CaseName.h"
#include "tests/support/PaintCounter.h"

#include <QMenu>
#include <QPlainTextEdit>

#include <sys/resource.h>

#include <cerrno>
#include <fstream>
#include <ostream>
#include <string>

using resources::StringId;

using namespace resources;
using namespace controls;
using resources::FormatResource;

namespace {

QString Worked(int count) { return FormatResource(StringId::SmallAllocationWorked, std::int64_t{1}, count); }
QString Failed(int remaining) { return FormatResource(StringId::SmallAllocationFailed, std::int64_t{1}, remaining); }

struct SmallRunCase {
    const char *name;
    int heapKilobytes;
    int fillFirst;  // 64K allocations before 1K*1, to start from a full heap
    QStringList expectedTail;
    int expectedSelected; // -1: none
};

// Named, so that a failure prints the case rather than its raw bytes (padding included).
void PrintTo(const SmallRunCase &c, std::ostream *out) { *out << c.name; }

class SmallAllocationRun : public MainWindowFixture, public ::testing::WithParamInterface<SmallRunCase> {};

} // namespace

TEST_P(SmallAllocationRun, LogsCountsAndSelectsTheLastBlock)
{
    const SmallRunCase &c = GetParam();
    CreateHeapWithButton(c.heapKilobytes);
    for (int i = 0; i < c.fillFirst; ++i)
        window->Session().DoAllocate1K(1);
    ClearLog();

    Click(kSmallAllocButton);

    EXPECT_EQ(LogTexts(), c.expectedTail);
    EXPECT_EQ(List()->Selected(), c.expectedSelected);
}

INSTANTIATE_TEST_SUITE_P(
    Heaps, SmallAllocationRun,
    ::testing::Values(SmallRunCase{"Fresh1K", 1, 0, {Worked(61), Failed(963)}, 60},
                      SmallRunCase{"Fresh64K", 64, 0, {Worked(1024)}, 1023},
                      // Not one block: nothing changed, and the last block stays selected.
                      SmallRunCase{"Full1K", 1, 1, {Failed(1024)}, 60}),
    hwtest::CaseName());

TEST_F(MainWindowFixture, SixtyFourKDoesNotFitASixtyFourKHeapAndChangesNothing)
{
    CreateHeapWithButton(64);
    Click(kAlloc1KButton);
    const int selected = List()->Selected();
    const int count = List()->Count();
    ClearLog();

    Click(kAlloc64KButton);

    EXPECT_EQ(LogTexts(), QStringList{FormatResource(StringId::AllocationFailed, std::int64_t{65536})});
    EXPECT_TRUE(LogIsError(0));
    EXPECT_EQ(List()->Count(), count);
    EXPECT_EQ(List()->Selected(), selected);
}

TEST_F(MainWindowFixture, FreeingLogsTheBlockSizeNotTheRequestedSize)
{
    CreateHeapWithButton(1);
    window->Session().DoAllocate(1);
    window->UpdateControls(); // as the script player does after an operation
    void *const block = window->Session().AllocationRecord(0)->data;
    ASSERT_EQ(List()->Selected(), 0);
    ClearLog();

    Click(kFreeBlockButton);

    EXPECT_EQ(LogTexts(), QStringList{FormatResource(StringId::BlockFreed, std::int64_t{4}, static_cast<const void *>(block))});
    EXPECT_EQ(List()->Selected(), 0);
    EXPECT_EQ(window->Session().AllocationRecord(0)->requested, 0u);
    EXPECT_FALSE(Button(kFreeBlockButton)->isEnabled()) << "a free block is selected now";
}

TEST_F(MainWindowFixture, RecordedLinesFollowTheRecordBox)
{
    SetRecord(true);
    CreateHeapWithButton(4);
    Click(kAlloc2KButton);
    Click(kSmallAllocButton);
    Click(kCoalesceButton);
    window->Session().DoAllocate(8); // not a button: nothing recorded
    window->Session().Select(0);
    window->UpdateControls();
    Click(kFreeBlockButton);
    Click(kAlloc64KButton); // fails, and is recorded all the same
    Click(kFreeHeapButton);
    EXPECT_EQ(window->Session().ScriptBuffer(), (QStringList{"create 4096", "alloc 2048", "alloc1k 1", "coalesce", "free 0",
                                                  "alloc 65536", "destroy"}));

    SetRecord(false);
    window->Session().ScriptBuffer().clear();
    CreateHeapWithButton(4);
    Click(kAlloc1KButton);
    Click(kFreeHeapButton);
    EXPECT_TRUE(window->Session().ScriptBuffer().isEmpty());
    EXPECT_FALSE(window->HasHeap()) << "unticked, the heap is released all the same";
}

TEST_F(MainWindowFixture, CoalesceAndDestroyWithoutAHeapStillLog)
{
    window->Session().DoCoalesceHeap();
    window->Session().DoDestroyHeap();
    EXPECT_EQ(LogTexts(), (QStringList{resources::LoadText(StringId::HeapCoalesced), resources::LoadText(StringId::HeapFreed)}));
    EXPECT_FALSE(window->HasHeap());
    EXPECT_EQ(List()->Count(), 0);
}

TEST_F(MainWindowFixture, DestroyEmptiesEveryView)
{
    CreateHeapWithButton(16);
    Click(kAlloc4KButton);
    auto *statistics = Control<QPlainTextEdit>(kStatisticsText);
    ASSERT_FALSE(statistics->toPlainText().isEmpty());

    Click(kFreeHeapButton);

    EXPECT_EQ(List()->Count(), 0);
    EXPECT_TRUE(Map()->blocks.empty());
    EXPECT_EQ(Map()->base, nullptr);
    EXPECT_EQ(Map()->scaleBytes, 0u);
    EXPECT_TRUE(statistics->toPlainText().isEmpty());
}

TEST_F(MainWindowFixture, CreationShowsAddressAndScalesTheMap)
{
    CreateHeapWithButton(256);
    ASSERT_EQ(Log()->Count(), 1);
    EXPECT_EQ(LogTexts().front(), FormatResource(StringId::HeapCreated, std::int64_t{262144}, static_cast<const void *>(Map()->base)));
    EXPECT_NE(Map()->base, nullptr);
    EXPECT_EQ(Map()->scaleBytes, 262144u);
    EXPECT_EQ(List()->Count(), 1);
    EXPECT_EQ(List()->Selected(), -1);
    EXPECT_EQ(Control<QPlainTextEdit>(kStatisticsText)->document()->blockCount(), 13)
        << "the statistics text shows its CR LF pairs as line breaks";
}

// The popup's Free is the Free button's: a log entry, and a recorded line that plays back to the
// same heap.
TEST_F(MainWindowFixture, FreeFromTheMapPopupLogsAndRecordsAsTheFreeButtonDoes)
{
    SetRecord(true);
    CreateHeapWithButton(1);
    Click(kAlloc1KButton); // fails in a 1K heap
    window->Session().DoAllocate(100);
    window->Session().DoAllocate(200);
    const QStringList script = window->Session().ScriptBuffer();
    const int logCount = Log()->Count();
    void *const second = window->Session().AllocationRecord(1)->data;

    Map()->repaint(); // lays the blocks out, so that they can be hit
    const Rect piece = Map()->Locations(1).at(0);
    mapPopup.choose = [](QMenu &menu) { return hwtest::MapPopupFree(menu); };
    QTest::mouseClick(Map(), Qt::RightButton, {}, QPoint(piece.left + 1, piece.top + piece.Height() / 2));

    EXPECT_EQ(mapPopup.shown, 1);
    EXPECT_EQ(window->Session().AllocationRecord(1)->data, second);
    EXPECT_EQ(window->Session().AllocationRecord(1)->requested, 0u);
    EXPECT_EQ(List()->Selected(), 1);
    ASSERT_EQ(Log()->Count(), logCount + 1);
    EXPECT_EQ(LogTexts().last(), resources::FormatResource(resources::StringId::BlockFreed, std::int64_t{200}, second));
    EXPECT_EQ(window->Session().ScriptBuffer(), script + QStringList{"free 1"});
}

namespace {

// Virtual memory in use now, from /proc; 0 when it cannot be read.
rlim_t CurrentAddressSpace()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmSize:") {
            unsigned long long kilobytes = 0;
            status >> kilobytes;
            return static_cast<rlim_t>(kilobytes) * 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

} // namespace

// A refused region: the address-space limit is lowered just above what the process uses, so
// the system refuses a 3.75 GiB heap with ENOMEM, and raised again at once.
TEST_F(MainWindowFixture, RefusedRegionLogsSizeInKilobytesAndTheSystemReason)
{
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    const rlim_t inUse = CurrentAddressSpace();
    ASSERT_GT(inUse, 0u);
    constexpr std::uint32_t kHuge = 0xF0000000u;
    rlimit lowered = saved;
    lowered.rlim_cur = inUse + (256u << 20);
    if (saved.rlim_cur != RLIM_INFINITY && saved.rlim_cur < lowered.rlim_cur)
        lowered.rlim_cur = saved.rlim_cur;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &lowered), 0);
    window->Session().DoCreateHeap(kHuge);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &saved), 0);

    EXPECT_FALSE(window->HasHeap());
    ASSERT_EQ(Log()->Count(), 2);
    EXPECT_EQ(LogTexts().at(0), FormatResource(StringId::HeapCreationFailed, std::int64_t{3932160}));
    EXPECT_EQ(LogTexts().at(1), platform::SystemErrorText(ENOMEM));
    EXPECT_TRUE(LogIsError(0));
    EXPECT_TRUE(LogIsError(1));
    EXPECT_EQ(List()->Count(), 0);
}

TEST_F(MainWindowFixture, TooSmallAHeapShowsKilobytesRoundedUp)
{
    window->Session().DoCreateHeap(39); // cannot hold the headers
    EXPECT_EQ(LogTexts().at(0), FormatResource(StringId::HeapCreationFailed, std::int64_t{1}));
    EXPECT_EQ(LogTexts().at(1), platform::SystemErrorText(EINVAL));
}

// A click that changes the heap leaves no view showing the old blocks: the list's rows, the
// map and the statistics text are each painted again by the event loop that follows it.
TEST_F(MainWindowFixture, AClickRepaintsTheListTheMapAndTheStatistics)
{
    CreateHeapWithButton(4);
    QApplication::processEvents();
    PaintCounter list, map, statistics;
    List()->viewport()->installEventFilter(&list);
    Map()->installEventFilter(&map);
    Control<QPlainTextEdit>(kStatisticsText)->viewport()->installEventFilter(&statistics);

    QPushButton *const button = Button(kSmallAllocButton);
    const QPoint centre = button->mapTo(window.get(), button->rect().center());
    QWidget *const hit = window->childAt(centre);
    ASSERT_EQ(hit, button) << "the 1K*1 button is covered at its centre";
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(window.get(), centre));
    QApplication::processEvents();

    EXPECT_GT(List()->Count(), 1);
    EXPECT_GE(list.paints, 1) << "the list's rows";
    EXPECT_GE(map.paints, 1) << "the map";
    EXPECT_GE(statistics.paints, 1) << "the statistics";
}
