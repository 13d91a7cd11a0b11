// A trace as script lines that play to the same heap: the heap's creation, then one line with
// named blocks for each operation ("alloc SIZE as #ID", "dealloc #ID", "realloc #ID SIZE").
#pragma once

#include "trace/TraceFile.h"

#include <QStringList>

#include <cstdint>
#include <unordered_set>

namespace trace {

// `comment`, when not empty, comes first as a comment line (the reason for the heap's size,
// say), so that the script tells where it came from.
QStringList TraceToScript(const Trace &trace, std::uint32_t heapSize, const QString &comment);

// The script line of the trace's first operation: after the comment, when there is one, and
// the create.
inline qsizetype FirstOperationLine(bool commented) { return commented ? 2 : 1; }

// The ids of a trace being played whose allocation failed. The trace frees and reallocates
// only ids that have a block, counting every allocation as if it succeeded; so when the free
// or the reallocation of such an id finds no block, what the player logs is the consequence of
// that failed allocation, not a line that could not be carried out.
class FailedIds {
public:
    // `operation` was played, and its allocation, if it made one, failed or not. Returns
    // whether it named a block that its failed allocation never made.
    bool Played(const Operation &operation, bool allocationFailed);

private:
    std::unordered_set<std::uint32_t> ids_;
};

} // namespace trace
