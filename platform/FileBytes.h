// Whole-file reads and writes that report the system's error code (errno): the log, the script
// files and the captures all go through them. Window-free.
//
// The writer is our own rather than QSaveFile because callers show the system's reason for a
// failure (QSaveFile reports Qt's error kinds, not errno), and because saving over a file here
// keeps what QSaveFile's replacement gives up: the owner and group, other hard links, and a
// symbolic link that does not point at a file yet. Its direct-write fallback serves only the
// folder that cannot be written; ours also reserves the space first, so that a full file system
// fails before the old content is touched.
#pragma once

#include "platform/OldContentCopy.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// Reads the whole file into `bytes`. Returns 0, or the error code of the open or read that
// failed; `bytes` is left untouched on failure. A file (or an endless device) longer than
// `limit` fails with EFBIG before it costs more memory. Nothing blocks: a FIFO without a
// writer fails with ENXIO at once, and a device or pipe that stays silent for longer than
// kReadIdleMilliseconds fails with ETIMEDOUT. A path holding a NUL fails with EINVAL.
inline constexpr int kReadIdleMilliseconds = 2000;
int ReadFileBytes(const QString &path, QByteArray &bytes, qsizetype limit);

// Whether the path names, through symbolic links, an existing regular file that does not begin
// with `start`; also true for such a file that cannot be read, since then nobody can tell. A
// missing file, a device or a FIFO is false: there is no content to lose.
bool IsOtherRegularFile(const QString &path, QByteArrayView start);

// Writes a file, so that a failure leaves what was there wherever the file system allows it.
// Symbolic links are followed to the file they name, also when it does not exist yet.
//
// - A new file, or a regular file that may be replaced, is written into an unnamed temporary
//   file in the target's folder (O_TMPFILE; a hidden named one where the file system has no
//   unnamed files), which is linked and renamed over the target only once every byte is written
//   and flushed. A save that fails or is killed leaves the old file as it was and, with O_TMPFILE,
//   nothing beside it. The replacement keeps the old file's mode, owner and group.
// - A regular file that a replacement would change in another way is written in place: the
//   folder is not writable, the file has other hard links, or its owner or group cannot be given
//   to a new file. Open first copies what the file holds and flushes the copy (OldContentCopy:
//   beside the file, or in the user's cache folder), and the space is reserved before the first
//   byte is written, so a full file system or a size limit fails with the old content whole. A
//   failure after that (an I/O error) writes the copy back; the copy goes once the new content,
//   or the old, is on disk. Should the program be killed in between, or the copy not go back,
//   the copy stays and the next start says where it is. Where no copy can be written at all
//   (neither folder is writable), the file is written in place without one.
// - A file the user may not write to is refused (EACCES) rather than replaced.
// - A target that is not a regular file is opened without blocking and written directly: a
//   character device such as /dev/null works, a FIFO without a reader and a socket fail at once
//   (ENXIO), a folder fails with EISDIR. A reader that stops taking bytes for longer than
//   kWriteIdleMilliseconds fails the write with ETIMEDOUT.
//
// Open and Commit each return 0 or the failing call's error code; whatever Open prepared is
// dropped when the object goes without a successful Commit.
inline constexpr int kWriteIdleMilliseconds = 5000;
class FileReplacement {
public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;
    ~FileReplacement();

    int Open(const QString &path);
    int Commit(QByteArrayView bytes);

    // How Open chose to write, for the tests and the note that says which case takes which way.
    enum class Way { None, Replace, InPlace, Direct };
    Way Chosen() const { return way; }

private:
    int OpenReplacement(const QByteArray &folder);
    int OpenInPlace();
    void Discard();

    int fd = -1;
    Way way = Way::None;
    QByteArray target;    // the resolved path that is written
    QByteArray temporary; // the named temporary file, when there is one
    OldContentCopy oldContent; // of a file written in place
    bool keepAttributes = false;
    unsigned mode = 0;
    unsigned owner = 0;
    unsigned group = 0;
};

// Open and Commit in one.
int WriteFileBytes(const QString &path, QByteArrayView bytes);

} // namespace platform
