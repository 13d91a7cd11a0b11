#include "platform/FileBytes.h"

#include "platform/FileCalls.h"
#include "platform/FileName.h"

#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using namespace calls;

namespace {

// How many symbolic links may be followed before a path counts as a loop, as the kernel's limit.
constexpr int kMaxLinks = 40;

// The path as the file system takes it; false when it holds a NUL, which would cut the name.
bool EncodePath(const QString &path, QByteArray &encoded)
{
    encoded = EncodeFileName(path);
    return !encoded.contains('\0');
}

// Follows symbolic links to the path they end in, which need not exist. A link's relative
// target counts from the link's own folder.
int ResolveLinks(QByteArray &path)
{
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0)
            return errno == ENOENT ? 0 : LastError();
        if (!S_ISLNK(st.st_mode))
            return 0;
        QByteArray link(static_cast<qsizetype>(st.st_size > 0 ? st.st_size : 4096) + 1, Qt::Uninitialized);
        const ssize_t n = ::readlink(path.constData(), link.data(), static_cast<size_t>(link.size()));
        if (n < 0)
            return LastError();
        link.truncate(n);
        path = link.startsWith('/') ? link : FolderOf(path) + '/' + link;
    }
    return ELOOP;
}

// A hidden name beside the target, so that the rename stays within one file system.
QByteArray HiddenNameBeside(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray() : target.left(slash + 1);
    const QByteArray name = slash < 0 ? target : target.mid(slash + 1);
    return folder + '.' + name + ".tmp" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

// Reserves the space for `size` bytes without changing the file's length, so that a full file
// system or a size limit is found before any byte is overwritten. Where the file system cannot
// reserve, the write goes ahead as it would have.
int ReserveSpace(int fd, qsizetype size)
{
    if (size <= 0 || ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) == 0)
        return 0;
    return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : LastError();
}

} // namespace

int ReadFileBytes(const QString &path, QByteArray &bytes, qsizetype limit)
{
    errno = 0;
    QByteArray name;
    if (!EncodePath(path, name))
        return EINVAL;
    const int fd = OpenRetrying(name, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return LastError();
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int error = LastError();
        ::close(fd);
        return error;
    }
    const bool regular = S_ISREG(st.st_mode);
    if (regular && st.st_size > limit) {
        ::close(fd);
        return EFBIG;
    }
    QByteArray read;
    if (regular && st.st_size > 0)
        read.reserve(static_cast<qsizetype>(st.st_size));
    char chunk[65536];
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN && !regular) {
                if ((error = WaitReady(fd, POLLIN, kReadIdleMilliseconds)) != 0)
                    break;
                continue;
            }
            error = LastError();
            break;
        }
        if (n == 0) {
            // A FIFO that nobody has opened for writing reads as ended at once.
            if (S_ISFIFO(st.st_mode) && read.isEmpty())
                error = ENXIO;
            break;
        }
        if (read.size() + n > limit) {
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

bool IsOtherRegularFile(const QString &path, QByteArrayView start)
{
    QByteArray name;
    if (!EncodePath(path, name))
        return true;
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const int fd = OpenRetrying(name, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return true;
    QByteArray head(start.size(), Qt::Uninitialized);
    ssize_t n;
    do {
        n = ::pread(fd, head.data(), static_cast<size_t>(head.size()), 0);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    return n != head.size() || head != start;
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
    oldContent.Drop();
    way = Way::None;
}

int FileReplacement::Open(const QString &path)
{
    Discard();
    errno = 0;
    if (!EncodePath(path, target))
        return EINVAL;
    if (target.isEmpty())
        return ENOENT;
    if (const int error = ResolveLinks(target))
        return error;
    struct stat existing {};
    if (::stat(target.constData(), &existing) != 0) {
        if (errno != ENOENT)
            return LastError();
        keepAttributes = false;
        return OpenReplacement(FolderOf(target));
    }
    if (S_ISDIR(existing.st_mode))
        return EISDIR;
    if (!S_ISREG(existing.st_mode)) {
        // O_NONBLOCK makes a FIFO without a reader fail with ENXIO rather than wait for one.
        fd = OpenRetrying(target, O_WRONLY | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            return LastError();
        way = Way::Direct;
        return 0;
    }
    // Replacing a file the user may not write to would overrule its protection.
    if (!MayAccess(target, W_OK))
        return LastError();
    keepAttributes = true;
    mode = existing.st_mode & 07777;
    owner = existing.st_uid;
    group = existing.st_gid;
    const QByteArray folder = FolderOf(target);
    if (existing.st_nlink > 1 || !MayAccess(folder, W_OK | X_OK))
        return OpenInPlace();
    if (OpenReplacement(folder) != 0)
        return OpenInPlace();
    // A new file belongs to whoever writes it; only root, or a member of the group, can hand it on.
    if ((owner != ::geteuid() || group != ::getegid()) &&
        ::fchown(fd, owner == ::geteuid() ? static_cast<uid_t>(-1) : owner,
                 group == ::getegid() ? static_cast<gid_t>(-1) : group) != 0) {
        Discard();
        return OpenInPlace();
    }
    return 0;
}

int FileReplacement::OpenReplacement(const QByteArray &folder)
{
    fd = OpenRetrying(folder, O_TMPFILE | O_WRONLY, 0666);
    if (fd >= 0) {
        way = Way::Replace;
        return 0;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return LastError();
    // No unnamed files here: a hidden named one, removed again on failure.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = HiddenNameBeside(target);
        // 0666 lets the umask decide, as for any new file; an existing file's mode is kept.
        fd = OpenRetrying(name, O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) {
            temporary = name;
            way = Way::Replace;
            return 0;
        }
        if (errno != EEXIST)
            return LastError();
    }
    return EEXIST;
}

int FileReplacement::OpenInPlace()
{
    fd = OpenRetrying(target, O_WRONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return LastError();
    // Where no copy can be made (nowhere to write one), the file is written as it would have
    // been without: the reserved space still keeps a full file system from cutting it.
    oldContent.Make(target);
    way = Way::InPlace;
    return 0;
}

int FileReplacement::Commit(QByteArrayView bytes)
{
    if (fd < 0)
        return EBADF;
    int error = 0;
    switch (way) {
    case Way::Replace:
        if (keepAttributes && ::fchmod(fd, mode) != 0)
            error = LastError();
        if (error == 0)
            error = WriteAll(fd, bytes, kWriteIdleMilliseconds);
        if (error == 0 && ::fsync(fd) != 0)
            error = LastError();
        if (error == 0 && temporary.isEmpty()) {
            // The unnamed file gets a hidden name first: linkat cannot replace an existing file.
            const QByteArray name = HiddenNameBeside(target);
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0 ||
                ::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)
                temporary = name;
            else
                error = LastError();
        }
        error = CloseKeepingError(fd, error);
        fd = -1;
        if (error == 0) {
            if (::rename(temporary.constData(), target.constData()) != 0)
                error = LastError();
            else
                temporary.clear();
        }
        break;
    case Way::InPlace:
        // Until the reservation holds, no byte of the file has changed.
        error = ReserveSpace(fd, bytes.size());
        if (error == 0) {
            error = WriteAll(fd, bytes, kWriteIdleMilliseconds);
            if (error == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
                error = LastError();
            if (error == 0 && ::fsync(fd) != 0)
                error = LastError();
            if (error != 0 && oldContent.PutBack(fd) != 0)
                oldContent.Keep();
        }
        error = CloseKeepingError(fd, error);
        fd = -1;
        break;
    case Way::Direct:
        error = CloseKeepingError(fd, WriteAll(fd, bytes, kWriteIdleMilliseconds));
        fd = -1;
        break;
    case Way::None:
        error = EBADF;
        break;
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
