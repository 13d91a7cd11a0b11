// Opening an allocation trace in the window: File > Open Trace..., a trace on the command line
// and a trace dropped on the window. The trace becomes script lines in the session's buffer,
// to be played, stepped, edited and saved as any script.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class HeapSession;
class QWidget;

// Whether the file is a trace by its name (".rep"), as the command line and a drop tell it.
bool IsTraceFileName(const QString &path);

// A heap size as the user writes it: decimal bytes from 1 to 4294967295, nothing else.
std::optional<std::uint32_t> ReadHeapSize(const QString &text);

// Reads the trace and replaces the session's script by its lines on a heap of `heapSize`, or
// of the size chosen from the trace; the log says which size and why, and the returned text
// says it for the status bar. A trace that cannot be read or is refused is shown in a message
// box with its first errors, logged, and changes nothing; the result is then empty.
std::optional<QString> OpenTraceFile(HeapSession &session, QWidget *window, const QString &path,
                                     std::optional<std::uint32_t> heapSize);
