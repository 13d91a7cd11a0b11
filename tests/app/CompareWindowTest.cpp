// Script > Compare Policies driven as a person drives it: opened from the Script menu, Step,
// Back and Play clicked where they are shown, and the four maps, figures and the ranking judged
// by what the window shows, against the four heaps it plays the script into.
#include "MainWindowFixture.h"

#include "app/CompareRanking.h"
#include "app/ComparePane.h"
#include "app/CompareWindow.h"
#include "resources/Text.h"
#include "views/PlacementTexts.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>

using resources::LoadText;
using resources::StringId;

namespace {

// Free blocks of 32, 96 and 64 bytes in chain order and one of 80 at the end, then requests
// of 24 and 60: first fit takes the 32 and the 96, best fit the 32 and the 64, next fit (its
// roving address past the last block made) the 80 and the 96, worst fit the 96 and the 80.
const QStringList kScript{
    "create 408", "alloc 32", "alloc 8", "alloc 96", "alloc 8", "alloc 64", "alloc 8",
    "free 0",     "free 2",   "free 4",  "",         "alloc 24", "alloc 60",
};
constexpr int kLines = 12; // non-empty

// The block that holds `requested` bytes; null for none.
const BlockInfo *Holding(const HeapSession &session, std::uint32_t requested)
{
    for (int i = 0; i < session.AllocationCount(); ++i)
        if (session.AllocationRecord(i)->requested == requested)
            return session.AllocationRecord(i);
    return nullptr;
}

// Where each policy put the two requests (data offsets in the region: the 32 is at 40, the 96
// at 104, the 64 at 232 and the 80 at 328) and the figures it left.
struct Placed {
    std::ptrdiff_t offset24;
    std::ptrdiff_t offset60;
    std::int64_t largestFree;
    std::int64_t freeBlocks;
};
constexpr Placed kPlaced[] = {
    {40, 104, 80, 3},  // first: the 32 whole, then 60 of the 96
    {328, 104, 64, 4}, // next: 24 of the 80, then 60 of the 96
    {40, 232, 96, 2},  // best: the 32 and the 64, both whole
    {104, 328, 64, 3}, // worst: 24 of the 96, then the 80 whole
};

std::ptrdiff_t OffsetOf(const HeapSession &session, const void *data)
{
    return static_cast<const char *>(data) - reinterpret_cast<const char *>(session.Heap());
}

// The heap's blocks as (address, size, requested), in chain order.
std::vector<std::tuple<const void *, std::uint32_t, std::uint32_t>> Chain(const HeapSession &session)
{
    std::vector<std::tuple<const void *, std::uint32_t, std::uint32_t>> chain;
    for (int i = 0; i < session.AllocationCount(); ++i)
        chain.emplace_back(session.AllocationRecord(i)->data, session.AllocationRecord(i)->size, session.AllocationRecord(i)->requested);
    return chain;
}

class CompareWindowTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        window->Session().ReplaceScript(kScript);
        // As the menu opens, its commands are enabled for the state.
        QMenu *menu = window->Menu().script;
        menu->popup(window->mapToGlobal(QPoint(10, 10)));
        menu->hide();
        ASSERT_TRUE(window->Menu().comparePolicies->isEnabled());
        window->Menu().comparePolicies->trigger();
        compare = window->findChild<CompareWindow *>();
        ASSERT_NE(compare, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(compare));
    }

    CompareLane &Lane(int lane) { return compare->Driver().Lane(lane); }

    // The map shows exactly the heap's blocks, at the scale of the largest heap.
    void ExpectMapShowsLane(int lane)
    {
        const MemoryMapView &map = *compare->Pane(lane)->Map();
        const HeapSession &session = Lane(lane).Session();
        ASSERT_EQ(map.blocks.size(), static_cast<std::size_t>(session.AllocationCount())) << lane;
        for (int i = 0; i < session.AllocationCount(); ++i) {
            EXPECT_EQ(map.blocks[static_cast<std::size_t>(i)].block, session.AllocationRecord(i)->data);
            EXPECT_EQ(map.blocks[static_cast<std::size_t>(i)].allocated, session.AllocationRecord(i)->requested);
        }
        EXPECT_EQ(map.scaleBytes, compare->Driver().LargestHeapSize());
    }

    QString FigureShown(int lane, CompareFigure figure) const { return compare->Pane(lane)->FigureLabel(figure)->text(); }

    void ClickStep(int times)
    {
        for (int i = 0; i < times; ++i) {
            ASSERT_TRUE(compare->StepButton()->isEnabled()) << "step " << i;
            ClickAtCentre(*compare->StepButton());
        }
    }

    CompareWindow *compare = nullptr;
};

} // namespace

TEST_F(CompareWindowTest, FourHeapsFollowStepsAndBackWithTheirOwnPolicies)
{
    EXPECT_EQ(compare->LineLabel()->text(), LoadText(StringId::CompareNoLine).arg(kScript.size()));
    EXPECT_FALSE(compare->BackButton()->isEnabled());
    ClickStep(kLines);
    EXPECT_FALSE(compare->StepButton()->isEnabled()) << "the end of the script";
    EXPECT_EQ(compare->LineLabel()->text(), LoadText(StringId::CompareEndLine).arg(12).arg("alloc 60"));

    for (int lane = 0; lane < CompareDriver::kLanes; ++lane) {
        const HeapSession &session = Lane(lane).Session();
        EXPECT_EQ(session.HeapPlacement().policy, kPlacementPolicies[lane]);
        EXPECT_EQ(compare->Pane(lane)->Title()->text(), PlacementStatusText(session.HeapPlacement()));
        ExpectMapShowsLane(lane);
        EXPECT_EQ(FigureShown(lane, CompareFigure::largestFree), LoadText(StringId::FigureLargestFree).arg(session.Figures().largestFree));
        EXPECT_EQ(FigureShown(lane, CompareFigure::freeBlocks), LoadText(StringId::FigureFreeBlocks).arg(session.Figures().freeBlocks));
        EXPECT_EQ(FigureShown(lane, CompareFigure::failedRequests), LoadText(StringId::CompareFailedRequests).arg(0));
        ASSERT_NE(Holding(session, 24), nullptr);
        ASSERT_NE(Holding(session, 60), nullptr);
        EXPECT_EQ(OffsetOf(session, Holding(session, 24)->data), kPlaced[lane].offset24) << lane;
        EXPECT_EQ(OffsetOf(session, Holding(session, 60)->data), kPlaced[lane].offset60) << lane;
        EXPECT_EQ(session.Figures().largestFree, kPlaced[lane].largestFree) << lane;
        EXPECT_EQ(session.Figures().freeBlocks, kPlaced[lane].freeBlocks) << lane;
    }

    // Back takes the last request back in all four, and Step plays it again.
    const auto firstFitEnd = Chain(Lane(0).Session());
    ClickAtCentre(*compare->BackButton());
    EXPECT_EQ(compare->LineLabel()->text(), LoadText(StringId::CompareLine).arg(11).arg("alloc 24"));
    for (int lane = 0; lane < CompareDriver::kLanes; ++lane) {
        EXPECT_EQ(Holding(Lane(lane).Session(), 60), nullptr) << lane;
        EXPECT_NE(Holding(Lane(lane).Session(), 24), nullptr) << lane;
        ExpectMapShowsLane(lane);
    }
    EXPECT_TRUE(compare->Ranking()->item(0, 0)->text().isEmpty()) << "no ranking before the end";
    ClickStep(1);
    EXPECT_EQ(Chain(Lane(0).Session()), firstFitEnd);

    // Back to before the first line: no heap in any pane.
    for (int i = 0; i < kLines; ++i)
        ClickAtCentre(*compare->BackButton());
    EXPECT_FALSE(compare->BackButton()->isEnabled());
    for (int lane = 0; lane < CompareDriver::kLanes; ++lane) {
        EXPECT_FALSE(Lane(lane).Session().HasHeap());
        EXPECT_EQ(FigureShown(lane, CompareFigure::largestFree), LoadText(StringId::CompareNoHeap));
        EXPECT_TRUE(compare->Pane(lane)->Map()->blocks.empty());
    }
}

// After the two requests, 80 bytes fit only where first and best fit left the 80 free, and
// entry 7 exists in every heap but best fit's, whose chain is one block shorter: a line that
// fails in one heap is counted there, and the others go on.
TEST_F(CompareWindowTest, PlayRunsToTheEndAndRanksThePoliciesWhereOneHeapCannotFollow)
{
    window->Session().ReplaceScript(kScript + QStringList{"alloc 80", "free 7"});
    window->Menu().comparePolicies->trigger();
    ASSERT_EQ(window->findChildren<CompareWindow *>().size(), 1) << "the one window, started again";
    EXPECT_EQ(compare->Driver().Script().size(), kScript.size() + 2);

    ClickAtCentre(*compare->PlayButton());
    EXPECT_TRUE(compare->Driver().IsPlaying());
    EXPECT_TRUE(compare->StopButton()->isEnabled());
    EXPECT_FALSE(compare->StepButton()->isEnabled());
    const QDeadlineTimer deadline(30000);
    while (compare->Driver().IsPlaying() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ASSERT_FALSE(compare->Driver().IsPlaying());
    EXPECT_TRUE(compare->Driver().AtEnd());

    constexpr std::int64_t kFailed[] = {0, 1, 0, 1};
    constexpr std::int64_t kLineErrors[] = {0, 0, 1, 0};
    for (int lane = 0; lane < CompareDriver::kLanes; ++lane) {
        const ComparePane &pane = *compare->Pane(lane);
        EXPECT_EQ(pane.FigureLabel(CompareFigure::failedRequests)->text(), LoadText(StringId::CompareFailedRequests).arg(kFailed[lane]))
            << lane;
        EXPECT_EQ(pane.LineErrors()->text(), LoadText(StringId::CompareLineErrors).arg(kLineErrors[lane])) << lane;
        EXPECT_EQ(pane.LastError()->toolTip().isEmpty(), kLineErrors[lane] == 0) << lane;
        ExpectMapShowsLane(lane);
    }
    EXPECT_TRUE(compare->Pane(2)->LastError()->toolTip().startsWith(QStringLiteral("[14]")))
        << compare->Pane(2)->LastError()->toolTip().toStdString();
    // First and best fit freed the 80 they took; next and worst fit freed what they hold at 7.
    EXPECT_EQ(Holding(Lane(0).Session(), 80), nullptr);
    EXPECT_NE(Holding(Lane(2).Session(), 80), nullptr) << "best fit kept it: its free failed";

    // The ranking, read from the table: rank 1 best, equal figures sharing a rank.
    std::vector<PolicyStanding> standings;
    for (int lane = 0; lane < CompareDriver::kLanes; ++lane)
        standings.push_back({Lane(lane).Session().Figures(), kFailed[lane]});
    const QTableWidget &table = *compare->Ranking();
    for (std::size_t f = 0; f < std::size(kCompareFigures); ++f) {
        const std::vector<int> ranks = Ranks(standings, kCompareFigures[f]);
        for (int lane = 0; lane < CompareDriver::kLanes; ++lane)
            EXPECT_EQ(table.item(static_cast<int>(f), lane)->text(),
                      LoadText(StringId::CompareRankCell)
                          .arg(ranks[static_cast<std::size_t>(lane)])
                          .arg(FigureValueText(standings[static_cast<std::size_t>(lane)], kCompareFigures[f])));
    }
    EXPECT_EQ(table.item(4, 1)->text(), LoadText(StringId::CompareRankCell).arg(3).arg(1)) << "next fit: one failed request";
    EXPECT_EQ(table.item(4, 0)->text(), LoadText(StringId::CompareRankCell).arg(1).arg(0));

    QDir().mkpath(QStringLiteral(HW_ARTIFACTS_DIR));
    EXPECT_TRUE(compare->grab().save(QStringLiteral(HW_ARTIFACTS_DIR "/compare-window.png")));

    // Back over the free that failed: best fit's count of lines goes back with it.
    ClickAtCentre(*compare->BackButton());
    EXPECT_EQ(compare->Pane(2)->LineErrors()->text(), LoadText(StringId::CompareLineErrors).arg(0));
    EXPECT_TRUE(compare->Ranking()->item(0, 0)->text().isEmpty());
    ClickAtCentre(*compare->BackButton());
    EXPECT_EQ(compare->Pane(1)->FigureLabel(CompareFigure::failedRequests)->text(), LoadText(StringId::CompareFailedRequests).arg(0));
}

// Escape stops a play and F10 steps, as in the main window; a close during a play ends it, and
// the main window goes with a Compare window that plays.
TEST_F(CompareWindowTest, EscapeOrAClosingDuringAPlayEndsIt)
{
    ClickAtCentre(*compare->PlayButton());
    ASSERT_TRUE(compare->Driver().IsPlaying());
    QTest::keyClick(compare, Qt::Key_Escape);
    EXPECT_FALSE(compare->Driver().IsPlaying());
    const qsizetype stoppedAt = compare->Driver().LastLine();
    QTest::keyClick(compare, Qt::Key_F10);
    EXPECT_EQ(compare->Driver().LastLine(), stoppedAt + 1);

    // The window answers during a play: Stop is clicked between two lines.
    ClickAtCentre(*compare->PlayButton());
    QTest::qWait(120);
    ASSERT_TRUE(compare->Driver().IsPlaying());
    ClickAtCentre(*compare->StopButton());
    EXPECT_FALSE(compare->Driver().IsPlaying());
    const qsizetype stopped = compare->Driver().LastLine();
    QTest::qWait(250);
    EXPECT_EQ(compare->Driver().LastLine(), stopped) << "nothing plays after Stop";
    EXPECT_FALSE(compare->Driver().AtEnd());

    ClickAtCentre(*compare->PlayButton());
    ASSERT_TRUE(compare->Driver().IsPlaying());
    QTest::qWait(150);
    compare->close();
    EXPECT_FALSE(compare->Driver().IsPlaying());
    EXPECT_FALSE(compare->Driver().AtEnd());
    compare->show();
    ClickAtCentre(*compare->PlayButton());
    ASSERT_TRUE(compare->Driver().IsPlaying());
    window.reset();
    QTest::qWait(150);
}

// Ctrl+wheel zooms the map it turns over, and only that one; the tooltip tells what lies under
// the pointer, as in the main window.
TEST_F(CompareWindowTest, EachMapZoomsAndTellsOnItsOwn)
{
    ClickStep(kLines);
    MemoryMapView &map = *compare->Pane(3)->Map();
    const QPoint centre = VisibleCentre(map);
    QWheelEvent wheel(centre, map.mapToGlobal(centre), QPoint(), QPoint(0, QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&map, &wheel);
    EXPECT_EQ(map.Zoom(), 2);
    for (int lane = 0; lane < 3; ++lane)
        EXPECT_EQ(compare->Pane(lane)->Map()->Zoom(), 1);
    map.repaint();
    ASSERT_FALSE(map.lastLayout.pieces.empty());
    const auto &piece = map.lastLayout.PiecesOf(0).front().rect;
    const QPoint onFirst((piece.left + piece.right) / 2, (piece.top + piece.bottom) / 2);
    EXPECT_FALSE(map.ToolTipAt(onFirst).isEmpty());
}
