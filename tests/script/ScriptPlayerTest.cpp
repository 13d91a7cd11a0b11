/*
 * Plays whole scripts on a StandInHost and compares the one ordered list it keeps of heap calls,
 * pauses, resizes and log texts. Each test fills the host's buffer, calls PlayToEnd, which handles
 * events until the player is done, and then reads the list. A table covers the commands and their
 * errors; separate tests look at the buffer after a play, at a captured file and at stopping
 * midway. Since everything lands in one list, a pause or message in the wrong place fails as
 * surely as a missing one.
 */
#include "StandInHost.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

struct PlayCase {
    const char *name;
    QStringList script;
    QStringList expected; // the host's calls and log texts, in order
    // When set, the host reports a heap from the start, so "create 4096" has to record "destroy"
    // first.
    bool heapBefore = false;
};

// GoogleTest finds this by argument-dependent lookup and shows the name in place of the raw bytes
// of the struct.
void PrintTo(const PlayCase &c, std::ostream *os) { *os << c.name; }

// Three list entries: a free block first, then two allocated ones.
char gRegion[64];
// The addresses must differ, because the host identifies a freed entry by its address. The sizes
// 4, 8 and 12 differ too, so the recorded text tells which record was passed.
const std::vector<BlockInfo> kThreeEntries = {
    {gRegion, 4, 0}, {gRegion + 16, 8, 5}, {gRegion + 36, 12, 12}};

// Must equal the text that StandInHost::ShowPause records for 100 milliseconds.
const QString kPause = QStringLiteral("pause 100");

// Lets the expected lists say PAUSE: {"alloc 0", "PAUSE", "alloc 0"} becomes "alloc 0", "pause
// 100", "alloc 0". Only an entry that is exactly this word is replaced.
QStringList WithPauses(std::initializer_list<QString> parts)
{
    QStringList out;
    for (const QString &p : parts)
        out << (p == QLatin1String("PAUSE") ? kPause : p);
    return out;
}

class PlayScriptTable : public ::testing::TestWithParam<PlayCase> {};

TEST_P(PlayScriptTable, CallsAndLogsInOrder)
{
    const PlayCase &c = GetParam();
    // Declared before the host, which keeps a plain pointer to it, so the window is destroyed
    // last.
    QWidget window;
    window.resize(4, 4);
    StandInHost host;
    host.window = &window;
    host.blocks = kThreeEntries;
    // Set directly and not through DoCreateHeap, which would add a "create" entry to the list.
    host.heap = c.heapBefore;
    host.buffer = c.script;
    host.PlayToEnd();
    EXPECT_EQ(host.calls, c.expected) << "expected: " << c.expected.join(u" | ").toStdString()
                                      << "\n  actual: " << host.calls.join(u" | ").toStdString();
}

const QString Q(const char16_t *s) { return QString::fromUtf16(s); }

// The rows fix when a pause falls: after alloc, alloc1k, coalesce or destroy, and only once
// another non-empty line follows. Create, free, size, comments and errors bring none, so "free 0",
// "free 2" runs straight through. Positions in error texts start at 0 and count blank lines: in
// {"", "x", "", "y"} the errors carry [1] and [3]. A free index of 99999999999 stops at 4294967295
// and is shown as -1, the same text as for "free -1".
INSTANTIATE_TEST_SUITE_P(
    Lines, PlayScriptTable,
    ::testing::Values(
        PlayCase{"blank lines do nothing", {"", "   ", "\t\r", Q(u"\u3000")}, {}},
        PlayCase{"upper case with spaces around", {"  ALLOC 4096  "}, {"alloc 4096"}},
        PlayCase{"two spaces before the number", {"alloc  4096"}, {"alloc 4096"}},
        PlayCase{"a tab does not split", {"alloc\t4096"}, {"E:[0] Unknown script operation \"alloc\t4096\""}},
        PlayCase{"no number asks for 0", {"alloc", "alloc x", "alloc 0"},
                 WithPauses({"alloc 0", "PAUSE", "alloc 0", "PAUSE", "alloc 0"})},
        PlayCase{"no prefix matching", {"allocate 10"}, {"E:[0] Unknown script operation \"allocate 10\""}},
        PlayCase{"arguments ignored", {"coalesce now", "destroy 5"}, WithPauses({"coalesce", "PAUSE", "destroy"})},
        PlayCase{"create replaces a heap", {"create 4096"}, {"destroy", "create 4096"}, true},
        PlayCase{"create without a heap", {"Create 64K"}, {"create 64"}},
        PlayCase{"create sets no pause", {"create 1024", "alloc1k 1", "create 1"},
                 WithPauses({"create 1024", "alloc1k 1", "PAUSE", "destroy", "create 1"})},
        PlayCase{"free past the list", {"free 3"}, {"E:[0] Bad index on Free request; index 3"}},
        PlayCase{"free -1 shows negative", {"free -1"}, {"E:[0] Bad index on Free request; index -1"}},
        PlayCase{"free of a huge number", {"free 99999999999"}, {"E:[0] Bad index on Free request; index -1"}},
        PlayCase{"free 0 passes a free block", {"free 0", "free 2"}, {"free entry 0 size 4", "free entry 2 size 12"}},
        PlayCase{"capture without a name", {"capture", "capture \""},
                 {"E:[0] capture command: Missing file name [capture]",
                  "E:[1] capture command: Missing file name [capture \"]"}},
        PlayCase{"capture without quotes", {"capture a.bmp"}, {"E:[0] capture command: Missing open quote [capture a.bmp]"}},
        PlayCase{"capture without close quote", {"capture \"a.bmp"},
                 {"E:[0] capture command: Missing close quote [capture \"a.bmp]"}},
        PlayCase{"capture of an empty path", {"capture \"\""},
                 {"E:File open failed for file \"\"", "E:No such file or directory"}},
        PlayCase{"three forms of size", {"size 800, 600", "size 800,600", "SIZE 8 00 ,6 00"},
                 {"C:Resizing wiindow to [800,600]", "resize 800x600", "C:Resizing wiindow to [800,600]",
                  "resize 800x600", "C:Resizing wiindow to [800,600]", "resize 800x600"}},
        PlayCase{"size missing a parameter", {"size 800", "size ,600", "size"},
                 {"E:[0] suze cinnabdL Missing parameter", "E:[1] suze cinnabdL Missing parameter",
                  "E:[2] suze cinnabdL Missing parameter"}},
        PlayCase{"size with bad parameters", {"size 800,abc", "size -800,600"},
                 {"E:[0] size command: Invalidate parameters [size 800,abc]",
                  "E:[1] size command: Invalidate parameters [size -800,600]"}},
        PlayCase{"comments", {"# a word", "#", "#alloc 5"}, {"C:Script \" a word\"", "C:Script \"\"", "C:Script \"alloc 5\""}},
        PlayCase{"alloc 1024 three times", {"alloc 1024", "alloc 1024", "alloc 1024"},
                 WithPauses({"alloc 1024", "PAUSE", "alloc 1024", "PAUSE", "alloc 1024"})},
        PlayCase{"pause waits for the next non-empty line", {"destroy", "", "  ", "bogus", "capture x"},
                 WithPauses({"destroy", "PAUSE", "E:[3] Unknown script operation \"bogus\"",
                             "E:[4] capture command: Missing open quote [capture x]"})},
        PlayCase{"pause before a comment, none after the last line", {"coalesce", "# seen", "alloc1k 7"},
                 WithPauses({"coalesce", "PAUSE", "C:Script \" seen\"", "alloc1k 7"})},
        PlayCase{"error positions count every line", {"", "x", "", "y"},
                 {"E:[1] Unknown script operation \"x\"", "E:[3] Unknown script operation \"y\""}},
        PlayCase{"keyword folding is ASCII only", {Q(u"\u0130ze 1,1"), Q(u"FREE 1")},
                 {Q(u"E:[0] Unknown script operation \"\u0130ze 1,1\""), "free entry 1 size 8"}}),
    hwtest::CaseName());

TEST(PlayScript, TrimsTheBufferAndRecordsNothing)
{
    StandInHost host;
    // Recording is on so that a played command which recorded itself would show up as an extra
    // line in the buffer.
    host.session.SetRecording(true);
    host.buffer = {"  ALLOC 4096  ", "", Q(u"\tfree 9 \u00A0"), "size 10,10"};
    host.PlayToEnd();
    EXPECT_EQ(host.buffer, QStringList({"ALLOC 4096", "", "free 9", "size 10,10"}));
    // Only the alloc leads to a pause, taken before the next non-empty line. The host has no
    // blocks, so "free 9" is an error.
    EXPECT_EQ(host.PausesTaken(), 1);
}

TEST(PlayScript, CaptureLineWritesTheWindowIntoTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QWidget window;
    window.resize(20, 10);
    StandInHost host;
    host.window = &window;
    const QString path = dir.filePath(QStringLiteral("shot one.bmp"));
    // The second space after the keyword ends up in the argument, and the one after the quote is
    // trimmed; neither may become part of the path, while the space in the file name must.
    host.buffer = {"alloc 1", QStringLiteral("capture  \"%1\" ").arg(path)};
    host.PlayToEnd();
    EXPECT_EQ(host.calls, WithPauses({"alloc 1", "PAUSE", QStringLiteral("C:Wrote capture file \"%1\"").arg(path)}));
    // A BMP header of 54 bytes, then four bytes for each pixel: 54 + 800 = 854. Rows of four-byte
    // pixels need no padding.
    EXPECT_EQ(QFileInfo(path).size(), 54 + 20 * 10 * 4);
}

// The line in progress is finished, and so is the pause that follows it, before the stop is
// reported with that line's index. When no line is left to skip, the play simply ends without a
// message.
TEST(PlayScript, AStopEndsThePlayBeforeTheNextLineAndSaysAfterWhichLine)
{
    struct Case {
        const char *name;
        // Counted from 0 with blank lines included, as in the log: 3 is "# note" in the second
        // case.
        qsizetype stopDuringLine; // the user asks to stop while this line is carried out
        QStringList lines;
        QStringList calls;
    };
    const Case cases[] = {
        {"during the first line", 0, {"alloc 1", "", "coalesce", "destroy"},
         WithPauses({"alloc 1", "PAUSE", "C:[0] Script stopped, no further lines played"})},
        {"blank lines are not asked about", 3, {"", "free 9", "", "# note", "destroy"},
         WithPauses({"E:[1] Bad index on Free request; index 9", "C:Script \" note\"",
                     "C:[3] Script stopped, no further lines played"})},
        {"after the last line nothing is said", 1, {"coalesce", "destroy"}, WithPauses({"coalesce", "PAUSE", "destroy"})},
    };
    for (const Case &c : cases) {
        // A new host for each case, as the list of calls and the connection below would otherwise
        // carry over.
        StandInHost host;
        // Stop is called from inside the signal, while the player is still busy with the line, so
        // the request is in place before it moves on. The captured references stay valid because
        // the connection ends with the host's player.
        QObject::connect(&host.player, &ScriptPlayer::linePlayed, [&host, &c](qsizetype index) {
            if (index == c.stopDuringLine)
                host.player.Stop();
        });
        host.buffer = c.lines;
        host.PlayToEnd();
        EXPECT_EQ(host.calls, c.calls) << c.name;
    }
}

} // namespace
