#include "log/LogFile.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace logfile {

namespace {

constexpr qsizetype kChunkSize = 64 * 1024;

int WriteAll(int fd, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, static_cast<std::size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        at += written;
        left -= written;
    }
    return 0;
}

int WriteLines(int fd, const LineSource &nextLine)
{
    QByteArray chunk;
    chunk.reserve(kChunkSize + 1024);
    QString line;
    while (nextLine(line)) {
        line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        chunk += line.toUtf8();
        chunk += "\r\n";
        if (chunk.size() >= kChunkSize) {
            if (const int error = WriteAll(fd, chunk))
                return error;
            chunk.clear();
        }
    }
    return WriteAll(fd, chunk);
}

int CloseFile(int fd) { return ::close(fd) == 0 ? 0 : errno; }

// A device or a pipe has no old content to keep; it takes the lines as they come.
int WriteInPlace(const QByteArray &target, const LineSource &nextLine)
{
    const int fd = ::open(target.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = WriteLines(fd, nextLine);
    const int closeError = CloseFile(fd);
    return error ? error : closeError;
}

// A new file beside the target, so that the final rename stays on one file system. The
// kernel applies the umask to a new file's mode; a replaced file keeps its own mode.
int CreateSibling(const QByteArray &target, QByteArray &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = target + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

int Replace(const QByteArray &target, const struct stat *existing, const LineSource &nextLine)
{
    // Replacing a file the user may not write to would overrule its protection.
    if (existing && ::access(target.constData(), W_OK) != 0)
        return errno;
    QByteArray temporary;
    const int fd = CreateSibling(target, temporary);
    if (fd < 0)
        return errno;
    int error = existing && ::fchmod(fd, existing->st_mode & 07777) != 0 ? errno : 0;
    if (!error)
        error = WriteLines(fd, nextLine);
    if (!error && ::fsync(fd) != 0)
        error = errno;
    const int closeError = CloseFile(fd);
    if (!error)
        error = closeError;
    if (!error && ::rename(temporary.constData(), target.constData()) != 0)
        error = errno;
    if (error)
        ::unlink(temporary.constData());
    return error;
}

} // namespace

int WriteLogFile(const QString &path, const LineSource &nextLine)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0) {
        if (errno != ENOENT)
            return errno;
        return Replace(name, nullptr, nextLine);
    }
    if (!S_ISREG(info.st_mode))
        return WriteInPlace(name, nextLine);
    // Through a symbolic link the file it names is replaced, not the link.
    char *resolved = ::realpath(name.constData(), nullptr);
    if (!resolved)
        return errno;
    const QByteArray target(resolved);
    std::free(resolved);
    return Replace(target, &info, nextLine);
}

} // namespace logfile
