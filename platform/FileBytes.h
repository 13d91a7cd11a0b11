// Whole-file reads and writes that report the system's error code (errno): the log, the script
// files and the captures all go through them. Window-free.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// Reads the whole file into `bytes`. Returns 0, or the error code of the open or read that
// failed; `bytes` is left untouched on failure. A file (or an endless device) longer than
// kMaxReadBytes fails with EFBIG rather than exhausting memory.
inline constexpr qsizetype kMaxReadBytes = qsizetype{256} << 20;
int ReadFileBytes(const QString &path, QByteArray &bytes);

// Replaces a file with new bytes, or leaves what was there. The bytes go to a new file in the
// same folder, which is renamed over the target only once every byte is written and flushed,
// so a failed write (a full device, a size limit) never leaves a partial or emptied file. A
// target that exists and is not a regular file (a device, a pipe) is written directly, since
// renaming over it would replace the device node. Through a symbolic link the file it names is
// replaced, not the link; an existing file keeps its mode, and one the user may not write to is
// refused rather than renamed over. Both steps return 0 or the failing call's error code; an
// uncommitted temporary file is removed.
class FileReplacement {
public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement &) = delete;
    FileReplacement &operator=(const FileReplacement &) = delete;
    ~FileReplacement();

    int Open(const QString &path);
    int Commit(QByteArrayView bytes);

private:
    void Discard();

    int fd = -1;
    QByteArray target;
    QByteArray temporary; // empty when writing the target directly
    bool keepMode = false;
    unsigned mode = 0;
};

// Open and Commit in one.
int WriteFileBytes(const QString &path, QByteArrayView bytes);

} // namespace platform
