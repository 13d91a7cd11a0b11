// What the launcher does once the traced program has ended: it goes through the parts in its
// work folder, finishes each one whose process image ended without writing its own trace
// (an exec, an _exit, a signal), and tells what was written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tracer {

struct TraceOutcome {
    long pid = 0;
    unsigned image = 0;
    std::string path;
    std::uint64_t operations = 0;
    std::uint64_t ids = 0;
    unsigned flags = 0;        // DoneFlags
    bool finishedHere = false; // its image ended without a clean exit; finished from its part
    bool executed = false;     // that end was an exec, with every operation written first
    int error = 0;             // the trace could not be written (errno)
};

struct ScanResult {
    std::vector<TraceOutcome> traces; // the main program's first, then by process and image
    int stillRunning = 0;             // parts whose image is still running
};

// Goes through `work`; finishes the parts whose image is gone.
ScanResult ScanParts(const std::string &work, const std::string &output, long mainPid);

// Removes the work folder and what it holds.
void RemoveWorkFolder(const std::string &work);

// One line for standard error about a trace.
std::string DescribeOutcome(const TraceOutcome &outcome, std::uint64_t maxOperations);

} // namespace tracer
