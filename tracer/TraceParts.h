// What the recorder in a traced process and the launcher share: how they talk (the
// environment), where each process image keeps its operations while it runs (a part file in
// the launcher's work folder), the trace file each part becomes, and the writing of that file.
// Nothing here allocates through malloc, as the recorder runs inside the traced program's
// allocator.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tracer {

// Set by the launcher for the traced program, and inherited by everything it starts.
inline constexpr char kEnvWorkFolder[] = "HEAPWRIGHT_TRACE_WORK";   // absolute
inline constexpr char kEnvOutput[] = "HEAPWRIGHT_TRACE_OUTPUT";     // absolute
inline constexpr char kEnvMainPid[] = "HEAPWRIGHT_TRACE_MAIN_PID";  // the program's process id
inline constexpr char kEnvMaxOperations[] = "HEAPWRIGHT_TRACE_MAX_OPS";

inline constexpr std::uint64_t kDefaultMaxOperations = 1000000;
// Ids and counts of a trace are 32-bit numbers.
inline constexpr std::uint64_t kLargestMaxOperations = 4294967295u;
// What a process image keeps in memory before writing: at most this much is lost when it ends
// without a clean exit.
inline constexpr std::size_t kBufferBytes = 64 * 1024;

// The flags of a finished part, in its ".done" note.
enum DoneFlags : unsigned {
    kStoppedAtLimit = 1u,   // the operations reached the limit; later ones were not recorded
    kStoppedByFailure = 2u, // a write of the part, or memory for the table, failed: stopped there
    kLargeLeftOut = 4u,     // blocks over 4 GiB were left out (a trace's sizes are 32-bit)
};

// A path built in a fixed buffer; `ok` goes false when it would not fit.
class PathText {
public:
    PathText &Add(const char *text);
    PathText &AddNumber(std::uint64_t value);
    void Fail() { ok_ = false; }
    const char *c_str() const { return text_; }
    bool ok() const { return ok_; }

private:
    char text_[4096] = {};
    std::size_t size_ = 0;
    bool ok_ = true;
};

// The part of the process `pid`'s `image`-th program image (1 for the first; each exec starts
// another): "WORK/PID.IMAGE", with its note "WORK/PID.IMAGE.done" once its trace is written.
PathText PartPath(const char *work, long pid, unsigned image);
PathText DonePath(const char *work, long pid, unsigned image);
// "WORK/PID.IMAGE.exec": the image ended by executing another program, with every operation it
// recorded written to its part.
PathText ExecNotePath(const char *work, long pid, unsigned image);

// The trace a part becomes: OUTPUT itself for the first image of the main process; for every
// other one OUTPUT without its ".rep", then ".PID", ".IMAGE" after the first image, and ".rep".
PathText TracePath(const char *output, long mainPid, long pid, unsigned image);

// Whether an image's trace is written: the main program's always (its file was asked for),
// any other only when it recorded something (a shell that only execs another program leaves
// no empty files behind).
inline bool WantsTrace(long mainPid, long pid, unsigned image, std::uint64_t operations)
{
    return operations > 0 || (pid == mainPid && image == 1);
}

// Writes the trace at `path`: the header (ids, operations) and then the first `bytes` bytes of
// the part, read through `scratch`. Returns 0 or the error code of the call that failed.
int WriteTrace(const char *path, int part, std::uint64_t bytes, std::uint64_t ids, std::uint64_t operations,
               char *scratch, std::size_t scratchBytes);

// The note "OPERATIONS IDS FLAGS\nTRACE\n" that says a part's trace is written (TRACE empty when
// none was wanted).
int WriteDoneNote(const char *path, std::uint64_t operations, std::uint64_t ids, unsigned flags, const char *trace);

// Writes all of `bytes`, through interruptions and short writes.
int WriteAll(int fd, const char *bytes, std::size_t size);

// The decimal digits of `value` into `out` (at least 20 bytes); returns how many.
std::size_t FormatNumber(std::uint64_t value, char *out);

} // namespace tracer
