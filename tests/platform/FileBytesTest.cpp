// Which way the writer takes for each kind of target, reads and writes through pipes that have
// their other end, and the copy of the old content that a save in place keeps until the new is
// on disk, through a save killed half way: the cases the window's tables do not reach.
#include "platform/FileBytes.h"
#include "platform/OldContentCopy.h"

#include "tests/support/FileContents.h"
#include "tests/support/KilledSave.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <QDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fcntl.h>
#include <thread>

namespace {

using platform::FileReplacement;
using testsupport::ReadAll;
using testsupport::WriteAll;

QByteArray Name(const QString &path) { return QFile::encodeName(path); }

TEST(FileReplacement, ReplacesWhereNothingIsLostAndWritesInPlaceOrDirectlyElsewhere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *name;
        std::function<QString()> make; // the path to open
        FileReplacement::Way way;
    };
    const Case cases[] = {
        {"new file", [&] { return dir.filePath(QStringLiteral("new")); }, FileReplacement::Way::Replace},
        {"file of our own", [&] {
             const QString path = dir.filePath(QStringLiteral("own"));
             EXPECT_TRUE(WriteAll(path, "old"));
             return path;
         }, FileReplacement::Way::Replace},
        {"second hard link", [&] {
             const QString path = dir.filePath(QStringLiteral("linked"));
             EXPECT_TRUE(WriteAll(path, "old"));
             EXPECT_EQ(::link(Name(path).constData(), Name(dir.filePath(QStringLiteral("linked2"))).constData()), 0);
             return path;
         }, FileReplacement::Way::InPlace},
        {"character device", [] { return QStringLiteral("/dev/null"); }, FileReplacement::Way::Direct},
    };
    for (const Case &c : cases) {
        FileReplacement file;
        ASSERT_EQ(file.Open(c.make()), 0) << c.name;
        EXPECT_EQ(file.Chosen(), c.way) << c.name;
        EXPECT_EQ(file.Commit("new"), 0) << c.name;
    }
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("linked2"))), QByteArray("new"));
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("own"))), QByteArray("new"));
}

TEST(FileBytes, PipesWithTheirOtherEndOpenAreReadAndWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(Name(fifo).constData(), 0600), 0);

    // A writer that is slow to write is waited for.
    std::thread writer([&] {
        const int fd = ::open(Name(fifo).constData(), O_WRONLY);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(::write(fd, "alloc 1\r\n", 9), 9);
        ::close(fd);
    });
    // Opening for reading does not wait, so the writer may not be there yet: retry briefly.
    QByteArray bytes;
    int error = ENXIO;
    for (int attempt = 0; attempt < 100 && error == ENXIO; ++attempt) {
        error = platform::ReadFileBytes(fifo, bytes, 1024);
        if (error == ENXIO)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    writer.join();
    EXPECT_EQ(error, 0);
    EXPECT_EQ(bytes, QByteArray("alloc 1\r\n"));

    // A reader that takes the bytes gets them all, also more than a pipe holds at once.
    const QByteArray large(1 << 20, 'x');
    QByteArray received;
    const int readEnd = ::open(Name(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(readEnd, 0);
    std::thread reader([&] {
        char chunk[65536];
        while (received.size() < large.size()) {
            const ssize_t n = ::read(readEnd, chunk, sizeof chunk);
            if (n > 0)
                received.append(chunk, n);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    EXPECT_EQ(platform::WriteFileBytes(fifo, large), 0);
    reader.join();
    ::close(readEnd);
    EXPECT_EQ(received, large);
}

// A file with a second hard link is written in place; its copy lives beside it while the save
// runs. The cache folder is the test's own, where the notes of unfinished saves go.
class InPlaceSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        cacheBefore = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", Name(dir.filePath(QStringLiteral("cache"))));
        target = dir.filePath(QStringLiteral("linked.script"));
        ASSERT_TRUE(WriteAll(target, oldContent));
        ASSERT_EQ(::link(Name(target).constData(), Name(dir.filePath(QStringLiteral("other-link"))).constData()), 0);
    }
    void TearDown() override { qputenv("XDG_CACHE_HOME", cacheBefore); }

    // The files beside the target, its other link apart.
    QStringList Beside() const
    {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QStringLiteral("other-link"));
        return names;
    }

    QTemporaryDir dir;
    QByteArray cacheBefore;
    QString target;
    const QByteArray oldContent = QByteArray(3 << 20, 'O');
};

TEST_F(InPlaceSave, KilledHalfWayLeavesTheOldContentBesideAndTheNextStartSaysWhere)
{
    ASSERT_TRUE(testsupport::KillSaveHalfWay(target, 4 << 20, 2 << 20));

    // The file is cut as the kill left it: the new beginning and the old tail.
    EXPECT_EQ(ReadAll(target), QByteArray(2 << 20, 'N') + QByteArray(1 << 20, 'O'));
    // What it held is whole beside it.
    EXPECT_EQ(Beside(), QStringList({"linked.script", "linked.script.before-save"}));
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("linked.script.before-save"))), oldContent);

    // The next start says where, once.
    const QList<platform::InterruptedSave> saves = platform::InterruptedSaves();
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].file, QDir(dir.path()).absoluteFilePath(QStringLiteral("linked.script")));
    EXPECT_EQ(saves[0].copy, QDir(dir.path()).absoluteFilePath(QStringLiteral("linked.script.before-save")));
    EXPECT_TRUE(platform::InterruptedSaves().isEmpty());

    // A later save of the same file keeps that copy and takes another name for its own.
    EXPECT_EQ(platform::WriteFileBytes(target, "new"), 0);
    EXPECT_EQ(ReadAll(target), QByteArray("new"));
    EXPECT_EQ(Beside(), QStringList({"linked.script", "linked.script.before-save"}));
}

// A write that fails half way, by a size limit set once the file is open: the old content goes
// back when it can, and the copy stays, told at the next start, when it cannot.
TEST_F(InPlaceSave, AWriteThatFailsHalfWayPutsTheOldContentBack)
{
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto saveUnder = [&](rlim_t limit) {
        FileReplacement file;
        EXPECT_EQ(file.Open(target), 0);
        EXPECT_EQ(file.Chosen(), FileReplacement::Way::InPlace);
        rlimit small = saved;
        small.rlim_cur = limit;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const int error = file.Commit(QByteArray(4 << 20, 'N'));
        ::setrlimit(RLIMIT_FSIZE, &saved);
        return error;
    };

    // Room for the old content: it is back whole, and nothing is left beside it.
    EXPECT_EQ(saveUnder(rlim_t{3} << 20), EFBIG);
    EXPECT_EQ(ReadAll(target), oldContent);
    EXPECT_EQ(Beside(), QStringList({"linked.script"}));
    EXPECT_TRUE(platform::InterruptedSaves().isEmpty());

    // No room for it either: the copy stays and is told.
    EXPECT_EQ(saveUnder(rlim_t{2} << 20), EFBIG);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("linked.script.before-save"))), oldContent);
    const QList<platform::InterruptedSave> saves = platform::InterruptedSaves();
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].copy, QDir(dir.path()).absoluteFilePath(QStringLiteral("linked.script.before-save")));
}

// A folder the user may not write to: the copy goes into the user's cache folder instead.
TEST_F(InPlaceSave, WhereTheFolderIsNotWritableTheCopyGoesToTheCacheFolder)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root, to act as a user who may write the file but not its folder";
    constexpr uid_t kNobody = 65534;
    const QString folder = dir.filePath(QStringLiteral("shut"));
    const QString cache = dir.filePath(QStringLiteral("cache"));
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(cache));
    const QString path = folder + QStringLiteral("/file.script");
    ASSERT_TRUE(WriteAll(path, oldContent));
    ASSERT_EQ(::chown(Name(path).constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(Name(cache).constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(Name(folder).constData(), 0555), 0);
    ASSERT_EQ(::chmod(Name(dir.path()).constData(), 0755), 0);

    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    ASSERT_TRUE(::setegid(kNobody) == 0 && ::seteuid(kNobody) == 0);
    int error = 0;
    {
        FileReplacement file;
        error = file.Open(path);
        if (error == 0) {
            EXPECT_EQ(file.Chosen(), FileReplacement::Way::InPlace);
            // Neither the new content nor the old fits under the limit: the copy must stay.
            rlimit small = saved;
            small.rlim_cur = 1 << 20;
            ::setrlimit(RLIMIT_FSIZE, &small);
            error = file.Commit(QByteArray(4 << 20, 'N'));
            ::setrlimit(RLIMIT_FSIZE, &saved);
        }
    }
    const QList<platform::InterruptedSave> saves = platform::InterruptedSaves();
    EXPECT_TRUE(::seteuid(0) == 0 && ::setegid(0) == 0);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    ::chmod(Name(folder).constData(), 0755);

    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"file.script"})) << "nothing beside it";
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].copy, cache + QStringLiteral("/heapwright/kept/file.script.before-save"));
    EXPECT_EQ(ReadAll(saves[0].copy), oldContent);
}

} // namespace
