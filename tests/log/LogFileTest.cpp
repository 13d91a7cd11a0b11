// Saving the log: the bytes of the file, the dialog and the message box through their seams,
// and real failures (a missing folder, a full device, a file-size limit) that leave the old
// file as it was.
#include "tests/support/EventClock.h"
#include "tests/log/LogTestSupport.h"
#include "tests/support/DialogSeams.h"
#include "tests/support/FileContents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <optional>

#include <sys/resource.h>
#include <sys/stat.h>

using resources::StringId;

using testsupport::ReadAll;
using testsupport::WriteAll;

namespace {

// Saves an EventLog to real files and checks the bytes, the dialog request and the message boxes.
// A test puts a path in `chosen`, which the dialog seam gives as its answer, adds entries and
// calls SaveLog; leaving it empty stands for Cancel. Afterwards ReadAll shows the target,
// `messages` the boxes, and FolderEntries whether another file was left in the temporary folder.
// The fixed clock gives each entry the time 14:03:59, so whole lines can be compared.
class SaveLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
    }

    void Add(const QString &text) { list.AddEvent(new TraceComment(-1, text)); }
    // Needs at least one entry. The expected lines take the thread text from the log instead of
    // spelling it out.
    QString Thread() const { return list.Entry(0)->GetThreadText(); }
    QString FailureText(const QString &path, const char *reason) const
    {
        return "File open failed\n" + path + "\n" + reason;
    }
    // QDir::System adds special files and broken links, which QDir::Files alone leaves out.
    QStringList FolderEntries() const { return QDir(folder.path()).entryList(QDir::Files | QDir::System); }

    eventtest::ScopedClock clock{&eventtest::FixedClock};
    QTemporaryDir folder;
    EventLog list;
    DialogSeams seams;
    // These references bind to members of `seams`, so they must be declared after it; assigning to
    // `chosen` sets the dialog's answer.
    std::optional<QString> &chosen = seams.answer;
    std::vector<FileDialogRequest> &requests = seams.requests;
    QStringList &messages = seams.boxes;
};

TEST_F(SaveLogTest, ThreeEntriesGiveExactlyThreeCrLfLines)
{
    chosen = folder.filePath("three.log");
    Add("Coalesced heap");
    list.AddEvent(new TraceFormatError(-1, StringId::HeapCreationFailed, std::size_t{256}));
    // An empty message still makes a line: number, thread and time, then the two separating
    // spaces.
    Add(QString());
    list.SaveLog();

    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].title, "Save Log File As");
    EXPECT_EQ(requests[0].filter, "Log files (*.log)|*.log|All files (*.*)|*.*|");
    EXPECT_EQ(requests[0].defaultExtension, "log");
    EXPECT_TRUE(messages.empty());

    // The first number is read from the log, and the test fixes only that the next two follow by
    // one. The format pads to three digits, so 7 becomes 007.
    const int first = list.Entry(0)->sequence;
    const QString thread = Thread();
    const QString expected = QString::asprintf("%03d|      ", first) + thread + "14:03:59  Coalesced heap\r\n" +
                             QString::asprintf("%03d|      ", first + 1) + thread + "14:03:59  Heap creation failed 256K\r\n" +
                             QString::asprintf("%03d|      ", first + 2) + thread + "14:03:59  \r\n";
    EXPECT_EQ(ReadAll(*chosen), expected.toLatin1());
    EXPECT_EQ(FolderEntries(), QStringList{"three.log"}); // nothing left beside it
}

TEST_F(SaveLogTest, SequenceNumbersRunOnAfterAClearAndASecondSaveReplacesTheFirst)
{
    chosen = folder.filePath("again.log");
    Add("before");
    const int before = list.Entry(0)->sequence;
    list.SaveLog();
    Add("also before");
    list.Clear();
    Add("after");
    list.SaveLog();
    // "before" has number n, "also before" n + 1 and "after" n + 2, since Clear does not restart
    // the count. The exact comparison also shows that the first save's line is gone.
    EXPECT_EQ(ReadAll(*chosen), (QString::asprintf("%03d|      ", before + 2) + Thread() + "14:03:59  after\r\n").toLatin1());
}

TEST_F(SaveLogTest, BeyondAsciiIsUtf8AndALineBreakCannotSplitAnEntry)
{
    chosen = folder.filePath("text.log");
    Add(QString::fromUtf8("Saved caf\u00e9 \u2192 \u6587\u4ef6"));
    Add("two\r\nlines");
    list.SaveLog();
    const QByteArray bytes = ReadAll(*chosen);
    EXPECT_TRUE(bytes.contains(QString::fromUtf8("14:03:59  Saved caf\u00e9 \u2192 \u6587\u4ef6\r\n").toUtf8()));
    // The carriage return and the line feed each become a space, hence two spaces between the
    // words.
    EXPECT_TRUE(bytes.contains("14:03:59  two  lines\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 2);
    // As many line feeds as CR LF pairs means that no bare line feed is left inside an entry.
    EXPECT_EQ(bytes.count('\n'), 2);
}

TEST_F(SaveLogTest, AnEntryCutOnScreenIsSavedWhole)
{
    chosen = folder.filePath("long.log");
    const QString message(3 * EventLog::kShownLength, QLatin1Char('L'));
    Add(message);
    // Confirms that the display really cuts this message; otherwise the check of the saved text
    // would prove nothing.
    ASSERT_LT(list.ShownDisplayText(0).size(), message.size());
    list.SaveLog();
    EXPECT_TRUE(ReadAll(*chosen).endsWith(("14:03:59  " + message + "\r\n").toLatin1()));
}

TEST_F(SaveLogTest, CancelWritesNothingAndShowsNothing)
{
    // `chosen` is left empty, so the dialog is asked once and answers with no path.
    Add("entry");
    list.SaveLog();
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(FolderEntries().isEmpty());
}

TEST_F(SaveLogTest, AMissingFolderGivesTheSystemsReason)
{
    chosen = folder.filePath("missing/inner/x.log");
    Add("entry");
    list.SaveLog();
    EXPECT_EQ(messages, QStringList{FailureText(*chosen, "No such file or directory")});
    EXPECT_TRUE(FolderEntries().isEmpty());
}

TEST_F(SaveLogTest, AFullDeviceGivesTheSystemsReason)
{
    // On Linux this device can be opened, but every write to it fails with ENOSPC.
    chosen = QStringLiteral("/dev/full");
    Add("entry");
    list.SaveLog();
    EXPECT_EQ(messages, QStringList{FailureText(*chosen, "No space left on device")});
    struct stat info {};
    ASSERT_EQ(::stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode)); // written in place, never replaced
}

// A write that fails midway, for real: the file-size limit stops the temporary file.
TEST_F(SaveLogTest, AFailedWriteLeavesTheOldFileAsItWas)
{
    chosen = folder.filePath("kept.log");
    const QByteArray old = "the old log\r\n";
    ASSERT_TRUE(WriteAll(*chosen, old));
    // 3000 messages of 44 characters come to 132000 bytes before any prefix, far above the limit
    // of 4096 set below.
    for (int i = 0; i < 3000; ++i)
        Add("a line long enough to pass the limit quickly");

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with EFBIG, which gives
    // the "File too large" expected below.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered; an unprivileged process may raise that again up to the hard
    // limit, but not the hard limit itself.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    list.SaveLog();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The handler comes back after the limit: the other way round, a write past 4096 bytes in
    // between could end the test program.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(messages, QStringList{FailureText(*chosen, "File too large")});
    EXPECT_EQ(ReadAll(*chosen), old);
    EXPECT_EQ(FolderEntries(), QStringList{"kept.log"});
}

TEST_F(SaveLogTest, ReplacingKeepsTheFilesModeAndWritesThroughASymbolicLink)
{
    const QString real = folder.filePath("real.log");
    ASSERT_TRUE(WriteAll(real, "old\r\n"));
    // 0640 is neither the usual 0644 of a new file nor the 0600 of a temporary one, so a mode that
    // was not carried over shows.
    ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0640), 0);
    chosen = folder.filePath("link.log");
    ASSERT_TRUE(QFile::link(real, *chosen));
    Add("new");
    list.SaveLog();
    EXPECT_TRUE(messages.isEmpty());
    // Renaming a new file over the chosen path would have replaced the link itself and left
    // real.log with its old text.
    EXPECT_TRUE(QFileInfo(*chosen).isSymLink());
    EXPECT_TRUE(ReadAll(real).endsWith("14:03:59  new\r\n"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(real).constData(), &info), 0);
    // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

} // namespace
