/*
 * Reads and writes whole files through POSIX calls, returning 0 or the errno value of the first
 * failure. A new or regular file is written to a temporary neighbour that is renamed over the
 * target once complete, so a failed write leaves the old content in place. An existing target that
 * is neither a regular file nor a directory is written in place instead.
 */
#include "script/FileBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace script {

namespace {

// The code of the call that just failed; never 0, so a failure is never reported as success.
int LastError() { return errno != 0 ? errno : EIO; }

// Tries again when a signal interrupts the open. O_CLOEXEC keeps the descriptor from leaking into
// programs this process starts.
int OpenRetrying(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A write may take fewer bytes than offered, so the loop goes on from where it stopped: of 10
// bytes with 4 taken, the next call offers the last 6.
int WriteAll(int fd, QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return LastError();
        }
        p += n;
        left -= n;
    }
    return 0;
}

// Closes and keeps the first error: a close can report a write the kernel deferred.
int CloseKeepingError(int fd, int error)
{
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        return LastError();
    return error;
}

// Without O_CREAT, a target that has vanished since the caller's check is an error, not a new
// file.
int WriteDirectly(const QByteArray &path, QByteArrayView bytes)
{
    const int fd = OpenRetrying(path, O_WRONLY | O_TRUNC);
    if (fd < 0)
        return LastError();
    return CloseKeepingError(fd, WriteAll(fd, bytes));
}

} // namespace

int ReadFileBytes(const QString &path, QByteArray &bytes)
{
    errno = 0;
    const int fd = OpenRetrying(QFile::encodeName(path), O_RDONLY);
    if (fd < 0)
        return LastError();
    QByteArray read;
    struct stat st {};
    // The reported size only reserves memory. The loop below reads until the end, since a file can
    // grow meanwhile or report size 0 and still have content.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 && st.st_size <= kMaxReadBytes)
        read.reserve(static_cast<qsizetype>(st.st_size));
    char chunk[65536];
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = LastError();
            break;
        }
        if (n == 0)
            break;
        // Checked before appending, so the result never exceeds the limit; a file of exactly
        // kMaxReadBytes still passes.
        if (read.size() + n > kMaxReadBytes) {
            error = EFBIG;
            break;
        }
        read.append(chunk, n);
    }
    ::close(fd);
    // On failure the caller's bytes stay as they were.
    if (error == 0)
        bytes = std::move(read);
    return error;
}

int WriteFileBytes(const QString &path, QByteArrayView bytes)
{
    errno = 0;
    const QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return ENOENT;
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    // Renaming over a device or pipe would replace it with a regular file.
    if (exists && !S_ISREG(existing.st_mode) && !S_ISDIR(existing.st_mode))
        return WriteDirectly(target, bytes);

    // A hidden name beside the target, so the rename stays within one file system.
    const QFileInfo info(path);
    const QByteArray prefix =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tmp"));
    QByteArray temporary;
    int fd = -1;
    // O_EXCL refuses a name already taken, and only that failure draws a new random suffix; any
    // other ends the attempt at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = prefix + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // 0666 lets the umask decide, as for any new file; an existing file's mode is kept below.
        fd = OpenRetrying(temporary, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST)
            return LastError();
    }
    if (fd < 0)
        return EEXIST;

    int error = 0;
    if (exists && S_ISREG(existing.st_mode) && ::fchmod(fd, existing.st_mode & 07777) != 0)
        error = LastError();
    if (error == 0)
        error = WriteAll(fd, bytes);
    // Synced before the rename; otherwise a crash could leave the target's name on a file whose
    // data never reached the disk.
    if (error == 0 && ::fsync(fd) != 0)
        error = LastError();
    error = CloseKeepingError(fd, error);
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0)
        error = LastError();
    if (error != 0)
        ::unlink(temporary.constData());
    return error;
}

} // namespace script
