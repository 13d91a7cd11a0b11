// The script player in the real window, through the real "&Play script" command: each row is a
// script in the buffer; the log, the allocation list, the buffer and the pauses are compared.
#include "ScriptWindowFixture.h"

#include "platform/SystemError.h"
#include "resources/Text.h"
#include "tests/support/CaseName.h"

#include <QCloseEvent>
#include <QTimer>

#include <cerrno>
#include <optional>
#include <string>
#include <ostream>

using resources::StringId;

using namespace resources;
using namespace controls;
using resources::FormatResource;

namespace {

// Plays scripts through the menu command of a real window and compares what they leave behind. A
// table of rows drives one parameterised test; the tests after it cover what a row cannot express:
// an unavailable command, recording during a play, a close or Escape in mid-play, and the replay
// of a session recorded by clicks. A test fills the session's script buffer and then calls Choose,
// which waits for the play to end, so the checks that follow read a settled state. Expected log
// texts come from the string resources, with heap and block addresses masked on both sides.
constexpr const void *kAnyAddress = nullptr;

QString Masked(const QString &text) { return ScriptWindowFixture::MaskAddresses(text); }
// The null address is a filler: masking turns sixteen upper-case hex digits into ADDRESS here and
// in MaskedLog, so the texts match wherever the heap lies.
QString Created(std::int64_t size) { return Masked(FormatResource(StringId::HeapCreated, size, kAnyAddress)); }
QString Allocated(std::int64_t size) { return Masked(FormatResource(StringId::BlockAllocated, size, kAnyAddress)); }
QString AllocationFailed(std::int64_t size) { return FormatResource(StringId::AllocationFailed, size); }
// The size is that of the block, not of a request: freeing the untouched block of a 4096-byte heap
// reports 4056.
QString BlockFreed(std::int64_t size) { return Masked(FormatResource(StringId::BlockFreed, size, kAnyAddress)); }
QString HeapFreed() { return resources::LoadText(StringId::HeapFreed); }
QString Coalesced() { return resources::LoadText(StringId::HeapCoalesced); }

struct PlayCase {
    const char *name;
    QStringList script;
    // Line numbers inside the messages count from 0, blank lines included: "bogus", the sixth line
    // of its script, is reported as 5.
    QStringList log;
    // Pairs of block size and requested size, where a request of 0 marks a free block. A 4096-byte
    // heap starts with 4056 free bytes, and an allocation costs 12 bytes beside its own: 4056 -
    // 1024 - 12 = 3020, then 1984, then 948.
    std::vector<Block> blocks;
    // Needed where lines have outer white space, since a play writes the trimmed lines back: "
    // ALLOC 1024 \t" becomes "ALLOC 1024", its case kept.
    std::optional<QStringList> bufferAfter; // nothing: the script as it was
    // In these rows an allocation, even a refused one, and a coalesce lead to a pause, but not
    // until another non-blank line follows; create, free, size, comments and unknown lines lead to
    // none. Three allocations after a create thus give {2, 3}: the third is the last line and
    // takes no pause.
    std::vector<int> entriesAtPauses;       // the list's length at each pause taken
    // Measured with the window's frame; left empty, the size is not checked.
    std::optional<QSize> outerSize;
};

// Named, so that gtest prints the case rather than its raw bytes (padding included).
void PrintTo(const PlayCase &c, std::ostream *out) { *out << c.name; }

// The fixture already brings gtest's Test base, so the parameter comes from WithParamInterface;
// TestWithParam would add a second one.
class ScriptPlay : public ScriptWindowFixture, public ::testing::WithParamInterface<PlayCase> {};

// Named because the row needs it twice: as the script line and, whole, in the message that rejects
// it. A tab does not part the operation from its number, though several spaces do.
const QString kTab = QStringLiteral("alloc\t1024");

} // namespace

TEST_P(ScriptPlay, LogsHeapBufferAndPauses)
{
    const PlayCase &c = GetParam();
    window->Session().ScriptBuffer() = c.script;

    // Stops the test here if the command is disabled, as the comparisons below would then describe
    // a play that never ran.
    ASSERT_TRUE(Choose(&MainMenu::playScript));

    EXPECT_EQ(MaskedLog(), c.log);
    EXPECT_EQ(Blocks(), c.blocks);
    EXPECT_EQ(window->Session().ScriptBuffer(), c.bufferAfter.value_or(c.script));
    EXPECT_EQ(Counting().entriesAtPause, c.entriesAtPauses);
    // Passes without a check when no pause was taken; the comparison above is what fixes their
    // number.
    for (int length : Counting().pauseLengths)
        EXPECT_EQ(length, 100);
    if (c.outerSize) {
        EXPECT_EQ(window->frameGeometry().size(), *c.outerSize);
    }
    EXPECT_FALSE(Control<QCheckBox>(kRecordBox)->isChecked());
}

// The fields are positional: after the log come blocks, buffer, pauses and outer size, and {} in
// the last two optional places means "unchanged" and "not checked". In the longest row, alloc1k
// makes 188 + 836 = 1024 attempts. The 188 that succeed use up the 3020 free bytes, so the list
// holds the 1024-byte block and 188 small ones, 189 entries with no free one left; coalescing
// finds nothing to merge and the next pause sees 189 again.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ScriptPlay,
    ::testing::Values(
        PlayCase{"BlankLines", {"", "   ", "\t \r"}, {}, {}, QStringList{"", "", ""}, {}, {}},
        PlayCase{"UpperCaseAndOuterSpace",
                 {"create 4096", "  ALLOC 1024 \t"},
                 {Created(4096), Allocated(1024)},
                 {{1024, 1024}, {3020, 0}},
                 QStringList{"create 4096", "ALLOC 1024"},
                 {},
                 {}},
        PlayCase{"TwoSpacesBeforeTheNumber", {"create 4096", "alloc  1024"}, {Created(4096), Allocated(1024)}, {{1024, 1024}, {3020, 0}}, {}, {}, {}},
        PlayCase{"TabDoesNotSplit",
                 {"create 4096", kTab},
                 {Created(4096), FormatResource(StringId::UnknownScriptOperation, 1, kTab)},
                 {{4056, 0}},
                 {},
                 {},
                 {}},
        PlayCase{"ZeroBytes",
                 {"create 4096", "alloc", "alloc x", "alloc 0"},
                 {Created(4096), AllocationFailed(0), AllocationFailed(0), AllocationFailed(0)},
                 {{4056, 0}},
                 {},
                 {1, 1},
                 {}},
        PlayCase{"NoPrefixMatch", {"allocate 10"}, {FormatResource(StringId::UnknownScriptOperation, 0, QStringLiteral("allocate 10"))}, {}, {}, {}, {}},
        PlayCase{"ArgumentsIgnored",
                 {"create 4096", "alloc 1024", "free 0", "coalesce now", "destroy 5"},
                 {Created(4096), Allocated(1024), BlockFreed(1024), Coalesced(), HeapFreed()},
                 {},
                 {},
                 {2, 1},
                 {}},
        PlayCase{"CreateReplacesTheHeap",
                 {"create 4096", "create 2048"},
                 {Created(4096), HeapFreed(), Created(2048)},
                 {{2008, 0}},
                 {},
                 {},
                 {}},
        PlayCase{"FreePastTheList",
                 {"create 4096", "alloc 1024", "alloc 1024", "free 3"},
                 {Created(4096), Allocated(1024), Allocated(1024), FormatResource(StringId::BadFreeIndex, 3, 3)},
                 {{1024, 1024}, {1024, 1024}, {1984, 0}},
                 {},
                 {2, 3},
                 {}},
        PlayCase{"FreeMinusOne", {"free -1"}, {FormatResource(StringId::BadFreeIndex, 0, -1)}, {}, {}, {}, {}},
        PlayCase{"FreeZeroOnAFreeBlock", {"create 4096", "free 0"}, {Created(4096), BlockFreed(4056)}, {{4056, 0}}, {}, {}, {}},
        PlayCase{"CaptureArguments",
                 {"capture", "capture \"", "capture x.bmp", "capture \"x.bmp", "capture \"\""},
                 {FormatResource(StringId::CaptureMissingFileName, 0, QStringLiteral("capture")), FormatResource(StringId::CaptureMissingFileName, 1, QStringLiteral("capture \"")),
                  FormatResource(StringId::CaptureMissingOpenQuote, 2, QStringLiteral("capture x.bmp")), FormatResource(StringId::CaptureMissingCloseQuote, 3, QStringLiteral("capture \"x.bmp")),
                  FormatResource(StringId::FileOpenFailed, QString()), platform::SystemErrorText(ENOENT)},
                 {},
                 {},
                 {},
                 {}},
        PlayCase{"SizeForms",
                 {"size 800, 600", "size 700,500", "size 8 00 ,6 00"},
                 {FormatResource(StringId::Resizing, 800, 600), FormatResource(StringId::Resizing, 700, 500), FormatResource(StringId::Resizing, 800, 600)},
                 {},
                 {},
                 {},
                 QSize(800, 600)},
        PlayCase{"SizeErrors",
                 {"size 800", "size ,600", "size 800,abc", "size -800,600"},
                 {FormatResource(StringId::SizeMissingParameter, 0), FormatResource(StringId::SizeMissingParameter, 1), FormatResource(StringId::SizeInvalidParameters, 2, QStringLiteral("size 800,abc")),
                  FormatResource(StringId::SizeInvalidParameters, 3, QStringLiteral("size -800,600"))},
                 {},
                 {},
                 {},
                 {}},
        PlayCase{"Comments",
                 {"# a word", "#", "#alloc 5"},
                 {FormatResource(StringId::ScriptComment, QStringLiteral(" a word")), FormatResource(StringId::ScriptComment, QString()), FormatResource(StringId::ScriptComment, QStringLiteral("alloc 5"))},
                 {},
                 {},
                 {},
                 {}},
        PlayCase{"ThreeAllocationsPauseTwice",
                 {"create 4096", "alloc 1024", "alloc 1024", "alloc 1024"},
                 {Created(4096), Allocated(1024), Allocated(1024), Allocated(1024)},
                 {{1024, 1024}, {1024, 1024}, {1024, 1024}, {948, 0}},
                 {},
                 {2, 3},
                 {}},
        PlayCase{"PauseWaitsForTheNextNonBlankLineWhateverItIs",
                 {"create 4096", "alloc 1024", "", "# look", "alloc1k 1", "bogus", "coalesce", "size 1,1", "destroy"},
                 {Created(4096), Allocated(1024), FormatResource(StringId::ScriptComment, QStringLiteral(" look")),
                  FormatResource(StringId::SmallAllocationWorked, std::int64_t{1}, 188), FormatResource(StringId::SmallAllocationFailed, std::int64_t{1}, 836),
                  FormatResource(StringId::UnknownScriptOperation, 5, QStringLiteral("bogus")), Coalesced(),
                  FormatResource(StringId::Resizing, 1, 1), HeapFreed()},
                 {},
                 {},
                 {2, 189, 189},
                 {}}),
    hwtest::CaseName());

TEST_F(ScriptWindowFixture, AnEmptyBufferCannotBePlayed)
{
    // Nothing has been put in the buffer yet, so the command is disabled and Choose returns false
    // without triggering it.
    EXPECT_FALSE(Choose(&MainMenu::playScript));
    // One blank line is enough to enable the command, although playing it logs nothing.
    window->Session().ScriptBuffer() = QStringList{""};
    EXPECT_TRUE(Choose(&MainMenu::playScript));
    EXPECT_TRUE(LogTexts().isEmpty());
}

TEST_F(ScriptWindowFixture, PlayingWhileRecordingRecordsNothing)
{
    SetRecord(true);
    // The lines have no outer white space, so trimming cannot change them and any difference
    // afterwards would come from recording.
    window->Session().ScriptBuffer() = QStringList{"create 1024", "alloc 16", "coalesce", "free 0", "destroy", "size 900, 700"};
    const QStringList before = window->Session().ScriptBuffer();

    ASSERT_TRUE(Choose(&MainMenu::playScript));

    EXPECT_EQ(window->Session().ScriptBuffer(), before);
    EXPECT_TRUE(Control<QCheckBox>(kRecordBox)->isChecked());
}

// A close that the window system delivers during the first pause (the close box) stops the play
// there, and the window ends.
TEST_F(ScriptWindowFixture, ACloseDuringPlayStopsThePlayAndCloses)
{
    window->Session().ScriptBuffer() = QStringList{"create 4096", "alloc 1024", "alloc 1024", "alloc 1024"};
    // The fixture connected its counter first, and slots run in order of connection, so this pause
    // is counted before the close is queued. Posting rather than sending leaves delivery to the
    // event loop that runs during the pause. The single-shot connection keeps later pauses from
    // posting another close.
    QObject::connect(&window->Session().Player(), &ScriptPlayer::pausing, window.get(),
                     [this] { QCoreApplication::postEvent(window.get(), new QCloseEvent); }, Qt::SingleShotConnection);

    ASSERT_TRUE(Choose(&MainMenu::playScript));

    EXPECT_EQ(Counting().entriesAtPause, (std::vector<int>{2})) << "the close arrived during the first pause";
    // The first allocation and the free rest; a further played line would have made it three.
    EXPECT_EQ(Blocks().size(), 2u) << "no line was played after the close";
    EXPECT_FALSE(window->isVisible());
    // Tells this ending from QDialog's own handling of a close, which rejects.
    EXPECT_EQ(window->result(), QDialog::Accepted);
}

TEST_F(ScriptWindowFixture, ARecordedSessionPlaysBackToTheSameHeapAndLog)
{
    SetRecord(true);
    CreateHeapWithButton(16);
    Click(kAlloc1KButton);
    Click(kAlloc4KButton);
    Click(kAlloc2KButton);
    Click(kSmallAllocButton);
    // Entry 1 is the 4096-byte block, freed before its lower neighbour so that the coalesce has
    // adjacent free blocks to merge.
    SelectEntry(1);
    Click(kFreeBlockButton);
    SelectEntry(0);
    Click(kFreeBlockButton);
    Click(kCoalesceButton);
    Click(kAlloc1KButton);
    Click(kFreeHeapButton);
    auto *sizes = Control<QComboBox>(kHeapSizeBox);
    QTest::keyClick(sizes, Qt::Key_Up);
    ASSERT_EQ(sizes->currentData().toUInt(), 8192u);
    Click(kCreateHeapButton);
    // Cannot succeed, since the heap's own bookkeeping takes part of its 8192 bytes; the expected
    // script shows that a refused request is recorded too.
    Click(kAlloc8KButton);
    Click(kAlloc1KButton);

    // Copied, like the log, blocks and offsets below, because ShowWindow destroys this window
    // before the replay.
    const QStringList recorded = window->Session().ScriptBuffer();
    EXPECT_EQ(recorded, (QStringList{"create 16384", "alloc 1024", "alloc 4096", "alloc 2048", "alloc1k 1", "free 1",
                                     "free 0", "coalesce", "alloc 1024", "destroy", "create 8192", "alloc 8192",
                                     "alloc 1024"}));
    const QStringList log = MaskedLog();
    const std::vector<Block> blocks = Blocks();
    const std::vector<std::ptrdiff_t> offsets = Offsets();
    // With a single block the offsets would be just {0} and their comparison would prove nothing.
    ASSERT_GE(blocks.size(), 2u);

    // A fresh window starts without the first one's heap and log, so what is compared next comes
    // from the replay alone.
    ShowWindow(std::make_unique<MainWindow>());
    window->Session().ScriptBuffer() = recorded;
    ASSERT_TRUE(Choose(&MainMenu::playScript));

    EXPECT_EQ(MaskedLog(), log);
    EXPECT_EQ(Blocks(), blocks);
    EXPECT_EQ(Offsets(), offsets);
    EXPECT_EQ(window->Session().ScriptBuffer(), recorded);
}

namespace {

// At each pause of a play, notes whether the log's newest entry shows whole, and stops the play
// with Escape after a number of pauses, as a person would.
class LogWatchingWindow : public MainWindow {
public:
    // Connects in the constructor, so the watcher is in place before any play can start.
    LogWatchingWindow()
    {
        QObject::connect(&Session().Player(), &ScriptPlayer::pausing, this, [this] {
            // Without this the log might not yet have been laid out or scrolled for its newest
            // entry, and the measurement would be of an older state.
            QApplication::processEvents(); // what the person sees at this moment
            newestWhole.push_back(NewestEntryWhole());
            if (static_cast<int>(newestWhole.size()) == stopAfter)
                QTest::keyClick(this, Qt::Key_Escape);
        });
    }
    // Compares the last row's rectangle with the pane's client area, which a horizontal scroll bar
    // makes shorter. Needs at least one log entry, as the row index is the count less one; in a
    // play here the create line has logged by the first pause.
    bool NewestEntryWhole() const
    {
        auto *events = findChild<EventLog *>();
        const Rect last = events->RowRect(events->Count() - 1);
        return last.top >= 0 && last.bottom <= events->ClientRect().bottom;
    }
    // One flag for each pause, in order; its length also serves as the pause counter.
    std::vector<bool> newestWhole;
    // At 0 the play is never stopped, because the count is already 1 when first compared.
    int stopAfter = 0;
};

} // namespace

// While the log follows a play, its newest entry is never cut by the pane's bottom edge, at the
// opening size and at another height, also when a wide entry brings the horizontal scroll bar;
// nor is the stop's message.
TEST_F(ScriptWindowFixture, TheLogShowsItsNewestEntryWholeWhileFollowingAPlay)
{
    // 0 stands for the opening height, which is left alone.
    for (int height : {0, 577}) {
        ShowWindow(std::make_unique<LogWatchingWindow>());
        auto &watching = static_cast<LogWatchingWindow &>(*window);
        if (height > 0)
            window->resize(window->width(), height);
        // Lets the new height reach the layout before the play begins.
        QApplication::processEvents();
        // A line too wide for the pane brings the horizontal scroll bar in the middle.
        QStringList script{"create 65536"};
        for (int i = 0; i < 24; ++i)
            script << (i == 9 ? QStringLiteral("unknown ") + QString(120, u'w') : QStringLiteral("alloc 16"));
        window->Session().ScriptBuffer() = script;
        watching.stopAfter = 15; // after line 16: the failing line takes no pause

        ASSERT_TRUE(Choose(&MainMenu::playScript));

        SCOPED_TRACE(height);
        // Confirms that Escape took effect at that pause, and guards the indexing below.
        ASSERT_EQ(watching.newestWhole.size(), 15u);
        for (std::size_t i = 0; i < watching.newestWhole.size(); ++i)
            EXPECT_TRUE(watching.newestWhole[i]) << "newest entry cut at pause " << i;
        EXPECT_TRUE(LogTexts().last().startsWith("[16] Script stopped")) << LogTexts().last().toStdString();
        // The stop's message arrives after the last pause, so no flag covers it; it is laid out
        // here and measured separately.
        QApplication::processEvents();
        EXPECT_TRUE(watching.NewestEntryWhole()) << "the stop's message cut";
    }
}
