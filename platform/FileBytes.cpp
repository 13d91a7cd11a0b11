#include "platform/FileBytes.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The code of the call that just failed; never 0, so a failure is never reported as success.
int LastError() { return errno != 0 ? errno : EIO; }

int OpenRetrying(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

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

} // namespace

int ReadFileBytes(const QString &path, QByteArray &bytes)
{
    errno = 0;
    const int fd = OpenRetrying(QFile::encodeName(path), O_RDONLY);
    if (fd < 0)
        return LastError();
    QByteArray read;
    struct stat st {};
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
        if (read.size() + n > kMaxReadBytes) {
            error = EFBIG;
            break;
        }
        read.append(chunk, n);
    }
    ::close(fd);
    if (error == 0)
        bytes = std::move(read);
    return error;
}

FileReplacement::~FileReplacement() { Discard(); }

void FileReplacement::Discard()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    if (!temporary.isEmpty())
        ::unlink(temporary.constData());
    temporary.clear();
}

int FileReplacement::Open(const QString &path)
{
    Discard();
    errno = 0;
    target = QFile::encodeName(path);
    if (target.isEmpty())
        return ENOENT;
    struct stat existing {};
    const bool exists = ::stat(target.constData(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return EISDIR;
    if (exists && !S_ISREG(existing.st_mode)) {
        fd = OpenRetrying(target, O_WRONLY | O_TRUNC);
        return fd < 0 ? LastError() : 0;
    }
    if (exists) {
        // Replacing a file the user may not write to would overrule its protection.
        if (::access(target.constData(), W_OK) != 0)
            return LastError();
        // Through a symbolic link the file it names is replaced, not the link.
        char *resolved = ::realpath(target.constData(), nullptr);
        if (!resolved)
            return LastError();
        target = QByteArray(resolved);
        std::free(resolved);
    }
    keepMode = exists;
    mode = existing.st_mode & 07777;

    // A hidden name beside the target, so the rename stays within one file system.
    const QFileInfo info(QFile::decodeName(target));
    const QByteArray prefix =
        QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".tmp"));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = prefix + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // 0666 lets the umask decide, as for any new file; an existing file's mode is kept.
        fd = OpenRetrying(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            temporary = name;
            return 0;
        }
        if (errno != EEXIST)
            return LastError();
    }
    return EEXIST;
}

int FileReplacement::Commit(QByteArrayView bytes)
{
    if (fd < 0)
        return EBADF;
    int error = 0;
    if (!temporary.isEmpty() && keepMode && ::fchmod(fd, mode) != 0)
        error = LastError();
    if (error == 0)
        error = WriteAll(fd, bytes);
    if (error == 0 && !temporary.isEmpty() && ::fsync(fd) != 0)
        error = LastError();
    error = CloseKeepingError(fd, error);
    fd = -1;
    if (error == 0 && !temporary.isEmpty()) {
        if (::rename(temporary.constData(), target.constData()) != 0)
            error = LastError();
        else
            temporary.clear();
    }
    Discard();
    return error;
}

int WriteFileBytes(const QString &path, QByteArrayView bytes)
{
    FileReplacement file;
    if (const int error = file.Open(path))
        return error;
    return file.Commit(bytes);
}

} // namespace platform
