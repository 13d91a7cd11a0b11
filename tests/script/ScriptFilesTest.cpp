#include "StandInHost.h"

#include "tests/support/DialogSeams.h"
#include "script/ScriptFileFormat.h"
#include "script/ScriptFiles.h"
#include "tests/support/FileContents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testsupport::ReadAll;
using testsupport::WriteAll;

namespace {

// Answers every file dialog with `answer` and every message box into `boxes`.
class ScriptFiles : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works with an invalid
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
    }

    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    // Hidden files are listed as well, so a temporary file left behind by a failed save shows up
    // whatever its name.
    QStringList FilesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    DialogSeams seams;
    // This and the next two references are short names for members of `seams`, which has to be
    // declared before them because members are initialised in declaration order. An empty `answer`
    // means that the user cancelled the dialog.
    std::optional<QString> &answer = seams.answer;
    std::vector<FileDialogRequest> &requests = seams.requests;
    QStringList &boxes = seams.boxes;
    StandInHost host;
};

TEST_F(ScriptFiles, SaveWritesCrLfLinesAndLoadGivesThemBack)
{
    answer = Path("three.script");
    host.session.SetRecording(true);
    host.buffer = {"create 4096", "  alloc 1 ", ""};
    SaveScript(host.session, host.window);
    EXPECT_EQ(ReadAll(*answer), QByteArray("create 4096\r\n  alloc 1 \r\n\r\n"));
    EXPECT_TRUE(host.session.IsRecording()) << "a save keeps the Record box";

    host.buffer = {"old"};
    LoadScript(host.session, host.window);
    EXPECT_EQ(host.buffer, QStringList({"create 4096", "  alloc 1 ", ""}));
    EXPECT_FALSE(host.session.IsRecording()) << "a load unticks the Record box";
    // The whole log is compared: one line for the save, with its path, and one for the load,
    // without it.
    EXPECT_EQ(host.LogTexts(), QStringList({QStringLiteral("C:Saving script file \"%1\"").arg(*answer),
                                            "C:Loading script file"}));
    EXPECT_TRUE(boxes.isEmpty());

    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_FALSE(requests[1].save);
    for (const FileDialogRequest &r : requests) {
        EXPECT_EQ(r.filter, QStringLiteral("Script files (*.script)|*.script|All files (*.*)|*.*|"));
        EXPECT_EQ(r.defaultExtension, QStringLiteral("script"));
    }
}

// Line ends are unified on saving, so a file with LF ends comes back with CR LF, and a last line
// without an end gains one. The other bytes, NUL and 0x80 to 0xFF included, stay as they were.
TEST_F(ScriptFiles, LoadedFilesRoundTripInCrLfForm)
{
    struct Case {
        const char *name;
        QByteArray file;
        QStringList lines;
        QByteArray saved;
    };
    QByteArray high;
    QString highLine;
    // Each byte from 0x80 to 0xFF is expected as the character with the same number, so the line
    // has 128 characters for 128 bytes.
    for (int b = 0x80; b <= 0xFF; ++b) {
        high.append(static_cast<char>(b));
        highLine.append(QChar(b));
    }
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    // The NUL row gives its lengths, 4 and 5, since the literal alone would end at the NUL. The
    // saved form is one byte longer for the added CR.
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\nc\r\n", {"a", "b", "c"}, "a\r\nb\r\nc\r\n"},
        {"LF only", "a\nb\nc\n", {"a", "b", "c"}, "a\r\nb\r\nc\r\n"},
        {"lone CR stays in the line", "a\rb\r\n", {"a\rb"}, "a\rb\r\n"},
        {"no final line end", "a\r\nb", {"a", "b"}, "a\r\nb\r\n"},
        {"empty lines", "\r\n\n  x  \r\n\r\n", {"", "", "  x  ", ""}, "\r\n\r\n  x  \r\n\r\n"},
        {"empty file", "", {}, ""},
        {"bytes 0x80 to 0xFF", high + "\n", {highLine}, high + "\r\n"},
        {"a NUL byte", QByteArray("a\0b\n", 4), {withNul}, QByteArray("a\0b\r\n", 5)},
    };
    for (const Case &c : cases) {
        answer = Path("in.script");
        ASSERT_TRUE(WriteAll(*answer, c.file));
        // The old content shows that a load replaces the buffer, even with nothing when the file
        // is empty.
        host.buffer = {"before"};
        LoadScript(host.session, host.window);
        EXPECT_EQ(host.buffer, c.lines) << c.name;
        // The save goes to a second file, so its content cannot be left over from the input.
        answer = Path("out.script");
        SaveScript(host.session, host.window);
        EXPECT_EQ(ReadAll(*answer), c.saved) << c.name;
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'|').toStdString();
}

TEST_F(ScriptFiles, FailedLoadsKeepTheBufferAndTheRecordBox)
{
    struct Case {
        const char *name;
        QString path;
        const char *reason;
    };
    const Case cases[] = {
        {"missing file", Path("missing.script"), "No such file or directory"},
        // Opening a folder for reading works; the read is what fails.
        {"a folder", dir.path(), "Is a directory"},
    };
    for (const Case &c : cases) {
        answer = c.path;
        // The rows share one host, so what the previous row recorded is cleared first.
        host.calls.clear();
        boxes.clear();
        host.session.SetRecording(true);
        host.buffer = {"keep", "me"};
        LoadScript(host.session, host.window);
        EXPECT_EQ(host.buffer, QStringList({"keep", "me"})) << c.name;
        EXPECT_TRUE(host.session.IsRecording()) << c.name;
        // The box shows the path and the system's error text, while the log line below has only
        // the path.
        EXPECT_EQ(boxes, QStringList(QStringLiteral("File open failed\n%1\n%2").arg(c.path, QLatin1String(c.reason))))
            << c.name;
        // Being the only call recorded, the error also shows that "Loading script file" is not
        // logged for a load that fails.
        EXPECT_EQ(host.calls, QStringList(QStringLiteral("E:File open failed for file \"%1\"").arg(c.path))) << c.name;
    }
}

TEST_F(ScriptFiles, CancelChangesNothing)
{
    answer.reset();
    host.session.SetRecording(true);
    host.buffer = {"a"};
    SaveScript(host.session, host.window);
    LoadScript(host.session, host.window);
    EXPECT_EQ(host.buffer, QStringList("a"));
    EXPECT_TRUE(host.session.IsRecording());
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_TRUE(boxes.isEmpty());
    // Both dialogs were really asked, so nothing changed because of the cancel and not because the
    // calls returned early.
    EXPECT_EQ(requests.size(), 2u);
}

TEST_F(ScriptFiles, FailedSavesReportAndKeepTheOldFile)
{
    struct Case {
        const char *name;
        QString path;
        QStringList lines;
        const char *reason;
        bool opened; // whether "Saving script file" was logged before the failure
    };
    // /dev/full can be opened but refuses the data, so "Saving script file" is already logged when
    // the write fails. The lone surrogate is found before that line is logged. Its row saves over
    // old.script itself, so the checks below show that the old content survives.
    const Case cases[] = {
        {"missing folder", Path("no/such/dir/x.script"), {"a"}, "No such file or directory", false},
        {"full device", QStringLiteral("/dev/full"), {"a"}, "No space left on device", true},
        {"lone surrogate", Path("old.script"), {"a", QStringLiteral("caf") + QChar(0xD800)},
         "Invalid or incomplete multibyte or wide character", false},
    };
    for (const Case &c : cases) {
        // Written afresh for each row, so that damage done by one row cannot carry over to the
        // next.
        ASSERT_TRUE(WriteAll(Path("old.script"), "old\r\n"));
        answer = c.path;
        host.calls.clear();
        boxes.clear();
        host.buffer = c.lines;
        SaveScript(host.session, host.window);
        EXPECT_EQ(boxes, QStringList(QStringLiteral("File open failed\n%1\n%2").arg(c.path, QLatin1String(c.reason))))
            << c.name;
        QStringList log;
        if (c.opened)
            log << QStringLiteral("C:Saving script file \"%1\"").arg(c.path);
        log << QStringLiteral("E:File open failed for file \"%1\"").arg(c.path);
        EXPECT_EQ(host.calls, log) << c.name;
        EXPECT_EQ(ReadAll(Path("old.script")), QByteArray("old\r\n")) << c.name;
        // The old file must be the only one in the folder, so a failed save may not leave a
        // partial or temporary file behind.
        EXPECT_EQ(FilesInDir(), QStringList("old.script")) << c.name;
    }
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device is written, never replaced";
}

// A write that fails half way (here at the process's file size limit) leaves the old file whole.
TEST_F(ScriptFiles, WriteFailingHalfWayKeepsTheOldFile)
{
    answer = Path("old.script");
    ASSERT_TRUE(WriteAll(*answer, "old\r\n"));
    // 5000 characters and a CR LF make 5002 bytes, well over the limit of 1000 set below, so the
    // write cannot complete.
    host.buffer = {QString(5000, u'x')};

    struct sigaction ignore {}, previous {};
    // By default SIGXFSZ ends the process. With the signal ignored, the write fails with "File too
    // large" instead, which is the error the save has to report.
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    rlimit small = saved;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Limit and signal handling belong to the whole process, so both are put back right after the
    // save, before any check can fail and before later tests write files.
    SaveScript(host.session, host.window);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_EQ(boxes, QStringList(QStringLiteral("File open failed\n%1\nFile too large").arg(*answer)));
    EXPECT_EQ(host.LogTexts().last(), QStringLiteral("E:File open failed for file \"%1\"").arg(*answer));
    EXPECT_EQ(ReadAll(*answer), QByteArray("old\r\n"));
    EXPECT_EQ(FilesInDir(), QStringList("old.script"));
}

#if !defined(__SANITIZE_ADDRESS__)
// Memory refused while the lines are made (here by an address-space limit that leaves less than
// the largest file needs) is a failed load with the system's reason, not the program's end.
TEST_F(ScriptFiles, MemoryRefusedWhileLoadingIsAFailedLoad)
{
    // Under valgrind the limit would cut valgrind's own memory instead.
    if (qEnvironmentVariable("LD_PRELOAD").contains(QStringLiteral("vgpreload")))
        GTEST_SKIP() << "an address-space limit does not work under valgrind";
    answer = Path("largest.script");
    // Each three-byte line becomes a QString of its own, so the list of lines needs many times the
    // memory of the file.
    ASSERT_TRUE(WriteAll(*answer, QByteArray("a\r\n").repeated(script::kMaxScriptFileBytes / 3)));
    host.buffer = {"old"};
    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    // The limit is set in a child process, because lowering the hard limit as well could not be
    // undone in the test process without privileges.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QFile status(QStringLiteral("/proc/self/status"));
        rlim_t used = 0;
        // The kernel gives VmSize in kB after a 7-character label, so a line with 200000 kB yields
        // 204800000 bytes. It is read in the child, just before the limit is set.
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmSize:"))
                    used = line.mid(7).trimmed().split(' ').front().toULongLong() * 1024;
        // What is already in use plus 128 MiB, so the child keeps running normally and only the
        // large load meets the limit.
        const rlimit limit{used + (rlim_t{128} << 20), used + (rlim_t{128} << 20)};
        ::setrlimit(RLIMIT_AS, &limit);
        LoadScript(host.session, host.window);
        // Checks made in the child would not reach the parent's results, so the boxes and the
        // buffer are sent as text, with '#' between them. The child then leaves with _exit, which
        // runs no destructors; otherwise it could delete the temporary folder that the parent
        // still uses.
        const QByteArray report = (boxes.join(u'|') + u'#' + host.buffer.join(u'|')).toUtf8();
        (void)!::write(result[1], report.constData(), static_cast<size_t>(report.size()));
        ::_exit(0);
    }
    ::close(result[1]);
    QByteArray report;
    char chunk[4096];
    // The loop ends when the last write end is closed, which is why the parent closed its own copy
    // first. Reading before waitpid keeps the child from blocking on a full pipe.
    for (ssize_t n; (n = ::read(result[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, n);
    ::close(result[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the load ended the program";
    // The "old" after '#' is the child's buffer, unchanged by the failed load.
    EXPECT_EQ(QString::fromUtf8(report), QStringLiteral("File open failed\n%1\nCannot allocate memory#old").arg(*answer));
}
#endif

TEST_F(ScriptFiles, ReplacingAFileKeepsItsPermissions)
{
    answer = Path("mode.script");
    ASSERT_TRUE(WriteAll(*answer, "old\r\n"));
    // Read and write for the owner and read for the group is 0640. The usual mode of a new file,
    // 0644, differs from it, so a replacement made with default permissions would be noticed.
    ASSERT_TRUE(QFile::setPermissions(*answer, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    host.buffer = {"new"};
    SaveScript(host.session, host.window);
    EXPECT_EQ(ReadAll(*answer), QByteArray("new\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(*answer).constData(), &st), 0);
    // The mask removes the file type bits and keeps the permission, set-id and sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

} // namespace
