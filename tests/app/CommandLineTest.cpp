// The command line: how arguments are read, the real program run without a display (help,
// version, render, the one-line refusal), a script opened at start and a file dropped on the
// window.
#include "MainWindowFixture.h"

#include "tests/support/CaseName.h"
#include "app/RunMainWindow.h"
#include "app/CommandLine.h"
#include "app/TerminalText.h"
#include "platform/FileName.h"
#include "resources/Text.h"
#include "resources/Translation.h"
#include "tests/support/DialogSeams.h"
#include "tests/support/FileContents.h"
#include "tests/support/KilledSave.h"
#include "ProgramRun.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QApplication>
#include <QImage>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <ostream>
#include <unistd.h>

using namespace resources;

namespace {

// One command line and what must be read from it. The defaults are expectations too: a row that
// leaves out zoom still demands 1. Rows are filled by position, so a new member belongs at the
// end.
struct ParseCase {
    const char *name;
    QStringList arguments;
    CommandLine::Mode mode;
    QString script = {};
    bool each = false;
    ImageFormat format = ImageFormat::png;
    std::optional<std::uint32_t> heapSize = {};
    int zoom = 1;
    std::optional<QPoint> pointer = {};
    bool caption = false;
};

void PrintTo(const ParseCase &row, std::ostream *out) { *out << row.name; }

using Mode = CommandLine::Mode;
// Some rows show which rule wins. Help is answered even beside a --render without --out. The
// ending .REP counts as a trace like .rep. The size 4294967296 is 2 to the power 32, one more than
// a 32-bit number can hold, and must be refused rather than wrapped to 0.
const ParseCase kParses[] = {
    {"Nothing", {}, Mode::window},
    {"AFile", {"demo.script"}, Mode::window, "demo.script"},
    {"Help", {"--render", "x", "--help"}, Mode::help},
    {"Version", {"--version"}, Mode::version},
    {"Render", {"--render", "a.script", "--out", "o"}, Mode::render, "a.script"},
    {"RenderEachSvg", {"--each", "--format", "svg", "--render", "a.script", "--out", "o", "--size", "800,600"},
     Mode::render, "a.script", true, ImageFormat::svg},
    {"UnknownOption", {"--colour"}, Mode::usageError},
    {"RenderWithoutOut", {"--render", "a.script"}, Mode::usageError},
    {"RenderWithoutFile", {"--render"}, Mode::usageError},
    {"BadSize", {"--render", "a", "--out", "o", "--size", "800x600"}, Mode::usageError},
    {"ZeroSize", {"--render", "a", "--out", "o", "--size", "0,600"}, Mode::usageError},
    {"BadFormat", {"--render", "a", "--out", "o", "--format", "bmp"}, Mode::usageError},
    {"RenderOptionAlone", {"--each", "a.script"}, Mode::usageError},
    {"TwoFiles", {"a.script", "b.script"}, Mode::usageError},
    {"DashFile", {"--", "-odd.script"}, Mode::window, "-odd.script"},
    // Qt's own options are Qt's to take, with their values; any other single-dash word is not.
    {"QtStyleWithRender", {"--render", "a.script", "--out", "o", "-style", "fusion"}, Mode::render, "a.script"},
    {"QtOptionsAroundAFile", {"-style=fusion", "-reverse", "--platform", "xcb", "a.script"}, Mode::window, "a.script"},
    {"QtOptionWithoutItsValue", {"-style"}, Mode::usageError},
    {"SingleDashUnknown", {"-bogus"}, Mode::usageError},
    // A trace opens in the window, on the heap given with --heap-size when there is one.
    {"ATrace", {"run.rep"}, Mode::window, "run.rep"},
    {"ATraceWithItsHeap", {"--heap-size", "65536", "run.REP"}, Mode::window, "run.REP", false, ImageFormat::png, 65536},
    {"HeapSizeWithAScript", {"--heap-size", "4096", "a.script"}, Mode::usageError},
    {"HeapSizeAlone", {"--heap-size", "4096"}, Mode::usageError},
    {"HeapSizeInKilobytes", {"--heap-size", "64K", "run.rep"}, Mode::usageError},
    {"HeapSizeZero", {"--heap-size", "0", "run.rep"}, Mode::usageError},
    {"HeapSizeBeyond32Bits", {"--heap-size", "4294967296", "run.rep"}, Mode::usageError},
    {"HeapSizeWithoutItsValue", {"run.rep", "--heap-size"}, Mode::usageError},
    // --render and --figures play a trace on the heap given, as the window does.
    {"HeapSizeWithRender", {"--render", "a.rep", "--out", "o", "--heap-size", "4096"}, Mode::render, "a.rep", false,
     ImageFormat::png, 4096},
    {"HeapSizeWithFigures", {"--figures", "a.rep", "--heap-size", "4096"}, Mode::figures, "a.rep", false, ImageFormat::png, 4096},
    {"HeapSizeWithRenderOfAScript", {"--render", "a.script", "--out", "o", "--heap-size", "4096"}, Mode::usageError},
    {"HeapSizeWithFiguresOfAScript", {"--figures", "a.script", "--heap-size", "4096"}, Mode::usageError},
    // The map zoomed by one of its steps, and the pointer resting on it, in every image.
    {"RenderZoomedWithThePointer", {"--render", "a.script", "--out", "o", "--zoom", "8", "--pointer", "120,0"}, Mode::render,
     "a.script", false, ImageFormat::png, {}, 8, QPoint(120, 0)},
    {"ZoomBetweenSteps", {"--render", "a", "--out", "o", "--zoom", "3"}, Mode::usageError},
    {"ZoomBeyondTheLargest", {"--render", "a", "--out", "o", "--zoom", "128"}, Mode::usageError},
    {"ZoomZero", {"--render", "a", "--out", "o", "--zoom", "0"}, Mode::usageError},
    {"PointerNotAPoint", {"--render", "a", "--out", "o", "--pointer", "120"}, Mode::usageError},
    {"PointerWithoutRender", {"--pointer", "1,1", "a.script"}, Mode::usageError},
    {"ZoomWithFigures", {"--figures", "a.script", "--zoom", "2"}, Mode::usageError},
    // The caption and the page are of the memory map, made by a render.
    {"RenderCaptionedPage", {"--caption", "--render", "a.script", "--format", "html", "--out", "o"}, Mode::render, "a.script",
     false, ImageFormat::html, {}, 1, {}, true},
    {"CaptionAlone", {"--caption", "a.script"}, Mode::usageError},
    {"CaptionWithFigures", {"--figures", "a.script", "--caption"}, Mode::usageError},
    {"CaptionOfTheWindow", {"--render", "a.script", "--out", "o", "--window", "--caption"}, Mode::usageError},
    {"PageOfTheWindow", {"--render", "a.script", "--out", "o", "--window", "--format", "html"}, Mode::usageError},
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReadsTheArguments)
{
    const ParseCase &row = GetParam();
    const CommandLine line = ParseCommandLine(row.arguments);
    EXPECT_EQ(line.mode, row.mode) << line.error.toStdString();
    // An error text must be there for a usage error and must be absent in the other modes, so
    // neither can appear without the other.
    EXPECT_EQ(line.error.isEmpty(), row.mode != Mode::usageError);
    // Help, version and usage errors do not promise anything about the remaining fields, so these
    // are compared just for the modes that use them. The Help row, for one, names a script that
    // its expectation leaves out.
    if (row.mode == Mode::window || row.mode == Mode::render || row.mode == Mode::figures) {
        EXPECT_EQ(line.script, row.script);
        EXPECT_EQ(line.each, row.each);
        EXPECT_EQ(line.format, row.format);
        EXPECT_EQ(line.heapSize, row.heapSize);
        EXPECT_EQ(line.zoom, row.zoom);
        EXPECT_EQ(line.pointer, row.pointer);
        EXPECT_EQ(line.caption, row.caption);
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, ParseTest, ::testing::ValuesIn(kParses),
                         hwtest::CaseName());

// Runs the real program as a separate process. Each test has a temporary folder of its own, with
// demo.script in it, so files written by one test are not found by another.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // Between the two captures the script allocates 200, frees entry 0 and asks for 5000,
        // which a heap of 4096 cannot give. So the two images differ, one failure is reported, and
        // four lines change the heap: the create, two allocations and the free.
        WriteScript(QStringLiteral("demo.script"), "create 4096\r\nalloc 100\r\n\r\ncapture \"first.bmp\"\r\n"
                                                   "alloc 200\r\nfree 0\r\nalloc 5000\r\ncapture \"second.bmp\"\r\n");
    }
    void WriteScript(const QString &name, const QByteArray &bytes) const
    {
        ASSERT_TRUE(testsupport::WriteAll(folder.filePath(name), bytes));
    }
    // Gives the full path for looking at results from the test process, while the program itself
    // gets relative names and runs with the folder as its working directory.
    QString Out(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

TEST_F(ProgramTest, HelpAndVersionNeedNoDisplay)
{
    const ProgramRun help = RunProgram({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The whole output is compared with the text built in this process, so an extra line or a
    // warning on standard output fails the test.
    EXPECT_EQ(help.out, UsageText());
    const ProgramRun version = RunProgram({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, VersionText() + QLatin1Char('\n'));
}

TEST_F(ProgramTest, WithoutADisplayTheWindowSaysSoInOneLine)
{
    const ProgramRun run = RunProgram({});
    EXPECT_FALSE(run.crashed) << "no abort, no core dump";
    EXPECT_EQ(run.exitCode, 1);
    // One line break means one line: further messages from the toolkit would raise the count.
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(QLatin1String("heapwright: cannot open a display"))) << run.err.toStdString();
}

TEST_F(ProgramTest, ABadOptionGetsTheUsage)
{
    const ProgramRun run = RunProgram({"--render", "demo.script", "--out", "o", "--format", "gif"});
    // Exit code 2 stands for a command line that cannot be used, as opposed to 1 for work that
    // failed.
    EXPECT_EQ(run.exitCode, 2);
    // section() from 0 to 0 takes the first line of the usage text, which is enough to show that
    // the usage was printed.
    EXPECT_TRUE(run.err.contains(UsageText().section(QLatin1Char('\n'), 0, 0))) << run.err.toStdString();
    EXPECT_FALSE(QDir(Out("o")).exists());
}

TEST_F(ProgramTest, RenderWritesAnImageAtEachCapture)
{
    // The second argument is the working directory, which is why the relative script and output
    // names work and the printed paths are relative too.
    const ProgramRun run = RunProgram({"--render", "demo.script", "--out", "images"}, folder.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The image names come from the script's name and a running number, not from the names in the
    // capture lines.
    EXPECT_EQ(run.out, QStringLiteral("images/demo-0001.png\nimages/demo-0002.png\n"));
    // The allocation that does not fit is part of the story: reported, not a failure.
    EXPECT_EQ(run.err, QStringLiteral("heapwright: %1\n").arg(resources::FormatResource(StringId::AllocationFailed, std::int64_t{5000})));
    EXPECT_EQ(QDir(Out("images")).entryList(QDir::Files), QStringList({"demo-0001.png", "demo-0002.png"}));
    EXPECT_FALSE(QFile::exists(Out("first.bmp"))) << "a render writes only into its folder";
    // Equal bytes here would mean that both images were made from the same state of the heap.
    EXPECT_NE(testsupport::ReadAll(Out("images/demo-0001.png")), testsupport::ReadAll(Out("images/demo-0002.png")));
}

TEST_F(ProgramTest, RenderEachLineGivesTheSameBytesTwice)
{
    for (const char *format : {"png", "svg"}) {
        SCOPED_TRACE(format);
        // Both runs share these arguments and differ only in the output folder, so a difference in
        // the bytes cannot come from the options.
        const QStringList common{"--render", "demo.script", "--each", "--size", "640,480", "--format", format};
        const ProgramRun first = RunProgram(common + QStringList{"--out", "a"}, folder.path());
        const ProgramRun second = RunProgram(common + QStringList{"--out", "b"}, folder.path());
        ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
        ASSERT_EQ(second.exitCode, 0);
        // One image after each of the four lines that change the heap: create, two allocations
        // and a free (not the captures, nor the allocation that does not fit).
        const QStringList files = QDir(Out("a")).entryList(QDir::Files);
        EXPECT_EQ(files.size(), 4);
        EXPECT_EQ(QDir(Out("b")).entryList(QDir::Files), files);
        for (const QString &file : files)
            EXPECT_EQ(testsupport::ReadAll(Out("a/" + file)), testsupport::ReadAll(Out("b/" + file))) << file.toStdString();
        // Both formats use the same two folders. Without the removal the second pass would find
        // the files of the first as well and count eight instead of four.
        QDir(Out("a")).removeRecursively();
        QDir(Out("b")).removeRecursively();
    }
}

// Lines before "create" have no heap to show; without --size the map is 800 pixels wide.
TEST_F(ProgramTest, RenderEachStartsAtTheHeapAndGivesAWideMap)
{
    // The size line gives a width without a height, which makes it a bad line. The heap exists
    // from the third line on, so the images belong to the create and the allocation, numbered 1
    // and 2.
    WriteScript(QStringLiteral("titled.script"), "# a title\r\nsize 900\r\ncreate 4096\r\nalloc 100\r\n");
    const ProgramRun run = RunProgram({"--render", "titled.script", "--each", "--out", "t"}, folder.path());
    EXPECT_EQ(run.exitCode, 1) << "the size line without a height fails the render";
    EXPECT_EQ(run.out, QStringLiteral("t/titled-0001.png\nt/titled-0002.png\n"));
    QImage first;
    ASSERT_TRUE(first.load(Out("t/titled-0001.png")));
    EXPECT_GE(first.width(), 800);
    // The right side is the image's top left pixel stretched over the whole area. An image of one
    // colour would equal it, so being different proves that something is drawn.
    EXPECT_NE(first, first.copy(0, 0, 1, 1).scaled(first.size())) << "the first image shows the new heap, not a blank map";
}

TEST_F(ProgramTest, RenderOfTheWholeWindowHasTheWindowsSize)
{
    // Larger than the offscreen platform's screen, which must not bound it.
    const ProgramRun run = RunProgram({"--render", "demo.script", "--window", "--size", "1280,900", "--out", "w"}, folder.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    QImage image;
    ASSERT_TRUE(image.load(Out("w/demo-0001.png")));
    EXPECT_EQ(image.size(), QSize(1280, 900));
}

// The pointer resting on the map marks the block under it and shows the map's own tooltip
// beside it in the window's image; the map zoomed shows its zoom in the status bar. Nothing of
// it reaches the terminal.
TEST_F(ProgramTest, RenderShowsThePointersTooltipAndTheZoom)
{
    // The two runs share the script, the view and the size; the pointer and the zoom are the whole
    // difference between them.
    const QStringList window{"--render", "demo.script", "--window", "--size", "1000,640"};
    const ProgramRun plain = RunProgram(window + QStringList{"--out", "plain"}, folder.path());
    const ProgramRun posed = RunProgram(window + QStringList{"--out", "posed", "--pointer", "100,20", "--zoom", "2"}, folder.path());
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    ASSERT_EQ(posed.exitCode, 0) << posed.err.toStdString();
    EXPECT_EQ(posed.err, plain.err) << "what the script itself reports, and nothing more";
    QImage before;
    QImage after;
    ASSERT_TRUE(before.load(Out("plain/demo-0001.png")));
    ASSERT_TRUE(after.load(Out("posed/demo-0001.png")));
    // The loop below reads both images at the same coordinates, so their sizes have to agree
    // first.
    ASSERT_EQ(after.size(), before.size());
    // The tooltip's panel, in the palette's tooltip colour, below and right of the pointer.
    const QRgb tipColour = QApplication::palette().color(QPalette::ToolTipBase).rgb();
    // A pixel counts when it has the tooltip colour and also differs from the plain image. Parts
    // of the window that have this colour anyway are thus left out.
    int tipPixels = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (after.pixel(x, y) != before.pixel(x, y) && after.pixel(x, y) == tipColour)
                ++tipPixels;
    // A lower bound is used instead of an exact number, since the area of the panel depends on its
    // text and font.
    EXPECT_GT(tipPixels, 2000) << "no tooltip panel in the image";
    // The zoom and the pointer hold for every image of the script.
    ASSERT_TRUE(after.load(Out("posed/demo-0002.png")));
    EXPECT_NE(after, QImage(Out("plain/demo-0002.png")));
}

TEST_F(ProgramTest, RenderFailsOnAMissingScriptAndOnABadLine)
{
    const ProgramRun missing = RunProgram({"--render", "absent.script", "--out", "m"}, folder.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains(resources::FormatResource(StringId::FileOpenFailed, QStringLiteral("absent.script"))))
        << missing.err.toStdString();

    // The second line is no known operation. The capture after it must still be carried out, which
    // shows that a bad line does not stop the script.
    WriteScript(QStringLiteral("bad.script"), "create 1024\r\nallocate 10\r\ncapture \"x\"\r\n");
    const ProgramRun bad = RunProgram({"--render", "bad.script", "--out", "m"}, folder.path());
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, QStringLiteral("m/bad-0001.png\n")) << "the images are written all the same";
    // Lines are counted from 0 in this message, so the second line is reported as 1.
    EXPECT_TRUE(bad.err.contains(resources::FormatResource(StringId::UnknownScriptOperation, 1, QStringLiteral("allocate 10"))));
}

// A trace renders as the window plays it: the heap's create, then an image after each operation
// that changes the heap; one the window refuses renders nothing.
TEST_F(ProgramTest, RenderPlaysATraceOnTheHeapGiven)
{
    // The trace holds two allocations and a free of the first block. Together with the create line
    // put before them, that makes four changes and so four images.
    WriteScript(QStringLiteral("run.rep"), "2\n3\na 0 100\na 1 200\nf 0\n");
    const ProgramRun run = RunProgram({"--render", "run.rep", "--each", "--heap-size", "4096", "--out", "r"}, folder.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err, QString());
    EXPECT_EQ(run.out, QStringLiteral("r/run-0001.png\nr/run-0002.png\nr/run-0003.png\nr/run-0004.png\n"));

    // On a heap too small, the allocation that fails and the free of the block it never made
    // are told as the log tells them, and are part of the story.
    WriteScript(QStringLiteral("small.rep"), "2\n3\na 0 100\na 1 400\nf 1\n");
    // Of the heap's 200 bytes, the first block takes 100 and the request for 400 fails. Images are
    // made for the create and the first allocation alone, as the later two operations leave the
    // heap unchanged.
    const ProgramRun small = RunProgram({"--render", "small.rep", "--each", "--heap-size", "200", "--out", "s"}, folder.path());
    EXPECT_EQ(small.exitCode, 0) << small.err.toStdString();
    EXPECT_EQ(small.out, QStringLiteral("s/small-0001.png\ns/small-0002.png\n"));
    // The [4] counts script lines from 0: a heading, the create, two allocations, then the free.
    // The name #1 was never given to a block, because its allocation failed.
    EXPECT_EQ(small.err, QStringLiteral("heapwright: %1\nheapwright: [4] No block is named #1; nothing changed\n")
                             .arg(resources::FormatResource(StringId::AllocationFailed, std::int64_t{400})));

    // Here a block is freed that was not allocated before. The trace is refused as a whole, so not
    // even the image of the empty heap is written. The message counts the trace's lines from 1.
    WriteScript(QStringLiteral("bad.rep"), "2\n1\nf 0\n");
    const ProgramRun bad = RunProgram({"--render", "bad.rep", "--each", "--out", "b"}, folder.path());
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, QString());
    EXPECT_TRUE(bad.err.contains(QStringLiteral("Trace line 3: Id 0 has no block"))) << bad.err.toStdString();
}

// The locale's language reaches what a render reports; the images and their names stay as they are.
TEST_F(ProgramTest, RenderReportsInTheLocalesLanguage)
{
    const ProgramRun english = RunProgram({"--render", "demo.script", "--out", "en"}, folder.path());
    // The last argument sets the language for this run alone; the false before it means that the
    // arguments are not a shell command.
    const ProgramRun german = RunProgram({"--render", "demo.script", "--out", "de"}, folder.path(), false, QStringLiteral("de"));
    EXPECT_EQ(german.exitCode, 0) << german.err.toStdString();
    EXPECT_EQ(german.out, QStringLiteral("de/demo-0001.png\nde/demo-0002.png\n"));
    resources::Translation translation{QLocale(QStringLiteral("de"))};
    // From here on FormatResource in this process gives German text, which the next line needs as
    // its expected value. Both programs have already finished by then.
    translation.Install();
    EXPECT_EQ(german.err, QStringLiteral("heapwright: %1\n").arg(resources::FormatResource(StringId::AllocationFailed, std::int64_t{5000})));
    // Were the translation missing, both sides of the comparison above would be English and still
    // agree; this line rules that out.
    EXPECT_NE(german.err, english.err);
    for (const QString &image : {QStringLiteral("demo-0001.png"), QStringLiteral("demo-0002.png")})
        EXPECT_EQ(testsupport::ReadAll(Out("de/" + image)), testsupport::ReadAll(Out("en/" + image))) << image.toStdString();
}

TEST_F(ProgramTest, QtOptionsAreTakenAndAnyOtherIsRefusedWithoutADisplay)
{
    // -style and its value belong to Qt, so they must neither be refused nor be taken for a second
    // file name.
    const ProgramRun styled = RunProgram({"--render", "demo.script", "--out", "s", "-style", "fusion"}, folder.path());
    EXPECT_EQ(styled.exitCode, 0) << styled.err.toStdString();
    EXPECT_EQ(styled.out, QStringLiteral("s/demo-0001.png\ns/demo-0002.png\n"));

    // Known to be wrong before any display is asked for.
    const ProgramRun bogus = RunProgram({"-bogus"});
    // Without a display the window itself would end with exit code 1. Getting 2 shows that the
    // option was refused before a display was needed.
    EXPECT_EQ(bogus.exitCode, 2);
    EXPECT_TRUE(bogus.err.startsWith(QLatin1String("heapwright: unknown option -bogus\n"))) << bogus.err.toStdString();
}

TEST_F(ProgramTest, ControlCharactersFromAScriptReachTheTerminalEscaped)
{
    // The bad line carries an escape sequence that sets a terminal's title and one that clears its
    // screen. The error message quotes the line, so these bytes would reach the terminal if they
    // were not rewritten.
    WriteScript(QStringLiteral("loud.script"), "create 1024\r\nallocate \x1b]0;owned\x07\x1b[2J\r\n");
    const ProgramRun run = RunProgram({"--render", "loud.script", "--out", "l"}, folder.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.contains(QChar(0x1b)) || run.err.contains(QChar(0x07))) << "raw escapes on stderr";
    // Each control character becomes a backslash, an x and two hex digits, while the printable
    // text around it stays as it was.
    EXPECT_TRUE(run.err.contains(QLatin1String("allocate \\x1b]0;owned\\x07\\x1b[2J"))) << run.err.toStdString();
}

TEST(TerminalText, ControlCharactersAndHeldBytesAreShownEscaped)
{
    // Letters beyond ASCII stay as they are, and so does a backslash already in the text, which is
    // not doubled.
    EXPECT_EQ(ShownOnTerminal(QStringLiteral("plain caf\u00e9 \\x41")), QStringLiteral("plain caf\u00e9 \\x41"));
    // Tab, delete and the upper control character 0x85 are escaped just like escape and bell;
    // there is no exception for white space.
    EXPECT_EQ(ShownOnTerminal(QString::fromLatin1("a\x1b[2J\x07\t\x7f") + QChar(0x85)), QStringLiteral("a\\x1b[2J\\x07\\x09\\x7f\\x85"));
    // The byte 0xff cannot occur in UTF-8. The decoded name has to keep it in some form, so that
    // it can be shown as the byte it was.
    EXPECT_EQ(ShownOnTerminal(platform::DecodeFileName("bad\xff")), QStringLiteral("bad\\xff"));
    // In UTF-16 this character is two surrogates, which must be recognised as a pair and not be
    // escaped one by one.
    EXPECT_EQ(ShownOnTerminal(QStringLiteral("\U0001F600")), QStringLiteral("\U0001F600")) << "a pair stays text";
}

// Names that are not UTF-8 are bytes the program must use as they are.
bool WriteBytesAt(const QByteArray &path, const QByteArray &bytes)
{
    // O_CLOEXEC keeps the descriptor from being inherited by programs that the tests start.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // write() may store fewer bytes than asked for; that counts as a failure here and is not
    // continued.
    const bool written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    // close() stands first in the condition so that it runs even when the write failed. It can
    // also report a late write error, which makes the result false.
    return ::close(fd) == 0 && written;
}

// Lists a folder through the system calls, so that names arrive as plain bytes without being
// decoded. A folder that cannot be opened gives an empty list, which then fails the comparison in
// the test.
QList<QByteArray> NamesIn(const QByteArray &folder)
{
    QList<QByteArray> names;
    if (DIR *dir = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                names << QByteArray(entry->d_name);
        ::closedir(dir);
    }
    // readdir() promises no order, so the names are sorted before they are compared with a fixed
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// Under the C locale as under a UTF-8 one: Qt reads arguments as UTF-8 whatever the locale.
TEST_F(ProgramTest, RenderTakesNamesThatAreNotUtf8AsTheirBytes)
{
    const QByteArray top = QFile::encodeName(folder.path());
    ASSERT_TRUE(WriteBytesAt(top + "/s\xff.script", "create 4096\r\ncapture \"x.bmp\"\r\n"));
    // With true as the last argument the text is run by a shell, where $HW stands for the program.
    // printf turns the octal \377 into the byte 0xff, giving a script name and a folder name that
    // are not valid UTF-8.
    const ProgramRun run =
        RunProgram({R"sh(LC_ALL=C exec "$HW" --render "$(printf 's\377.script')" --out "$(printf 'bad\377')")sh"}, folder.path(), true);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("bad\\xff/s\\xff-0001.png\n")) << "the bytes shown escaped";
    // The list has to match exactly: a folder created under a converted name would show up as a
    // different or an additional entry.
    EXPECT_EQ(NamesIn(top), QList<QByteArray>({"bad\xff", "demo.script", "s\xff.script"}));
    EXPECT_EQ(NamesIn(top + "/bad\xff"), QList<QByteArray>({"s\xff-0001.png"}));

    // An error about such a name shows the byte, escaped.
    const ProgramRun missing =
        RunProgram({R"sh(LC_ALL=C.UTF-8 exec "$HW" --render "$(printf 'gone\377.script')" --out o)sh"}, folder.path(), true);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QLatin1String("gone\\xff.script"))) << missing.err.toStdString();
    // QTemporaryDir cannot remove what it cannot name.
    ::unlink((top + "/bad\xff/s\xff-0001.png").constData());
    ::rmdir((top + "/bad\xff").constData());
    ::unlink((top + "/s\xff.script").constData());
}

// A save in place killed half way: the next start, a render here, says where the old content is.
TEST_F(ProgramTest, TheNextStartTellsOfASaveThatDidNotFinish)
{
    const QString cache = Out("cache");
    const QString target = Out("linked.script");
    ASSERT_TRUE(testsupport::WriteAll(target, QByteArray(3 << 20, 'O')));
    // The second hard link gives the file two names. Replacing it by renaming a new file over it
    // would leave the other name with the old content, so the content has to be written in place.
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(Out("other")).constData()), 0);
    const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
    // The cache is moved into the temporary folder, so the killed save and both runs share it and
    // the user's own cache is left alone. The programs inherit the variable, so it must stay set
    // until the second run has ended.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    ASSERT_TRUE(testsupport::KillSaveHalfWay(target, 4 << 20, 2 << 20));
    const ProgramRun first = RunProgram({"--render", "demo.script", "--out", "k"}, folder.path());
    const ProgramRun second = RunProgram({"--render", "demo.script", "--out", "k"}, folder.path());
    qputenv("XDG_CACHE_HOME", cacheBefore);
    const QString told = QStringLiteral("heapwright: ") + resources::FormatResource(StringId::SaveNotFinished, target,
                                                                                   target + QStringLiteral(".before-save"));
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_TRUE(first.err.startsWith(told + QLatin1Char('\n'))) << first.err.toStdString();
    // The second run uses the same cache as the first and must stay silent, so having told of the
    // save has to be remembered between two processes.
    EXPECT_FALSE(second.err.contains(told)) << "told once";
    // The copy must hold the whole old content, 3 << 20 = 3145728 bytes, and not just the part
    // that was overwritten.
    EXPECT_EQ(testsupport::ReadAll(target + QStringLiteral(".before-save")), QByteArray(3 << 20, 'O'));
}

// The window opened with a file, as the file manager opens it.
class OpenAtStartTest : public ::testing::Test {
protected:
    // Runs the main window with the file; answers once the window has what it loads
    // (or a box), then closes it.
    void Open(const QString &path, std::optional<std::uint32_t> heapSize = std::nullopt)
    {
        // RunMainWindow does not return before the window closes, so the results have to be
        // collected from inside its event loop. This timer does that every 10 milliseconds.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            MainWindow *window = RunningWindow();
            // Until the window exists and has either script lines or a message box to show for it,
            // the poll simply waits for the next tick. A file that gives neither would keep it
            // waiting, so the files used here must produce one of them.
            if (!window || (window->Session().ScriptBuffer().isEmpty() && seams.boxes.isEmpty()))
                return;
            // The script and the log are copied into the fixture because the window is gone once
            // RunMainWindow returns.
            script = window->Session().ScriptBuffer();
            // A further tick could come before the event loop ends; clearing first keeps the
            // entries from being collected twice.
            log.clear();
            for (int i = 0; i < window->findChild<EventLog *>()->Count(); ++i)
                log << window->findChild<EventLog *>()->Entry(i)->GetDisplayText();
            // Closing the window ends the event loop and lets Open return.
            window->close();
        });
        poll.start();
        RunMainWindow(path, heapSize);
    }

    // The window is created inside RunMainWindow and not handed out, so it is looked up among the
    // application's top-level widgets. The answer is null as long as it has not been created.
    static MainWindow *RunningWindow()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *window = qobject_cast<MainWindow *>(widget))
                return window;
        }
        return nullptr;
    }

    DialogSeams seams;
    QStringList script;
    QStringList log;
};

TEST_F(OpenAtStartTest, LoadsTheFileAsLoadScriptDoes)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("start.script"));
    ASSERT_TRUE(testsupport::WriteAll(path, "create 2048\r\nalloc 10\r\n"));
    Open(path);
    // The carriage returns are gone, and the line break at the end of the file adds no empty line.
    EXPECT_EQ(script, QStringList({"create 2048", "alloc 10"}));
    EXPECT_TRUE(seams.boxes.isEmpty());
}

TEST_F(OpenAtStartTest, OpensATraceAsScriptLinesOnTheHeapGiven)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("start.rep"));
    ASSERT_TRUE(testsupport::WriteAll(path, "1\n2\na 0 10\nf 0\n"));
    Open(path, 4096);
    // The trace arrives as script lines: a heading that tells where the heap size comes from, the
    // create with the 4096 given, and then the operations, with id 0 turned into the block name
    // #0.
    EXPECT_EQ(script, QStringList({"# Heap of 4096 bytes, as given", "create 4096", "alloc 10 as #0", "dealloc #0"}));
    EXPECT_TRUE(seams.boxes.isEmpty());
    // A refused trace says why in a box.
    ASSERT_TRUE(testsupport::WriteAll(path, "1\n1\nf 0\n"));
    // The same path now holds a trace that frees a block it did not allocate. Nothing is loaded,
    // so it is the message box that lets the poll in Open finish.
    Open(path);
    ASSERT_EQ(seams.boxes.size(), 1);
    EXPECT_TRUE(seams.boxes[0].contains(QStringLiteral("Id 0 has no block"))) << seams.boxes[0].toStdString();
}

TEST_F(OpenAtStartTest, ANameThatIsNotUtf8OpensThatFile)
{
    QTemporaryDir folder;
    const QByteArray path = QFile::encodeName(folder.path()) + "/start\xff.script";
    ASSERT_TRUE(WriteBytesAt(path, "create 2048\r\n"));
    // As main reads the arguments.
    QByteArray programName("heapwright");
    QByteArray argument = path;
    // Built as the system hands it to main: writable strings, the program's name first and a null
    // pointer after the last, which is not included in the count of 2.
    char *argv[] = {programName.data(), argument.data(), nullptr};
    const CommandLine line = ParseCommandLine(ArgumentsOf(2, argv));
    // The path goes through the same reading as a real argument before it is opened, so a byte
    // lost on the way would show up as a file that cannot be found.
    Open(line.script);
    EXPECT_TRUE(seams.boxes.isEmpty()) << seams.boxes.join(u'|').toStdString();
    EXPECT_EQ(script, QStringList({"create 2048"}));
    ::unlink(path.constData());
}

TEST_F(OpenAtStartTest, TheLogTellsFirstOfASaveThatDidNotFinish)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("linked.script"));
    ASSERT_TRUE(testsupport::WriteAll(target, QByteArray(3 << 20, 'O')));
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(folder.filePath("other")).constData()), 0);
    const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.filePath(QStringLiteral("cache"))));
    ASSERT_TRUE(testsupport::KillSaveHalfWay(target, 4 << 20, 2 << 20));
    const QString path = folder.filePath(QStringLiteral("start.script"));
    // The script to open is a different file from the one whose save was killed; the message is
    // about unfinished work in general, not about the file being opened.
    ASSERT_TRUE(testsupport::WriteAll(path, "create 2048\r\n"));
    Open(path);
    // Put back before the checks, since a failing ASSERT would leave the test at once with the
    // changed variable still set.
    qputenv("XDG_CACHE_HOME", cacheBefore);
    ASSERT_FALSE(log.isEmpty());
    // The entry is compared by its end, which leaves room for whatever the log puts before the
    // message.
    EXPECT_TRUE(log.first().endsWith(
        resources::FormatResource(StringId::SaveNotFinished, target, target + QStringLiteral(".before-save"))))
        << log.first().toStdString();
}

TEST_F(OpenAtStartTest, AMissingFileGetsTheMessageBox)
{
    Open(QStringLiteral("/nonexistent/start.script"));
    ASSERT_EQ(seams.boxes.size(), 1);
    // The text after the path is the reason for the failure; its wording is left open, but a
    // further line has to be there.
    EXPECT_TRUE(seams.boxes[0].startsWith(QStringLiteral("File open failed\n/nonexistent/start.script\n")));
}

TEST_F(MainWindowFixture, AFileDroppedOnTheWindowIsLoaded)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("dropped.script"));
    ASSERT_TRUE(testsupport::WriteAll(path, "alloc 1\r\nalloc 2\r\n"));

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // Where a person lets go: the middle of the window, on whatever control is there.
    const QPoint centre = window->rect().center();
    QWidget *target = window->childAt(centre);
    ASSERT_NE(target, nullptr);
    // A drop event carries its position in the coordinates of the widget that receives it, so the
    // window's centre is converted to those of the control found there.
    const QPoint at = target->mapFrom(window.get(), centre);
    // A drop is preceded by an enter event, and accepting that is what tells the source that a
    // drop is welcome. Both are sent to the control under the pointer, so the window must get them
    // from there.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(window->Session().ScriptBuffer(), QStringList({"alloc 1", "alloc 2"}));

    // A trace is opened as a trace.
    const QString trace = folder.filePath(QStringLiteral("dropped.rep"));
    ASSERT_TRUE(testsupport::WriteAll(trace, "1\n1\na 0 10\n"));
    QMimeData traceData;
    traceData.setUrls({QUrl::fromLocalFile(trace)});
    QDragEnterEvent traceEnter(at, Qt::CopyAction, &traceData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &traceEnter);
    EXPECT_TRUE(traceEnter.isAccepted());
    QDropEvent traceDrop(at, Qt::CopyAction, &traceData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &traceDrop);
    // The first line, the heading about the heap, is skipped. No size was given for this trace, so
    // its create line has 65536.
    EXPECT_EQ(window->Session().ScriptBuffer().mid(1), QStringList({"create 65536", "alloc 10 as #0"}));

    // A file whose name is not UTF-8, as a file manager sends it: the bytes percent-encoded.
    const QByteArray odd = QFile::encodeName(folder.path()) + "/dropped\xff.script";
    ASSERT_TRUE(WriteBytesAt(odd, "alloc 4\r\n"));
    QMimeData oddData;
    // The slashes are exempt from the encoding to keep the path in its parts, while the byte 0xff
    // becomes %FF. Going through a QString instead could lose that byte.
    oddData.setUrls({QUrl::fromEncoded("file://" + odd.toPercentEncoding("/"))});
    QDragEnterEvent oddEnter(at, Qt::CopyAction, &oddData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &oddEnter);
    EXPECT_TRUE(oddEnter.isAccepted());
    QDropEvent oddDrop(at, Qt::CopyAction, &oddData, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &oddDrop);
    // The buffer holds just this line, so a dropped file replaces the script that was there and is
    // not appended to it.
    EXPECT_EQ(window->Session().ScriptBuffer(), QStringList({"alloc 4"}));
    ::unlink(odd.constData());

    // Something that is no local file is refused.
    QMimeData text;
    // Plain text carries no file address, even though it reads like a script line. It is refused
    // on entering, so no drop event follows.
    text.setText(QStringLiteral("alloc 3"));
    QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

} // namespace
