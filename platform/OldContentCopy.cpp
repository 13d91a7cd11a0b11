#include "platform/OldContentCopy.h"

#include "platform/FileCalls.h"
#include "platform/FileName.h"

#include <QDir>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using namespace calls;

namespace {

constexpr int kMaxNameAttempts = 100;

// The user's cache folder for the program, as the XDG base directories name it.
QByteArray CacheFolder()
{
    QByteArray base = qgetenv("XDG_CACHE_HOME");
    if (!base.startsWith('/'))
        base = qgetenv("HOME") + "/.cache";
    return base + "/heapwright";
}

// Copies the first `length` bytes of `from` into `to` at its offset; the kernel shares the
// blocks where the file system can. No call asks past the length, which a size limit on `to`
// would refuse even at the end of `from`.
int CopyContent(int from, int to, qint64 length)
{
    off_t at = 0;
    while (at < length) {
        const ssize_t n = ::copy_file_range(from, &at, to, nullptr, static_cast<std::size_t>(length - at), 0);
        if (n > 0)
            continue;
        if (n == 0)
            return EIO; // the file got shorter while it was copied
        if (errno == EINTR)
            continue;
        if (at != 0 || (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP))
            return LastError();
        break;
    }
    char chunk[65536];
    while (at < length) {
        const ssize_t n = ::pread(from, chunk, static_cast<std::size_t>(std::min<qint64>(sizeof chunk, length - at)), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? LastError() : EIO;
        if (const int error = WriteAll(to, QByteArrayView(chunk, n), 0))
            return error;
        at += n;
    }
    return 0;
}

QByteArray BaseName(const QByteArray &path) { return path.mid(path.lastIndexOf('/') + 1); }

// A new file in `folder` named after `name`, created so that nothing existing is touched.
int CreateBeside(const QByteArray &folder, const QByteArray &name, QByteArray &path)
{
    for (int attempt = 1; attempt <= kMaxNameAttempts; ++attempt) {
        path = folder + '/' + name + ".before-save" + (attempt > 1 ? '-' + QByteArray::number(attempt) : QByteArray());
        const int fd = OpenRetrying(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

int OldContentCopy::Make(const QByteArray &target)
{
    Drop();
    const int from = OpenRetrying(target, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (from < 0)
        return LastError();
    struct stat st {};
    if (::fstat(from, &st) != 0) {
        const int error = LastError();
        ::close(from);
        return error;
    }
    QByteArray folder = FolderOf(target);
    if (!MayAccess(folder, W_OK | X_OK)) {
        folder = CacheFolder() + "/kept";
        if (const int error = MakeFolders(DecodeFileName(folder))) {
            ::close(from);
            return error;
        }
    }
    const int to = CreateBeside(folder, BaseName(target), copyPath);
    if (to < 0) {
        const int error = LastError();
        copyPath.clear();
        ::close(from);
        return error;
    }
    int error = CopyContent(from, to, st.st_size);
    ::close(from);
    if (error == 0 && ::fsync(to) != 0)
        error = LastError();
    error = CloseKeepingError(to, error);
    if (error == 0)
        error = SyncFolder(folder);
    if (error != 0) {
        Drop();
        return error;
    }
    size = st.st_size;
    MakeNote(target);
    return 0;
}

// Without a note the copy still keeps the content; only the report at the next start is lost.
void OldContentCopy::MakeNote(const QByteArray &target)
{
    const QByteArray folder = CacheFolder() + "/saves";
    if (MakeFolders(DecodeFileName(folder)) != 0)
        return;
    // Written and locked under another name first, so that a start reading the notes meanwhile
    // never takes a note without its text for one that nobody holds.
    const QByteArray path = folder + '/' + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".note";
    const QByteArray writing = path + ".part";
    const int fd = OpenRetrying(writing, O_RDWR | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        return;
    // Both paths are absolute in the note, so that it means the same from any folder.
    const QByteArray text = EncodeFileName(QDir::cleanPath(QDir::current().absoluteFilePath(DecodeFileName(target)))) +
                            '\0' +
                            EncodeFileName(QDir::cleanPath(QDir::current().absoluteFilePath(DecodeFileName(copyPath))));
    if (::flock(fd, LOCK_EX) != 0 || WriteAll(fd, text, 0) != 0 || ::fsync(fd) != 0 ||
        ::rename(writing.constData(), path.constData()) != 0) {
        ::close(fd);
        ::unlink(writing.constData());
        return;
    }
    notePath = path;
    noteFd = fd;
}

int OldContentCopy::PutBack(int fd) const
{
    const int from = OpenRetrying(copyPath, O_RDONLY | O_NOFOLLOW);
    if (from < 0)
        return LastError();
    int error = ::lseek(fd, 0, SEEK_SET) == 0 ? CopyContent(from, fd, size) : LastError();
    ::close(from);
    if (error == 0 && ::ftruncate(fd, size) != 0)
        error = LastError();
    if (error == 0 && ::fsync(fd) != 0)
        error = LastError();
    return error;
}

void OldContentCopy::Drop()
{
    // The copy first: a note whose copy is gone is passed over, a copy without a note is not.
    if (!copyPath.isEmpty())
        ::unlink(copyPath.constData());
    if (!notePath.isEmpty())
        ::unlink(notePath.constData());
    Keep();
}

void OldContentCopy::Keep()
{
    if (noteFd >= 0)
        ::close(noteFd);
    noteFd = -1;
    copyPath.clear();
    notePath.clear();
}

QList<InterruptedSave> InterruptedSaves()
{
    QList<InterruptedSave> saves;
    const QByteArray folder = CacheFolder() + "/saves";
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return saves;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const bool unfinished = name.endsWith(".note.part"); // a note whose writer ended first
        if (!name.endsWith(".note") && !unfinished)
            continue;
        const QByteArray path = folder + '/' + name;
        const int fd = OpenRetrying(path, O_RDONLY | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // A save that still runs holds its note.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        if (unfinished) {
            ::unlink(path.constData());
            ::close(fd);
            continue;
        }
        QByteArray text;
        char chunk[8192];
        for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;)
            text.append(chunk, n);
        const qsizetype split = text.indexOf('\0');
        struct stat st {};
        if (split > 0 && ::lstat(text.constData() + split + 1, &st) == 0 && S_ISREG(st.st_mode))
            saves.append({DecodeFileName(text.left(split)), DecodeFileName(text.mid(split + 1))});
        ::unlink(path.constData());
        ::close(fd);
    }
    ::closedir(dir);
    return saves;
}

} // namespace platform
