// A trace as script lines that play to the same heap: the heap's creation, then one line with
// named blocks for each operation ("alloc SIZE as #ID", "dealloc #ID", "realloc #ID SIZE").
#pragma once

#include "trace/TraceFile.h"

#include <QStringList>

#include <cstdint>

namespace trace {

// `comment`, when not empty, comes first as a comment line (the reason for the heap's size,
// say), so that the script tells where it came from.
QStringList TraceToScript(const Trace &trace, std::uint32_t heapSize, const QString &comment);

} // namespace trace
