// A save in place killed half way, as a crash leaves it: the slow_saver helper writes
// `newSize` bytes over the file and stops at `stopAt`, and is killed there with SIGKILL.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

// Whether the helper got half way and was killed there.
[[nodiscard]] inline bool KillSaveHalfWay(const QString &target, qint64 newSize, qint64 stopAt)
{
    int out[2];
    if (::pipe(out) != 0)
        return false;
    const QByteArray file = QFile::encodeName(target);
    const QByteArray size = QByteArray::number(newSize);
    const QByteArray limit = QByteArray::number(stopAt);
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::execl(HW_SLOW_SAVER, HW_SLOW_SAVER, file.constData(), size.constData(), limit.constData(),
                static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    // Killed as soon as it says that the new beginning is written.
    pollfd said{out[0], POLLIN, 0};
    char word[6] = {};
    const bool stuck = ::poll(&said, 1, 30000) == 1 && ::read(out[0], word, sizeof word) == 6 &&
                       QByteArray(word, 6) == "stuck\n";
    ::close(out[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    return ::waitpid(child, &status, 0) == child && stuck && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace testsupport
