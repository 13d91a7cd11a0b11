// Which way the writer takes for each kind of target, and reads and writes through pipes that
// have their other end: the cases the window's tables do not reach.
#include "platform/FileBytes.h"

#include "tests/support/FileContents.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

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

} // namespace
