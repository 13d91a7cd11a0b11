// The system calls that the file writer and the copy it keeps of an old file share, retried on
// EINTR and reporting errno. Window-free; for platform/ only.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <sys/types.h>

namespace platform::calls {

// The code of the call that just failed; never 0, so a failure is never reported as success.
int LastError();

int OpenRetrying(const QByteArray &path, int flags, mode_t mode = 0);

// Waits until the descriptor is ready for `events`; ETIMEDOUT when it stays silent.
int WaitReady(int fd, short events, int milliseconds);

// Writes every byte at the descriptor's offset, waiting for a slow reader up to `idleMilliseconds`.
int WriteAll(int fd, QByteArrayView bytes, int idleMilliseconds);

// Closes and keeps the first error: a close can report a write the kernel deferred.
int CloseKeepingError(int fd, int error);

// Whether the process may access the path so, by its effective ids as open() judges.
bool MayAccess(const QByteArray &path, int how);

QByteArray FolderOf(const QByteArray &path);

// Flushes a folder, so that a name made or removed in it lasts.
int SyncFolder(const QByteArray &folder);

} // namespace platform::calls
