// What a file held before it is written in place, kept until the new content is on disk: a
// save that crashes or fails half way then leaves the old content recoverable rather than the
// new beginning followed by the old tail. Window-free.
//
// The copy goes beside the file ("NAME.before-save", numbered when that name is taken), or into
// the user's cache folder (heapwright/kept) when the file's folder cannot be written. A note in
// the cache folder (heapwright/saves) names the file and its copy while the save runs, locked by
// the saving process; a note that no process holds belongs to a save that never finished, and
// the next start of the program reports it (InterruptedSaves).
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

class OldContentCopy {
public:
    OldContentCopy() = default;
    OldContentCopy(const OldContentCopy &) = delete;
    OldContentCopy &operator=(const OldContentCopy &) = delete;
    ~OldContentCopy() { Drop(); }

    // Copies the file at `target` (a resolved path) and flushes the copy to disk. Returns 0 or
    // the error code of the call that failed; then there is no copy, and PutBack fails.
    int Make(const QByteArray &target);

    // Writes the copy back over the file open for writing as `fd` and flushes it. Returns 0 or
    // the error code of the call that failed.
    int PutBack(int fd) const;

    // The new content is on disk, or the old is back: the copy and its note go.
    void Drop();

    // The file is neither old nor new: the copy stays, and its note waits for the next start.
    void Keep();

    QByteArray Path() const { return copyPath; }

private:
    void MakeNote(const QByteArray &target);

    QByteArray copyPath;
    QByteArray notePath;
    int noteFd = -1; // held locked while the save runs
    qint64 size = 0;
};

// A save that did not finish, as its note tells it.
struct InterruptedSave {
    QString file; // the file that was being written
    QString copy; // what it held before
};

// The saves that a crash or a failure left unfinished, whose copies still exist. Each is told
// once: its note is removed as it is read. Notes of saves still running are left alone.
QList<InterruptedSave> InterruptedSaves();

} // namespace platform
