// Captures, logs and scripts saved where a save can go wrong: a missing folder, /dev/full, a
// full file system, a read-only file, a writable file in a folder that is not, a file with a
// second hard link, a file of another owner, a dangling symbolic link; and a save killed
// midway. Each case checks what the user is told and that nothing already there is lost.
#include "BadInputFixture.h"

#include "platform/FileBytes.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <thread>

using namespace resources;
using namespace controls;
using resources::FormatResource;

using testsupport::ReadAll;
using testsupport::WriteAll;

namespace {

// What the save finds at its path. The test's first switch builds each one and sets the expected
// error: the first four values end in a failure with a system error code, the last four in a save
// that works.
enum class Target {
    MissingFolder,
    DevFull,
    FullFileSystem,
    ReadOnlyFile,
    UnwritableFolder,
    HardLink,
    OtherOwner,
    DanglingLink,
};
// The three writers report a failure differently: a capture through two log entries and no box, a
// log through a box with no new log entry, a script through both a log entry and a box.
enum class Writer { Capture, Log, Script };

// `name` is only a pointer, so its text must outlive the case; the generator at the end keeps the
// strings in a static vector for that.
struct WriteCase {
    const char *name;
    Writer writer;
    Target target;
};

// The user that root acts as where a case needs one without root's rights.
constexpr uid_t kNobody = 65534;

// Root writes through any permission, so a case about permissions runs as nobody while it saves.
class ActingUser {
public:
    // Switches only when asked to and when the process is effectively root; any other user already
    // lacks root's rights and stays as it is.
    explicit ActingUser(bool asNobody) : switched(asNobody && ::geteuid() == 0)
    {
        if (switched) {
            // The group goes first: once the effective user is no longer root, the process may not
            // take on an arbitrary group.
            EXPECT_TRUE(::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0) << std::strerror(errno);
        }
    }
    ~ActingUser()
    {
        if (switched) {
            // The reverse order of the constructor: the user returns to root first, which brings
            // back the right to change the group. This works because only the effective ids were
            // changed.
            EXPECT_TRUE(::seteuid(0) == 0 && ::setegid(0) == 0);
        }
    }
    // A copy would have its own destructor and could restore root while the original is still
    // meant to act as nobody.
    ActingUser(const ActingUser &) = delete;
    ActingUser &operator=(const ActingUser &) = delete;

private:
    bool switched;
};

// A 64 KiB tmpfs filled to the last byte, holding one file that must survive.
class FullFileSystem {
public:
    explicit FullFileSystem(const QString &folder) : mountPoint(folder.toLocal8Bit())
    {
        // Mounting needs privileges the test may not have, so a failure is kept in `reason` and
        // `mounted` stays false, which lets the test skip the case instead of failing it.
        if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0) {
            reason = SystemText(errno);
            return;
        }
        mounted = true;
        // Has to be written before the filler, which leaves no room for it.
        EXPECT_TRUE(WriteAll(folder + QStringLiteral("/kept"), QByteArray("what was there before\r\n")));
        QFile filler(folder + QStringLiteral("/filler"));
        if (filler.open(QIODevice::WriteOnly)) {
            const QByteArray chunk(4096, 'f');
            // QFile buffers small writes, so only the flush shows whether the file system took the
            // chunk.
            while (filler.write(chunk) == chunk.size() && filler.flush()) {
            }
            // Fills what a whole 4096-byte chunk no longer fits into, trying 512, 256, 128 and so
            // on down to a single byte, each size until it fails.
            for (int bytes = 512; bytes >= 1; bytes /= 2)
                while (filler.write(chunk.left(bytes)) == bytes && filler.flush()) {
                }
        }
    }
    ~FullFileSystem()
    {
        // MNT_DETACH takes the mount out of the tree even while something in it is still open. It
        // has to be gone before the fixture's temporary folder is removed; the test holds this
        // object as a local, so it is destroyed earlier.
        if (mounted)
            ::umount2(mountPoint.constData(), MNT_DETACH);
    }
    bool mounted = false;
    QString reason;

private:
    QByteArray mountPoint;
};

// With `followLinks` false it describes the symbolic link itself rather than the file it leads to.
// A failed call is recorded as a test failure, and execution goes on.
struct stat StatOf(const QString &path, bool followLinks = true)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    EXPECT_EQ(followLinks ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st), 0) << name.constData();
    return st;
}

// Uses the one number for both user and group. Giving a file to another user takes root, so
// callers check for that first.
void Own(const QString &path, uid_t owner)
{
    EXPECT_EQ(::chown(QFile::encodeName(path).constData(), owner, owner), 0) << std::strerror(errno);
}

// Test names in listings, rather than the bytes of the case.
inline void PrintTo(const WriteCase &c, std::ostream *out) { *out << c.name; }

class WriteFault : public BadInput, public ::testing::WithParamInterface<WriteCase> {};

const QByteArray kOld("what was there before\r\n");

} // namespace

TEST_P(WriteFault, ReportsTheSystemsReasonOrSavesAndLosesNothing)
{
    const WriteCase &c = GetParam();
    // Read before ActingUser can change the effective user, since it decides which files must be
    // handed over to nobody.
    const bool root = ::geteuid() == 0;
    QString path = Path(QStringLiteral("file"));
    int code = 0; // the failure expected, or 0 for a save that works
    std::unique_ptr<FullFileSystem> full;
    bool asNobody = false;
    QByteArray kept = kOld;
    const QString folder = Path(QStringLiteral("folder"));
    ASSERT_TRUE(QDir().mkdir(folder));
    // Without root the folder could not be emptied afterwards while it is read-only.
    const auto writableAgain = qScopeGuard([&folder] { ::chmod(QFile::encodeName(folder).constData(), 0755); });
    // nobody must reach the files inside the private temporary folder
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    switch (c.target) {
    case Target::MissingFolder:
        path = Path(QStringLiteral("no/such/folder/file"));
        code = ENOENT;
        break;
    // Every write to this device fails as if the disk were full, with no mount needed.
    case Target::DevFull:
        path = QStringLiteral("/dev/full");
        code = ENOSPC;
        break;
    case Target::FullFileSystem:
        full = std::make_unique<FullFileSystem>(folder);
        if (!full->mounted)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << full->reason.toStdString();
        path = folder + QStringLiteral("/kept");
        kept = ReadAll(path);
        code = ENOSPC;
        break;
    case Target::ReadOnlyFile:
        path = folder + QStringLiteral("/file");
        ASSERT_TRUE(WriteAll(path, kOld));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        // With the folder owned by nobody too, a replacement file could be created and renamed
        // over the old one. The expected EACCES therefore shows that the file's own read-only mode
        // is respected.
        if (root) {
            Own(folder, kNobody);
            Own(path, kNobody);
        }
        asNobody = true;
        code = EACCES;
        break;
    case Target::UnwritableFolder:
        path = folder + QStringLiteral("/file");
        ASSERT_TRUE(WriteAll(path, kOld));
        // Only the file changes owner. Nobody can then write the file but cannot create another
        // beside it, so this save can succeed only in place; `code` stays 0.
        if (root)
            Own(path, kNobody);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
        asNobody = true;
        break;
    case Target::HardLink:
        path = folder + QStringLiteral("/file");
        ASSERT_TRUE(WriteAll(path, kOld));
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + QStringLiteral("/other")).constData()), 0);
        break;
    case Target::OtherOwner:
        if (!root)
            GTEST_SKIP() << "only root can save a file that another user owns and keep its owner";
        path = folder + QStringLiteral("/file");
        ASSERT_TRUE(WriteAll(path, kOld));
        Own(path, kNobody);
        break;
    case Target::DanglingLink:
        path = folder + QStringLiteral("/link");
        // The relative target resolves against the link's own folder, so a save through the link
        // has to create `folder/not-yet`.
        ASSERT_EQ(::symlink("not-yet", QFile::encodeName(path).constData()), 0);
        kept.clear();
        break;
    }
    // Taken before the save, for the two targets whose file must be the same one afterwards; the
    // others never compare it.
    const ino_t inode = c.target == Target::UnwritableFolder || c.target == Target::HardLink ? StatOf(path).st_ino : 0;

    // Something in every place that must survive: the buffer, the Record box, the log.
    Play({QStringLiteral("create 65536"), QStringLiteral("alloc1k 1")});
    window->Session().ScriptBuffer() = QStringList{QStringLiteral("create 1024"), QStringLiteral("alloc 8")};
    // False only for a capture that should succeed. A failing capture runs with true and must
    // still leave the two-line buffer as it was.
    SetRecord(c.writer != Writer::Capture || code != 0);
    const qsizetype before = LogTexts().size();
    AnswerFilesWith(path);

    QStringList failure;
    {
        // The scope covers the save alone, so the checks on files and owners below run with the
        // original rights again.
        const ActingUser user(asNobody);
        switch (c.writer) {
        case Writer::Capture:
            Click(kCaptureButton);
            EXPECT_TRUE(seams.boxes.isEmpty());
            if (code) {
                EXPECT_EQ(LogSince(before), (QStringList{FormatResource(StringId::FileOpenFailed, path), SystemText(code)}));
            } else {
                EXPECT_EQ(LogSince(before), QStringList(FormatResource(StringId::WroteCapture, path)));
            }
            break;
        case Writer::Log:
            Command(&MainMenu::saveLog);
            EXPECT_EQ(LogTexts().size(), before);
            failure = seams.boxes;
            break;
        case Writer::Script:
            Command(&MainMenu::saveScript);
            EXPECT_EQ(LogTexts().back(), code ? FormatResource(StringId::FileOpenFailed, path)
                                              : FormatResource(StringId::SavingScript, path));
            failure = seams.boxes;
            break;
        }
    }
    if (c.writer != Writer::Capture) {
        const QStringList box{FormatResource(StringId::FileOpenFailedBox, path, SystemText(code))};
        EXPECT_EQ(failure, code ? box : QStringList());
    }
    EXPECT_EQ(window->Session().ScriptBuffer(), (QStringList{QStringLiteral("create 1024"), QStringLiteral("alloc 8")}));
    ExpectConsistent();

    if (code != 0) {
        if (c.target == Target::MissingFolder) {
            EXPECT_FALSE(QFile::exists(path));
        } else if (c.target != Target::DevFull) {
            // /dev/full is left out because reading it yields zero bytes without end.
            EXPECT_EQ(ReadAll(path), kept);
        }
        if (c.target == Target::FullFileSystem) {
            // A failed save must not leave a partial or temporary file behind; hidden names are
            // listed too.
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                      (QStringList{QStringLiteral("filler"), QStringLiteral("kept")}));
        }
        return;
    }
    const QByteArray saved = ReadAll(path);
    switch (c.writer) {
    case Writer::Capture: EXPECT_TRUE(saved.startsWith("BM")); break;
    case Writer::Log:
        // Sequence numbers run on through every window of the process.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{3,}\\| ")).match(QString::fromUtf8(saved.left(20))).hasMatch())
            << saved.left(20).toStdString();
        break;
    case Writer::Script: EXPECT_EQ(saved, QByteArray("create 1024\r\nalloc 8\r\n")); break;
    }
    switch (c.target) {
    case Target::UnwritableFolder:
        EXPECT_EQ(StatOf(path).st_ino, inode) << "written in place";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList(QStringLiteral("file")));
        break;
    case Target::HardLink:
        EXPECT_EQ(StatOf(path).st_ino, inode) << "written in place";
        // Still two names for one file: replacing the file by a rename would have dropped the
        // count to 1 and left `other` with the old text.
        EXPECT_EQ(StatOf(path).st_nlink, 2u);
        EXPECT_EQ(ReadAll(folder + QStringLiteral("/other")), saved);
        break;
    case Target::OtherOwner:
        // Root did the saving here, so a newly created file would belong to root unless its owner
        // were restored.
        EXPECT_EQ(StatOf(path).st_uid, kNobody);
        EXPECT_EQ(StatOf(path).st_gid, kNobody);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList(QStringLiteral("file")));
        break;
    case Target::DanglingLink:
        EXPECT_TRUE(S_ISLNK(StatOf(path, false).st_mode)) << "the link stays a link";
        EXPECT_EQ(ReadAll(folder + QStringLiteral("/not-yet")), saved);
        break;
    default:
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, WriteFault,
    ::testing::ValuesIn([] {
        struct Named {
            const char *name;
            Target target;
        };
        const Named targets[] = {{"MissingFolder", Target::MissingFolder},       {"DevFull", Target::DevFull},
                                 {"FullFileSystem", Target::FullFileSystem},     {"ReadOnlyFile", Target::ReadOnlyFile},
                                 {"UnwritableFolder", Target::UnwritableFolder}, {"HardLink", Target::HardLink},
                                 {"OtherOwner", Target::OtherOwner},             {"DanglingLink", Target::DanglingLink}};
        // Static because the cases keep pointers into these strings after the lambda has returned.
        static std::vector<std::string> names;
        std::vector<WriteCase> cases;
        // Room for all 8 × 3 = 24 names up front: a reallocation would move the strings, and
        // pointers to short ones, stored inside the string object, would dangle.
        names.reserve(std::size(targets) * 3);
        for (const auto &[writer, prefix] : {std::pair{Writer::Capture, "Capture"}, std::pair{Writer::Log, "Log"},
                                             std::pair{Writer::Script, "Script"}}) {
            for (const Named &named : targets) {
                names.push_back(std::string(prefix) + named.name);
                cases.push_back({names.back().c_str(), writer, named.target});
            }
        }
        return cases;
    }()),
    hwtest::CaseName());

// A save killed at any moment leaves the old file or the whole new one, and nothing beside it.
TEST(KilledSave, LeavesTheOldOrTheWholeNewFileAndNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("saved.log"));
    // 64 MiB makes the save long enough for a kill to land in the middle of it.
    const QByteArray fresh(64 << 20, 'n');
    // The delays spread the kill from before the write may have begun to when it may be complete;
    // either outcome is accepted.
    for (const int delayMs : {0, 2, 10, 30, 100}) {
        // Put back each round, since the previous child may have finished its save.
        ASSERT_TRUE(WriteAll(path, kOld));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // `_exit` skips destructors and exit handlers, so the child cannot remove the temporary
        // folder the parent still uses.
        if (child == 0)
            ::_exit(platform::WriteFileBytes(path, fresh) == 0 ? 0 : 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGKILL);
        // Waiting ensures the child can write nothing more before the file is read. The status is
        // not examined, as a child that finished before the signal is just as valid.
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const QByteArray now = ReadAll(path);
        EXPECT_TRUE(now == kOld || now == fresh) << "killed after " << delayMs << " ms: " << now.size() << " bytes";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList(QStringLiteral("saved.log")))
            << "killed after " << delayMs << " ms";
    }
}
