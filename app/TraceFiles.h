// Opening an allocation trace in the window: File > Open Trace..., a trace on the command line
// and a trace dropped on the window. The trace becomes script lines in the session's buffer,
// to be played, stepped, edited and saved as any script.
#pragma once

#include "trace/TraceFile.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class HeapSession;
class QWidget;

// Whether the file is a trace by its name (".rep"), as the command line and a drop tell it.
bool IsTraceFileName(const QString &path);

// A heap size as the user writes it: decimal bytes from 1 to 4294967295, nothing else.
std::optional<std::uint32_t> ReadHeapSize(const QString &text);

// A trace read to be played: its script lines on the heap chosen, or the texts that refuse it.
struct TraceForPlay {
    QStringList lines;   // the heap's create, then a line for each operation, in order
    QString reason;      // the heap's size and why
    QStringList refusal; // when not empty: why the trace cannot be played, line by line
    trace::TraceReading reading; // the trace and the file's bytes
};

// Reads the trace as the window opens it: the bounded reader, the refusal of a trace with
// lines in error, and the heap of `heapSize` or the one chosen from the trace. With a
// `comment`, the script lines begin with the reason for the heap's size. Changes nothing else.
TraceForPlay ReadTraceForPlay(const QString &path, std::optional<std::uint32_t> heapSize, bool comment);

// Follows the session's play of a trace's script, whose operations begin at line
// `firstOperationLine`: after each of them, `played` gets the operation and whether what its
// line logged is the consequence of an allocation of the trace that failed (the free or the
// reallocation of the block it never made), rather than a line that could not be carried out.
// The trace must outlive the play; disconnect the connection returned once the play is over.
QMetaObject::Connection FollowTracePlay(HeapSession &session, const trace::Trace &trace, qsizetype firstOperationLine,
                                        std::function<void(const trace::Operation &, bool consequence)> played);

// Reads the trace and replaces the session's script by its lines on a heap of `heapSize`, or
// of the size chosen from the trace; the log says which size and why, and the returned text
// says it for the status bar. A trace that cannot be read or is refused is shown in a message
// box with its first errors, logged, and changes nothing; the result is then empty.
// The trace read goes to `opened`, when given, for a play that follows it.
std::optional<QString> OpenTraceFile(HeapSession &session, QWidget *window, const QString &path,
                                     std::optional<std::uint32_t> heapSize, trace::Trace *opened = nullptr);
