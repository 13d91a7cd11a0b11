/*
 * Sorts each part in the work folder into one of three cases: its image left a done note, its
 * image still holds the lock, or its image ended without a note and the trace is built here.
 * Building reads the part first to count its whole lines and ids, then hands those counts to
 * WriteTrace with the same descriptor. Nothing is kept between calls; the result carries all that
 * the messages need. Removing the folder must come after the scan, and only when no image still
 * runs, because the removal does not check for locks.
 */
#include "tracer/PartScan.h"

#include "tracer/TraceParts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tracer {

namespace {

struct PartName {
    long pid;
    unsigned image;
};

// "PID.IMAGE", all digits on both sides; anything else in the folder is not a part.
bool ParsePartName(const char *name, PartName &part)
{
    const char *dot = std::strchr(name, '.');
    // At most 10 digits of process id and 9 of image, so that the image number always fits an
    // unsigned.
    if (!dot || dot == name || !dot[1] || dot - name > 10 || std::strlen(dot + 1) > 9)
        return false;
    // Only the first dot is allowed, which keeps notes out: "12.3.done" fails at its second dot.
    for (const char *c = name; *c; ++c) {
        if (c != dot && (*c < '0' || *c > '9'))
            return false;
    }
    part.pid = std::strtol(name, nullptr, 10);
    part.image = static_cast<unsigned>(std::strtoul(dot + 1, nullptr, 10));
    // The recorder numbers images from 1.
    return part.image > 0;
}

// Reads three numbers, one separator and then the rest of the line as the path, which may
// therefore hold spaces. False when the note is missing or cut short.
bool ReadDoneNote(const std::string &path, TraceOutcome &outcome)
{
    std::ifstream note(path);
    if (!(note >> outcome.operations >> outcome.ids >> outcome.flags))
        return false;
    note.ignore(1);
    return static_cast<bool>(std::getline(note, outcome.path));
}

// Counts the whole lines of a part and its largest id; `bytes` ends after the last whole line.
int CountPart(int fd, std::uint64_t &bytes, std::uint64_t &operations, std::uint64_t &ids)
{
    char buffer[kBufferBytes];
    std::uint64_t at = 0;
    // The id and the field outlive each read, so a line split between two buffers is still counted
    // rightly.
    std::uint64_t id = 0;
    int field = 0; // 0: the kind, 1: the id, 2: the size
    bytes = operations = ids = 0;
    for (;;) {
        const ssize_t got = pread(fd, buffer, sizeof buffer, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return errno;
        if (got == 0)
            return 0;
        for (ssize_t i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c == '\n') {
                ++operations;
                // Ids start at 0, so the count is the largest plus one. "a 0 16", "a 1 32" and "f
                // 0", each with its newline, give 3 operations, 2 ids and 18 bytes; an unended "a
                // 2" after them changes none of these.
                ids = std::max(ids, id + 1);
                bytes = at + static_cast<std::uint64_t>(i) + 1;
                field = 0;
                id = 0;
            } else if (c == ' ') {
                ++field;
            } else if (field == 1) {
                id = id * 10 + static_cast<unsigned>(c - '0');
            }
        }
        at += static_cast<std::uint64_t>(got);
    }
}

void FinishPart(const std::string &output, long mainPid, const PartName &name, int fd, TraceOutcome &outcome)
{
    outcome.finishedHere = true;
    // Set before anything can fail, so that an error message can name the trace.
    outcome.path = TracePath(output.c_str(), mainPid, name.pid, name.image).c_str();
    std::uint64_t bytes = 0;
    outcome.error = CountPart(fd, bytes, outcome.operations, outcome.ids);
    // Passing on `bytes` leaves a half-written last line out of the trace.
    if (outcome.error == 0 && WantsTrace(mainPid, name.pid, name.image, outcome.operations)) {
        auto scratch = std::make_unique<char[]>(kBufferBytes);
        outcome.error = WriteTrace(outcome.path.c_str(), fd, bytes, outcome.ids, outcome.operations, scratch.get(),
                                   kBufferBytes);
    }
}

} // namespace

ScanResult ScanParts(const std::string &work, const std::string &output, long mainPid)
{
    ScanResult result;
    DIR *folder = opendir(work.c_str());
    if (!folder)
        return result;
    while (const dirent *entry = readdir(folder)) {
        PartName name;
        if (!ParsePartName(entry->d_name, name))
            continue;
        const std::string partPath = work + "/" + entry->d_name;
        TraceOutcome outcome;
        outcome.pid = name.pid;
        outcome.image = name.image;
        // Looked for before the part is opened: an image that finished has cut its part to
        // nothing, so there is nothing left to build from. An empty path means that the image
        // wanted no trace, and it is not listed.
        if (ReadDoneNote(partPath + ".done", outcome)) {
            if (!outcome.path.empty())
                result.traces.push_back(outcome);
            continue;
        }
        const int fd = open(partPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        // A running image holds its part locked for as long as it runs.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // The part is left alone for its own image to finish.
            ++result.stillRunning;
        } else {
            // The recorder makes this note after flushing and removes it if the exec fails, so its
            // presence means that the image was really replaced.
            outcome.executed = access(ExecNotePath(work.c_str(), name.pid, name.image).c_str(), F_OK) == 0;
            FinishPart(output, mainPid, name, fd, outcome);
            // A part that could not be read or written is listed even if its trace would not have
            // been wanted.
            if (outcome.error != 0 || WantsTrace(mainPid, name.pid, name.image, outcome.operations))
                result.traces.push_back(outcome);
        }
        close(fd);
    }
    closedir(folder);
    // With main process 70, the parts 65.1, 70.2 and 70.1 come out as 70.1, 70.2, 65.1.
    std::sort(result.traces.begin(), result.traces.end(), [mainPid](const TraceOutcome &a, const TraceOutcome &b) {
        const bool aMain = a.pid == mainPid;
        const bool bMain = b.pid == mainPid;
        if (aMain != bMain)
            return aMain;
        return a.pid != b.pid ? a.pid < b.pid : a.image < b.image;
    });
    return result;
}

void RemoveWorkFolder(const std::string &work)
{
    if (DIR *folder = opendir(work.c_str())) {
        while (const dirent *entry = readdir(folder)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                unlink((work + "/" + entry->d_name).c_str());
        }
        closedir(folder);
    }
    // Succeeds only on an empty folder, hence the unlinking first; failures are ignored.
    rmdir(work.c_str());
}

std::string DescribeOutcome(const TraceOutcome &outcome, std::uint64_t maxOperations)
{
    std::string line = "heapwright-trace: ";
    // An error replaces the whole line, since the counts would describe a trace that was not
    // written.
    if (outcome.error != 0)
        return line + "cannot write " + outcome.path + ": " + std::strerror(outcome.error);
    line += outcome.path + ": " + std::to_string(outcome.operations) + " operations, " + std::to_string(outcome.ids) +
            " ids, process " + std::to_string(outcome.pid);
    if (outcome.flags & kStoppedAtLimit)
        line += "; recording stopped at the limit of " + std::to_string(maxOperations) + " operations";
    if (outcome.flags & kStoppedByFailure)
        line += "; recording stopped when its part could not be written or its table grown";
    if (outcome.flags & kLargeLeftOut)
        line += "; blocks of more than 4294967295 bytes were left out";
    // Tested before finishedHere, which is set as well after an exec; the recorder flushed first,
    // so the warning about missing operations would be wrong.
    if (outcome.executed)
        line += "; it then executed another program";
    else if (outcome.finishedHere)
        line += "; it ended without a clean exit (exec, _exit or a signal), so up to the last " +
                std::to_string(kBufferBytes / 1024) + " KiB of its operations may be missing";
    return line;
}

} // namespace tracer
