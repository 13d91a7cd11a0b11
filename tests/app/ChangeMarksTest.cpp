// What the last operation changed, in the real window: the words for it and the marks on the
// map, after an operation and after its undo. Script > Step, line by line, then Play.
#include "ScriptWindowFixture.h"

#include "views/Gdi.h"
#include "tests/support/CaseName.h"
#include "resources/Text.h"
#include "views/ChangeMarks.h"
#include "views/HeapStatusBar.h"

#include <QImage>

#include <functional>
#include <ostream>

using namespace resources;
using resources::FormatResource;

namespace {

// One table row: setUp brings the heap to a known layout, operation is the single step whose words
// and marks are judged, and the other members hold what the window must show after it and after
// its undo. Marks are block positions in the heap as it stands at that moment, so marked and
// undoMarked can refer to different layouts.
struct MarkCase {
    const char *name;
    std::function<void(MainWindow &)> setUp;
    std::function<void(MainWindow &)> operation;
    QString text;
    std::vector<std::size_t> marked;
    QString undoText;
    std::vector<std::size_t> undoMarked;
};

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// MarkCase; without it a failing row is printed as raw bytes.
void PrintTo(const MarkCase &row, std::ostream *out) { *out << row.name; }

// An undo is told as the undoing of its step.
QString Undid(const QString &step) { return FormatResource(StringId::Undid, step); }

void Allocations(MainWindow &window, std::initializer_list<std::uint32_t> sizes)
{
    window.Session().DoCreateHeap(1024);
    for (const std::uint32_t size : sizes)
        window.Session().DoAllocate(size);
}

// The index must name an existing row, because its record is dereferenced directly.
void FreeEntry(MainWindow &window, int index) { window.Session().DoFreeBlock(*window.Session().AllocationRecord(index)); }

// In the Split row the one free block becomes allocated block 0 and free block 1, and both are
// marked. The undo leaves a single block again, hence {0}.
const MarkCase kMarks[] = {
    {"Split", [](MainWindow &w) { w.Session().DoCreateHeap(1024); }, [](MainWindow &w) { w.Session().DoAllocate(100); },
     FormatResource(StringId::SplitBlock, 0), {0, 1}, Undid(FormatResource(StringId::StepAllocate, std::int64_t{100})), {0}},
    {"Free", [](MainWindow &w) { Allocations(w, {100, 200}); }, [](MainWindow &w) { FreeEntry(w, 1); },
     FormatResource(StringId::FreedBlock, 1), {1}, Undid(FormatResource(StringId::StepFree, 1)), {1}},
    {"CoalesceOfThree",
     [](MainWindow &w) {
         // Blocks 1 and 2 are freed, and block 3 is the free rest of the heap. Coalescing joins
         // these three into block 1; the undo brings back 1, 2 and 3, so three blocks are marked
         // then.
         Allocations(w, {100, 100, 100});
         FreeEntry(w, 1);
         FreeEntry(w, 2);
     },
     [](MainWindow &w) { w.Session().DoCoalesceHeap(); }, FormatResource(StringId::MergedBlocks, 1, 3), {1},
     Undid(resources::LoadText(StringId::StepCoalesce)), {1, 2, 3}},
};

class ChangeMarksTest : public ScriptWindowFixture, public ::testing::WithParamInterface<MarkCase> {
protected:
    // Whether any pixel of the block's pieces in the map shows the mark colour, and whether
    // the block's own fill still shows between the mark and the outline.
    struct BlockPixels {
        // The two flags start at opposite values because one matching pixel sets marked, while one
        // mark pixel just inside the outline clears fillKept.
        bool marked = false;
        bool fillKept = true;
    };
    BlockPixels Pixels(const QImage &image, std::size_t block) const
    {
        BlockPixels found;
        // rgb() gives an opaque value, and pixels of an RGB32 image also read as opaque, so a
        // plain comparison works. The images passed in are converted to that format first.
        const QRgb mark = ChangeMarkColor().rgb();
        for (const Rect &r : Map()->Locations(block)) {
            // The bottom and right edges lie one past the last pixel, hence the strict comparisons
            // here and the minus one in the corner check below.
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    found.marked = found.marked || image.pixel(x, y) == mark;
            // The block's colour stays all along the inside of its outline.
            if (r.Width() > 2 && (image.pixel(r.left + 1, r.top + 1) == mark || image.pixel(r.right - 1, r.bottom - 1) == mark))
                found.fillKept = false;
        }
        return found;
    }

    void ExpectMarks(const std::vector<std::size_t> &marked) const
    {
        // Vectors compare element by element, so the expected indices must be in the order the
        // session and the map report them, which is ascending in this table.
        EXPECT_EQ(window->Session().ChangedBlockIndices(), marked);
        EXPECT_EQ(Map()->ChangeMarks(), marked);
        // The list outlines each marked row, no other row: its top edge is not the row's fill.
        const QImage rows = List()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int i = 0; i < List()->Count(); ++i) {
            const Rect row = FromQRect(List()->RowRect(i));
            const bool expected = std::find(marked.begin(), marked.end(), static_cast<std::size_t>(i)) != marked.end();
            EXPECT_EQ(List()->IsMarked(window->Session().AllocationRecord(i)->data), expected) << "row " << i;
            // An outlined row differs between the middle of its top edge and a point just inside
            // its corner. Comparing two pixels of the same row spares the test from knowing the
            // fill colour.
            EXPECT_EQ(rows.pixel(row.left + row.Width() / 2, row.top) != rows.pixel(row.left + 2, row.top + 1), expected)
                << "row " << i;
        }
        const QImage image = Map()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (std::size_t i = 0; i < Map()->blocks.size(); ++i) {
            const bool expected = std::find(marked.begin(), marked.end(), i) != marked.end();
            const BlockPixels pixels = Pixels(image, i);
            EXPECT_EQ(pixels.marked, expected) << "block " << i;
            EXPECT_TRUE(pixels.fillKept) << "block " << i;
        }
    }
};

TEST_P(ChangeMarksTest, NameAndMarkTheBlocksAnOperationAndItsUndoChanged)
{
    const MarkCase &row = GetParam();
    row.setUp(*window);
    row.operation(*window);
    EXPECT_EQ(window->StatusBar()->ChangeText(), row.text);
    ExpectMarks(row.marked);

    window->Undo();
    EXPECT_EQ(window->StatusBar()->ChangeText(), row.undoText);
    ExpectMarks(row.undoMarked);

    // The redo must give the same words and marks as the first run, not merely the same heap.
    window->Redo();
    EXPECT_EQ(window->StatusBar()->ChangeText(), row.text);
    ExpectMarks(row.marked);
}

INSTANTIATE_TEST_SUITE_P(Operations, ChangeMarksTest, ::testing::ValuesIn(kMarks),
                         hwtest::CaseName());

TEST_F(ScriptWindowFixture, AnOperationThatChangesNothingSaysSoAndMarksNothing)
{
    window->Session().DoCreateHeap(1024);
    window->Session().DoAllocate(100);
    window->Session().DoAllocate(5000); // does not fit
    EXPECT_EQ(window->StatusBar()->ChangeText(), resources::LoadText(StringId::NothingChanged));
    EXPECT_TRUE(Map()->ChangeMarks().empty());
    window->Session().DoDestroyHeap();
    EXPECT_EQ(window->StatusBar()->ChangeText(), resources::LoadText(StringId::ReleasedHeap));
    // The undo brings back two blocks, the allocated 100 bytes and the free rest, and marks both
    // because neither was there after the release.
    window->Undo();
    EXPECT_EQ(window->StatusBar()->ChangeText(), Undid(resources::LoadText(StringId::StepRelease)));
    EXPECT_EQ(Map()->ChangeMarks(), (std::vector<std::size_t>{0, 1}));
}

const QStringList kSteppedScript{"create 4096", "alloc 100", "", "alloc 200", "# between", "free 0",
                                 "coalesce",    "alloc1k 8", "free 9"};

TEST_F(ScriptWindowFixture, ThreeStepsThenPlayGiveWhatOnePlayGives)
{
    window->Session().ScriptBuffer() = kSteppedScript;
    ASSERT_TRUE(Choose(&MainMenu::playScript));
    // The results are copied into locals because ShowWindow puts a new window in place of this one
    // before the stepped run.
    const QStringList playedLog = MaskedLog();
    const std::vector<Block> playedBlocks = Blocks();
    const std::vector<std::ptrdiff_t> playedOffsets = Offsets();
    const std::vector<int> playedPauses = Counting().entriesAtPause;

    ShowWindow(std::make_unique<MainWindow>());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->Session().ScriptBuffer() = kSteppedScript;
    // Each step is waited for, as a person waits for the line to show.
    for (int i = 0; i < 3; ++i) {
        // The key goes to the focused widget, as from a keyboard, which is why the window had to
        // become active first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
        WaitForPlayEnd();
    }
    // The empty line is skipped: the third step played "alloc 200", "# between" comes next.
    EXPECT_EQ(window->Session().Player().Position().next, 4);
    OpenScriptMenu();
    EXPECT_EQ(Command(&MainMenu::stepScript)->text(), FormatResource(StringId::StepMenuItem, 4, QStringLiteral("# between")));
    // The free rest is 4096 - 28 - 36 - 300 = 3732 bytes, with 0 as its second number because
    // nothing is requested in it.
    EXPECT_EQ(Blocks(), (std::vector<Block>{{100, 100}, {200, 200}, {4096 - 28 - 36 - 300, 0}}));

    ASSERT_TRUE(Choose(&MainMenu::playScript));
    EXPECT_EQ(MaskedLog(), playedLog);
    EXPECT_EQ(Blocks(), playedBlocks);
    EXPECT_EQ(Offsets(), playedOffsets);
    EXPECT_EQ(Counting().entriesAtPause, playedPauses);
    EXPECT_EQ(window->Session().Player().Position(), PlayPosition{});
    OpenScriptMenu();
    EXPECT_EQ(Command(&MainMenu::stepScript)->text(), FormatResource(StringId::StepMenuItem, 0, QStringLiteral("create 4096")));
}

} // namespace
