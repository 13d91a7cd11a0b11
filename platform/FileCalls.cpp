/*
 * Wraps POSIX file calls, repeating open, poll and write when a signal interrupts them. Most
 * functions return 0 or an errno code, while OpenRetrying returns a descriptor or a negative value
 * with the reason in errno. WriteAll turns to WaitReady when a descriptor is full.
 */
#include "platform/FileCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace platform::calls {

int LastError() { return errno != 0 ? errno : EIO; }

int OpenRetrying(const QByteArray &path, int flags, mode_t mode)
{
    int fd;
    do {
        fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int WaitReady(int fd, short events, int milliseconds)
{
    pollfd ready{fd, events, 0};
    int n;
    do {
        n = ::poll(&ready, 1, milliseconds);
    } while (n < 0 && errno == EINTR);
    // An error or hang-up also counts as ready, so the caller's next write reports it.
    if (n < 0)
        return LastError();
    return n == 0 ? ETIMEDOUT : 0;
}

int WriteAll(int fd, QByteArrayView bytes, int idleMilliseconds)
{
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // The limit applies to each wait, not the whole transfer; 0 gives ETIMEDOUT at once.
            if (errno == EAGAIN) {
                if (const int error = WaitReady(fd, POLLOUT, idleMilliseconds))
                    return error;
                continue;
            }
            return LastError();
        }
        p += n;
        left -= n;
    }
    return 0;
}

int CloseKeepingError(int fd, int error)
{
    // On EINTR Linux has already released the descriptor, so the close is not repeated.
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        return LastError();
    return error;
}

bool MayAccess(const QByteArray &path, int how) { return ::faccessat(AT_FDCWD, path.constData(), how, AT_EACCESS) == 0; }

QByteArray FolderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    // "/a" gives "/", and "/a/b" gives "/a".
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

int SyncFolder(const QByteArray &folder)
{
    const int fd = OpenRetrying(folder, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return LastError();
    // EINVAL means the file system cannot flush a folder, which counts as success.
    const int error = ::fsync(fd) == 0 || errno == EINVAL ? 0 : LastError();
    return CloseKeepingError(fd, error);
}

} // namespace platform::calls
