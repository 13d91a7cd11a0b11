// Saves over a file in place and stops half way, for the test that kills it there:
//   slow_saver FILE NEW_SIZE LIMIT
// The file is opened (which keeps a copy of what it holds), then a size limit makes the write
// of NEW_SIZE bytes stop at LIMIT bytes; the limit's signal says so on stdout and waits to be
// killed, as a program killed in the middle of a save.
#include "platform/FileBytes.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void Stuck(int)
{
    static const char said[] = "stuck\n";
    (void)!::write(STDOUT_FILENO, said, sizeof said - 1);
    for (;;)
        ::pause();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    struct sigaction stuck {};
    stuck.sa_handler = Stuck;
    ::sigaction(SIGXFSZ, &stuck, nullptr);
    platform::FileReplacement file;
    if (file.Open(QString::fromLocal8Bit(argv[1])) != 0 || file.Chosen() != platform::FileReplacement::Way::InPlace)
        return 3;
    const rlim_t limit = std::strtoull(argv[3], nullptr, 10);
    const rlimit small{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &small) != 0)
        return 4;
    file.Commit(QByteArray(std::atoi(argv[2]), 'N'));
    return 5;
}
