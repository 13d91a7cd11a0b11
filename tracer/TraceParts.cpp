/*
 * Names the files of a process image's trace and writes them with plain system calls, using fixed
 * buffers or the caller's scratch. The path functions chain PathText's calls, so one piece that
 * doesn't fit fails the whole path and ok() needs checking only once, at the end. WriteTrace and
 * WriteDoneNote send their bytes through WriteAll and return 0 or the code of the first failure.
 */
#include "tracer/TraceParts.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace tracer {

namespace {

constexpr char kTraceExtension[] = ".rep";

} // namespace

std::size_t FormatNumber(std::uint64_t value, char *out)
{
    // The largest 64-bit value, 18446744073709551615, has 20 digits. They come out lowest first:
    // 407 is stored as 7, 0, 4 and turned round below. The do-while gives 0 its one digit.
    char reversed[20];
    std::size_t count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = reversed[count - 1 - i];
    return count;
}

PathText &PathText::Add(const char *text)
{
    const std::size_t length = std::strlen(text);
    // The >= keeps a byte for the terminator, so 4095 characters fit in the 4096. A text that
    // doesn't fit is left out whole and later ones are ignored; what is there stays terminated.
    if (!ok_ || size_ + length >= sizeof text_) {
        ok_ = false;
        return *this;
    }
    std::memcpy(text_ + size_, text, length + 1);
    size_ += length;
    return *this;
}

PathText &PathText::AddNumber(std::uint64_t value)
{
    char digits[21];
    digits[FormatNumber(value, digits)] = '\0';
    return Add(digits);
}

PathText PartPath(const char *work, long pid, unsigned image)
{
    PathText path;
    path.Add(work).Add("/").AddNumber(static_cast<std::uint64_t>(pid)).Add(".").AddNumber(image);
    return path;
}

PathText DonePath(const char *work, long pid, unsigned image)
{
    PathText path = PartPath(work, pid, image);
    path.Add(".done");
    return path;
}

PathText ExecNotePath(const char *work, long pid, unsigned image)
{
    PathText path = PartPath(work, pid, image);
    path.Add(".exec");
    return path;
}

PathText TracePath(const char *output, long mainPid, long pid, unsigned image)
{
    PathText path;
    if (pid == mainPid && image == 1) {
        path.Add(output);
        return path;
    }
    const std::size_t length = std::strlen(output);
    const std::size_t extension = sizeof kTraceExtension - 1;
    // For "/t/run.rep", the first image of another process 42 gets "/t/run.42.rep" and its third
    // "/t/run.42.3.rep". An output that is just ".rep" counts as having no extension, so its stem
    // isn't empty.
    const bool hasExtension = length > extension && std::strcmp(output + length - extension, kTraceExtension) == 0;
    char stem[sizeof(PathText)];
    const std::size_t stemLength = hasExtension ? length - extension : length;
    if (stemLength >= sizeof stem) {
        path.Fail();
        return path;
    }
    std::memcpy(stem, output, stemLength);
    stem[stemLength] = '\0';
    path.Add(stem).Add(".").AddNumber(static_cast<std::uint64_t>(pid));
    if (image > 1)
        path.Add(".").AddNumber(image);
    path.Add(kTraceExtension);
    return path;
}

int WriteAll(int fd, const char *bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

int WriteTrace(const char *path, int part, std::uint64_t bytes, std::uint64_t ids, std::uint64_t operations,
               char *scratch, std::size_t scratchBytes)
{
    // Without blocking: a FIFO named as the output with nobody reading fails at once.
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
        return errno;
    const int flags = fcntl(fd, F_GETFL);
    // Once open, writes must wait for a slow reader: without blocking they could fail with EAGAIN,
    // which WriteAll returns as an error.
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    char header[48];
    std::size_t size = FormatNumber(ids, header);
    header[size++] = '\n';
    size += FormatNumber(operations, header + size);
    header[size++] = '\n';
    int error = WriteAll(fd, header, size);
    for (std::uint64_t at = 0; error == 0 && at < bytes;) {
        const std::size_t want = bytes - at < scratchBytes ? static_cast<std::size_t>(bytes - at) : scratchBytes;
        const ssize_t got = pread(part, scratch, want, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        // Zero means the part ended before `bytes` were copied; pread sets no errno for that, so
        // it becomes EIO. A short read is no error: `at` moves by what came.
        if (got <= 0) {
            error = got < 0 ? errno : EIO;
            break;
        }
        error = WriteAll(fd, scratch, static_cast<std::size_t>(got));
        at += static_cast<std::uint64_t>(got);
    }
    // Closing can report a write error too, but it doesn't replace an earlier one.
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

int WriteDoneNote(const char *path, std::uint64_t operations, std::uint64_t ids, unsigned flags, const char *trace)
{
    const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    char line[80];
    std::size_t size = FormatNumber(operations, line);
    line[size++] = ' ';
    size += FormatNumber(ids, line + size);
    line[size++] = ' ';
    size += FormatNumber(flags, line + size);
    line[size++] = '\n';
    int error = WriteAll(fd, line, size);
    if (error == 0)
        error = WriteAll(fd, trace, std::strlen(trace));
    if (error == 0)
        error = WriteAll(fd, "\n", 1);
    if (close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace tracer
