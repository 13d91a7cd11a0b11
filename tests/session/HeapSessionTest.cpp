// The session driven through its interface, without a window: each row is a series of
// operations, undo steps and recorded commands; the log, the blocks, the figures, the change
// (runs, blocks and words) and the recorded script are compared after the last one.
#include "SessionTestSupport.h"

#include "resources/Text.h"
#include "tests/support/CaseName.h"

#include <functional>

using resources::FormatResource;
using resources::LoadText;
using resources::StringId;

namespace {

// A run says which blocks of the old chain became which blocks of the new one. The two indices
// come first and the two counts last, so {0, 0, 1, 2} means that one block at index 0 became two,
// and {0, 0, 0, 1} that a block appeared where there was none.
struct ChangedRun {
    std::uint32_t oldIndex, newIndex, oldCount, newCount;
    bool operator==(const ChangedRun &) const = default;
};
// GoogleTest finds this through the type's own namespace when a comparison fails. It pairs each
// index with its count, unlike the field order: {1, 1, 3, 1} prints as [1+3 -> 1+1].
void PrintTo(const ChangedRun &run, std::ostream *out)
{
    *out << '[' << run.oldIndex << '+' << run.oldCount << " -> " << run.newIndex << '+' << run.newCount << ']';
}

// The figures are counted over the blocks' data bytes, without their headers. With free blocks of
// 200 and 3420 bytes beside allocations of 100 and 300, they are {3420, 2, 3620, 400}.
struct Figures {
    std::int64_t largestFree, freeBlocks, freeBytes, requestedBytes;
    bool operator==(const Figures &) const = default;
};
void PrintTo(const Figures &f, std::ostream *out)
{
    *out << "largest " << f.largestFree << ", free blocks " << f.freeBlocks << ", free bytes " << f.freeBytes
         << ", requested " << f.requestedBytes;
}

// One row of the table, filled by position, so a new field has to be added to every row in the
// same place.
struct SessionCase {
    const char *name;
    // Runs on a fresh session that already records. Calls to the Do methods leave the script
    // empty, while CreateHeap, Allocate and the like add their lines to it.
    std::function<void(HeapSession &)> act;
    QStringList log; // the whole log, addresses masked
    std::vector<Block> blocks;
    Figures figures;
    std::vector<ChangedRun> runs;             // of the last change
    // After an undo these point into the older chain that is shown again, although the runs still
    // read from old to new.
    std::vector<std::size_t> changed;  // its blocks, in the chain now shown
    QString changeText;
    QStringList script;                // what recording left in the buffer
    bool canUndo;
    bool canRedo;
};
void PrintTo(const SessionCase &c, std::ostream *out) { *out << c.name; }

// The expected text is formatted with a null address, and its sixteen zeros are then replaced by
// the word that stands for any address in the collected log. The real address differs from run to
// run and could not be compared.
QString Created(std::int64_t size) { return FormatResource(StringId::HeapCreated, size, nullptr).replace(QStringLiteral("0000000000000000"), QStringLiteral("ADDRESS")); }
QString Allocated(std::int64_t size) { return FormatResource(StringId::BlockAllocated, size, nullptr).replace(QStringLiteral("0000000000000000"), QStringLiteral("ADDRESS")); }
QString Freed(std::int64_t size) { return FormatResource(StringId::BlockFreed, size, nullptr).replace(QStringLiteral("0000000000000000"), QStringLiteral("ADDRESS")); }
// The collected log marks an error by this prefix, so a message logged with the wrong severity
// fails the comparison too.
QString Error(const QString &text) { return QStringLiteral("E:") + text; }

// Three blocks of 100, 200 and 300 bytes on a 4K heap: 4096 - 28 - 36 - 600 bytes stay free.
void ThreeBlocks(HeapSession &s)
{
    // Each request splits the free block at the end, so the chain is 100, 200, 300 and a free
    // block of 3420 bytes, at indices 0 to 3.
    s.DoCreateHeap(4096);
    s.DoAllocate(100);
    s.DoAllocate(200);
    s.DoAllocate(300);
}
const QStringList kThreeBlocksLog{Created(4096), Allocated(100), Allocated(200), Allocated(300)};

// A 1K heap full of one-byte blocks: 60 of 4 bytes, and the last takes the 24 bytes left.
std::vector<Block> SixtyOneBlocks()
{
    // A new 1K heap has one free block of 1024 - 28 - 12 = 984 bytes. Each small block takes 4
    // bytes and a 12-byte header, so 60 of them use 960 and leave 24, which the last request takes
    // whole.
    std::vector<Block> blocks(60, Block{4, 1});
    blocks.push_back({24, 1});
    return blocks;
}

std::vector<std::size_t> FirstIndices(std::size_t count)
{
    std::vector<std::size_t> indices(count);
    for (std::size_t i = 0; i < count; ++i)
        indices[i] = i;
    return indices;
}

class SessionTable : public ::testing::TestWithParam<SessionCase> {};

// Plays one row and compares the state after its last operation only; what earlier operations
// changed shows just in the log, the blocks and the script.
TEST_P(SessionTable, LogBlocksFiguresAndChange)
{
    const SessionCase &c = GetParam();
    // Declared before the session, which writes to it, so that it is destroyed after it.
    CollectedLog log;
    HeapSession session(log);
    std::vector<SessionChange> told;
    QObject::connect(&session, &HeapSession::changed, [&told](const SessionChange &change) { told.push_back(change); });
    // Recording is on for every row, so an empty expected script means that the operations
    // recorded nothing.
    session.SetRecording(true);
    c.act(session);

    EXPECT_EQ(log.texts, c.log);
    EXPECT_EQ(BlocksOf(session), c.blocks);
    const HeapFigures &f = session.Figures();
    // The outer parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ((Figures{f.largestFree, f.freeBlocks, f.freeBytes, f.requestedBytes}), c.figures);
    std::vector<ChangedRun> runs;
    for (const ChainRun &run : session.LastChange().change.runs)
        runs.push_back({run.oldIndex, run.newIndex, run.oldCount, run.newCount});
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(session.ChangedBlockIndices(), c.changed);
    EXPECT_EQ(session.LastChange().text, c.changeText);
    EXPECT_EQ(session.ScriptBuffer(), c.script);
    EXPECT_EQ(session.CanUndo(), c.canUndo);
    EXPECT_EQ(session.CanRedo(), c.canRedo);
    // This has to stop the test, because back() on an empty vector is undefined.
    ASSERT_FALSE(told.empty()) << "the observers were told";
    // The last signal must carry the same blocks and words as the session gives when asked.
    EXPECT_EQ(told.back().blocks, c.changed);
    EXPECT_EQ(told.back().text, c.changeText);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, SessionTable,
    ::testing::Values(
        SessionCase{"Create", [](HeapSession &s) { s.DoCreateHeap(4096); }, {Created(4096)}, {{4056, 0}},
                    {4056, 1, 4056, 0}, {{0, 0, 0, 1}}, {0}, LoadText(StringId::CreatedHeap), {}, true, false},
        SessionCase{"AllocateSplits",
                    [](HeapSession &s) {
                        // The free block of 4056 bytes becomes 100 bytes, a new 12-byte header and
                        // 4056 - 100 - 12 = 3944 free bytes.
                        s.DoCreateHeap(4096);
                        s.DoAllocate(100);
                    },
                    {Created(4096), Allocated(100)}, {{100, 100}, {3944, 0}}, {3944, 1, 3944, 100}, {{0, 0, 1, 2}},
                    {0, 1}, FormatResource(StringId::SplitBlock, 0), {}, true, false},
        SessionCase{"AllocationThatFails",
                    [](HeapSession &s) {
                        // The request exceeds the whole heap, so there are no runs and no changed
                        // blocks. Undo is still possible because of the create.
                        s.DoCreateHeap(4096);
                        s.DoAllocate(65536);
                    },
                    {Created(4096), Error(FormatResource(StringId::AllocationFailed, std::int64_t{65536}))}, {{4056, 0}},
                    {4056, 1, 4056, 0}, {}, {}, LoadText(StringId::NothingChanged), {}, true, false},
        SessionCase{"FreeTheMiddleBlock",
                    [](HeapSession &s) {
                        ThreeBlocks(s);
                        s.DoFreeBlock(*s.AllocationRecord(1));
                    },
                    kThreeBlocksLog + QStringList{Freed(200)}, {{100, 100}, {200, 0}, {300, 300}, {3420, 0}},
                    {3420, 2, 3620, 400}, {{1, 1, 1, 1}}, {1}, FormatResource(StringId::FreedBlock, 1), {}, true, false},
        SessionCase{"CoalesceMergesThree",
                    [](HeapSession &s) {
                        // Freeing leaves the neighbours apart until the coalesce. The merged block
                        // gains two headers: 200 + 300 + 3420 + 2 * 12 = 3944.
                        ThreeBlocks(s);
                        s.DoFreeBlock(*s.AllocationRecord(1));
                        // The index is a position in the chain, so the 300-byte block is still
                        // number 2 after its neighbour is freed.
                        s.DoFreeBlock(*s.AllocationRecord(2));
                        s.DoCoalesceHeap();
                    },
                    kThreeBlocksLog + QStringList{Freed(200), Freed(300), LoadText(StringId::HeapCoalesced)},
                    {{100, 100}, {3944, 0}}, {3944, 1, 3944, 100}, {{1, 1, 3, 1}}, {1},
                    FormatResource(StringId::MergedBlocks, 1, 3), {}, true, false},
        SessionCase{"SmallAllocationsFillA1KHeap",
                    [](HeapSession &s) {
                        s.DoCreateHeap(1024);
                        // The call makes 1024 requests of one byte: 61 succeed and 963 fail,
                        // reported in one line each.
                        s.DoAllocate1K(1);
                    },
                    {Created(1024), FormatResource(StringId::SmallAllocationWorked, std::int64_t{1}, 61),
                     Error(FormatResource(StringId::SmallAllocationFailed, std::int64_t{1}, 963))},
                    SixtyOneBlocks(), {0, 0, 0, 61}, {{0, 0, 1, 61}}, FirstIndices(61),
                    FormatResource(StringId::SplitBlockInto, 0, 61), {}, true, false},
        SessionCase{"Destroy",
                    [](HeapSession &s) {
                        s.DoCreateHeap(4096);
                        s.DoDestroyHeap();
                    },
                    {Created(4096), LoadText(StringId::HeapFreed)}, {}, {0, 0, 0, 0}, {{0, 0, 1, 0}}, {},
                    LoadText(StringId::ReleasedHeap), {}, true, false},
        SessionCase{"UndoOfAnAllocation",
                    [](HeapSession &s) {
                        s.DoCreateHeap(4096);
                        s.DoAllocate(100);
                        // The runs stay those of the allocation, {0, 0, 1, 2}, but only block 0 is
                        // marked, as the chain shown has one block again.
                        s.Undo();
                    },
                    {Created(4096), Allocated(100), FormatResource(StringId::Undid, FormatResource(StringId::StepAllocate, std::int64_t{100}))},
                    {{4056, 0}}, {4056, 1, 4056, 0}, {{0, 0, 1, 2}}, {0},
                    FormatResource(StringId::Undid, FormatResource(StringId::StepAllocate, std::int64_t{100})), {}, true, true},
        SessionCase{"RedoOfAnAllocation",
                    [](HeapSession &s) {
                        s.DoCreateHeap(4096);
                        s.DoAllocate(100);
                        s.Undo();
                        s.Redo();
                    },
                    {Created(4096), Allocated(100), FormatResource(StringId::Undid, FormatResource(StringId::StepAllocate, std::int64_t{100})),
                     FormatResource(StringId::Redid, FormatResource(StringId::StepAllocate, std::int64_t{100}))},
                    {{100, 100}, {3944, 0}}, {3944, 1, 3944, 100}, {{0, 0, 1, 2}}, {0, 1},
                    FormatResource(StringId::SplitBlock, 0), {}, true, false},
        SessionCase{"UndoOfTheCreate",
                    [](HeapSession &s) {
                        s.DoCreateHeap(4096);
                        // Undoing the first step leaves no heap, hence no blocks, zero figures and
                        // nothing more to undo.
                        s.Undo();
                    },
                    {Created(4096), FormatResource(StringId::Undid, FormatResource(StringId::StepCreate, std::int64_t{4096}))},
                    {}, {0, 0, 0, 0}, {{0, 0, 0, 1}}, {},
                    FormatResource(StringId::Undid, FormatResource(StringId::StepCreate, std::int64_t{4096})), {}, false, true},
        SessionCase{"UserCommandsRecordTheirLines",
                    [](HeapSession &s) {
                        // After the 100-byte block 3944 bytes are left: 245 small blocks use 3920
                        // and one more takes the last 24, so 246 of 1024 requests succeed and the
                        // destroy removes 247 blocks.
                        s.CreateHeap(4096);
                        s.Allocate(100);
                        s.AllocateSmall();
                        s.Select(0);
                        s.FreeSelected();
                        // The only free block has no free neighbour, so nothing merges, yet the
                        // command is logged and recorded.
                        s.CoalesceHeap();
                        s.DestroyHeap();
                    },
                    {Created(4096), Allocated(100), FormatResource(StringId::SmallAllocationWorked, std::int64_t{1}, 246),
                     Error(FormatResource(StringId::SmallAllocationFailed, std::int64_t{1}, 778)), Freed(100),
                     LoadText(StringId::HeapCoalesced), LoadText(StringId::HeapFreed)},
                    {}, {0, 0, 0, 0}, {{0, 0, 247, 0}}, {}, LoadText(StringId::ReleasedHeap),
                    {"create 4096", "alloc 100", "alloc1k 1", "free 0", "coalesce", "destroy"}, true, false},
        SessionCase{"UndoTakesTheRecordedLineBack",
                    [](HeapSession &s) {
                        s.CreateHeap(4096);
                        s.Allocate(100);
                        s.Allocate(200);
                        // Only the line of the undone command leaves the script; the two before it
                        // stay.
                        s.Undo();
                    },
                    {Created(4096), Allocated(100), Allocated(200), FormatResource(StringId::Undid, FormatResource(StringId::StepAllocate, std::int64_t{200}))},
                    {{100, 100}, {3944, 0}}, {3944, 1, 3944, 100}, {{1, 1, 1, 2}}, {1},
                    FormatResource(StringId::Undid, FormatResource(StringId::StepAllocate, std::int64_t{200})),
                    {"create 4096", "alloc 100"}, true, true}),
    hwtest::CaseName());

} // namespace

::testing::Environment *const kApplication = ::testing::AddGlobalTestEnvironment(new CoreApplication);
