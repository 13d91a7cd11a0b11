// Stands in for a file system that cannot reserve space ahead of a write, as some overlay and
// network file systems cannot: there a size limit stops a save half way through its write, which
// is what the in-place save tests provoke and recover from. (Where the file system reserves, the
// same limit refuses the save before a byte is written, and nothing is half done.)
#include <fcntl.h>

#include <cerrno>

extern "C" int fallocate(int, int, off_t, off_t)
{
    errno = EOPNOTSUPP;
    return -1;
}
