// The command line: how arguments are read, the real program run without a display (help,
// version, render, the one-line refusal), a script opened at start and a file dropped on the
// window.
#include "MainWindowFixture.h"

#include "tests/support/CaseName.h"
#include "app/RunMainWindow.h"
#include "app/CommandLine.h"
#include "platform/Text.h"
#include "tests/support/DialogSeams.h"
#include "tests/support/FileContents.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <ostream>

using namespace resources;

namespace {

struct ParseCase {
    const char *name;
    QStringList arguments;
    CommandLine::Mode mode;
    QString script = {};
    bool each = false;
    ImageFormat format = ImageFormat::png;
};

void PrintTo(const ParseCase &row, std::ostream *out) { *out << row.name; }

using Mode = CommandLine::Mode;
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
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReadsTheArguments)
{
    const ParseCase &row = GetParam();
    const CommandLine line = ParseCommandLine(row.arguments);
    EXPECT_EQ(line.mode, row.mode) << line.error.toStdString();
    EXPECT_EQ(line.error.isEmpty(), row.mode != Mode::usageError);
    if (row.mode == Mode::window || row.mode == Mode::render) {
        EXPECT_EQ(line.script, row.script);
        EXPECT_EQ(line.each, row.each);
        EXPECT_EQ(line.format, row.format);
    }
}

INSTANTIATE_TEST_SUITE_P(Arguments, ParseTest, ::testing::ValuesIn(kParses),
                         hwtest::CaseName());

// The real program, with no display of any kind in its environment.
struct ProgramRun {
    int exitCode = -1;
    bool crashed = false;
    QString out;
    QString err;
};

ProgramRun RunProgram(const QStringList &arguments, const QString &folder = QString())
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(QStringLiteral(HW_PROGRAM), arguments);
    EXPECT_TRUE(process.waitForFinished(60000));
    ProgramRun run;
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    // Qt's own note about a missing runtime folder is not the program's.
    for (const QString &line : QString::fromLocal8Bit(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (!line.startsWith(QLatin1String("QStandardPaths:")))
            run.err += line + QLatin1Char('\n');
    return run;
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        WriteScript(QStringLiteral("demo.script"), "create 4096\r\nalloc 100\r\n\r\ncapture \"first.bmp\"\r\n"
                                                   "alloc 200\r\nfree 0\r\nalloc 5000\r\ncapture \"second.bmp\"\r\n");
    }
    void WriteScript(const QString &name, const QByteArray &bytes) const
    {
        ASSERT_TRUE(testsupport::WriteAll(folder.filePath(name), bytes));
    }
    QString Out(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

TEST_F(ProgramTest, HelpAndVersionNeedNoDisplay)
{
    const ProgramRun help = RunProgram({"--help"});
    EXPECT_EQ(help.exitCode, 0);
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
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith(QLatin1String("heapwright: cannot open a display"))) << run.err.toStdString();
}

TEST_F(ProgramTest, ABadOptionGetsTheUsage)
{
    const ProgramRun run = RunProgram({"--render", "demo.script", "--out", "o", "--format", "gif"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(UsageText().section(QLatin1Char('\n'), 0, 0))) << run.err.toStdString();
    EXPECT_FALSE(QDir(Out("o")).exists());
}

TEST_F(ProgramTest, RenderWritesAnImageAtEachCapture)
{
    const ProgramRun run = RunProgram({"--render", "demo.script", "--out", "images"}, folder.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("images/demo-0001.png\nimages/demo-0002.png\n"));
    // The allocation that does not fit is part of the story: reported, not a failure.
    EXPECT_EQ(run.err, QStringLiteral("heapwright: %1\n").arg(platform::FormatResource(StringId::AllocationFailed, std::int64_t{5000})));
    EXPECT_EQ(QDir(Out("images")).entryList(QDir::Files), QStringList({"demo-0001.png", "demo-0002.png"}));
    EXPECT_FALSE(QFile::exists(Out("first.bmp"))) << "a render writes only into its folder";
    EXPECT_NE(testsupport::ReadAll(Out("images/demo-0001.png")), testsupport::ReadAll(Out("images/demo-0002.png")));
}

TEST_F(ProgramTest, RenderEachLineGivesTheSameBytesTwice)
{
    for (const char *format : {"png", "svg"}) {
        SCOPED_TRACE(format);
        const QStringList common{"--render", "demo.script", "--each", "--size", "640,480", "--format", format};
        const ProgramRun first = RunProgram(common + QStringList{"--out", "a"}, folder.path());
        const ProgramRun second = RunProgram(common + QStringList{"--out", "b"}, folder.path());
        ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
        ASSERT_EQ(second.exitCode, 0);
        // Seven lines that are not empty, one image after each.
        const QStringList files = QDir(Out("a")).entryList(QDir::Files);
        EXPECT_EQ(files.size(), 7);
        EXPECT_EQ(QDir(Out("b")).entryList(QDir::Files), files);
        for (const QString &file : files)
            EXPECT_EQ(testsupport::ReadAll(Out("a/" + file)), testsupport::ReadAll(Out("b/" + file))) << file.toStdString();
        QDir(Out("a")).removeRecursively();
        QDir(Out("b")).removeRecursively();
    }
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

TEST_F(ProgramTest, RenderFailsOnAMissingScriptAndOnABadLine)
{
    const ProgramRun missing = RunProgram({"--render", "absent.script", "--out", "m"}, folder.path());
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains(platform::FormatResource(StringId::FileOpenFailed, QStringLiteral("absent.script"))))
        << missing.err.toStdString();

    WriteScript(QStringLiteral("bad.script"), "create 1024\r\nallocate 10\r\ncapture \"x\"\r\n");
    const ProgramRun bad = RunProgram({"--render", "bad.script", "--out", "m"}, folder.path());
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, QStringLiteral("m/bad-0001.png\n")) << "the images are written all the same";
    EXPECT_TRUE(bad.err.contains(platform::FormatResource(StringId::UnknownScriptOperation, 1, QStringLiteral("allocate 10"))));
}

// The window opened with a file, as the file manager opens it.
class OpenAtStartTest : public ::testing::Test {
protected:
    // Runs the main window with the file; answers once the window has what it loads
    // (or a box), then closes it.
    void Open(const QString &path)
    {
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            MainWindow *window = RunningWindow();
            if (!window || (window->ScriptBuffer().isEmpty() && seams.boxes.isEmpty()))
                return;
            script = window->ScriptBuffer();
            log.clear();
            for (int i = 0; i < window->findChild<EventLog *>()->Count(); ++i)
                log << window->findChild<EventLog *>()->Entry(i)->GetDisplayText();
            window->close();
        });
        poll.start();
        RunMainWindow(path);
    }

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
    EXPECT_EQ(script, QStringList({"create 2048", "alloc 10"}));
    EXPECT_TRUE(seams.boxes.isEmpty());
}

TEST_F(OpenAtStartTest, AMissingFileGetsTheMessageBox)
{
    Open(QStringLiteral("/nonexistent/start.script"));
    ASSERT_EQ(seams.boxes.size(), 1);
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
    const QPoint at = target->mapFrom(window.get(), centre);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(window->ScriptBuffer(), QStringList({"alloc 1", "alloc 2"}));

    // Something that is no local file is refused.
    QMimeData text;
    text.setText(QStringLiteral("alloc 3"));
    QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &refused);
    EXPECT_FALSE(refused.isAccepted());
}

} // namespace
