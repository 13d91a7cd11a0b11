// Allocation traces in the format of allocator courses: a header of two numbers (ids,
// operations) or four (suggested heap size, ids, operations, weight), one number a line, then
// one operation a line: "a ID SIZE" allocates SIZE bytes as block ID, "f ID" frees it,
// "r ID SIZE" reallocates it. Blank lines are ignored. Window-free.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace trace {

// A trace is outside input: it is read whole through the bounded reader, and every line and
// number is bounded before it is kept.
inline constexpr qsizetype kMaxTraceFileBytes = qsizetype{32} << 20;
inline constexpr int kMaxLineLength = 1024;
// How many lines in error a refusal shows; the others are counted.
inline constexpr int kErrorsShown = 5;

enum class OperationKind : std::uint8_t { Allocate, Free, Reallocate };

struct Operation {
    OperationKind kind;
    std::uint32_t id;
    std::uint32_t size; // 0 for a free
    std::uint32_t line; // in the file, from 1
    friend bool operator==(const Operation &, const Operation &) = default;
};

struct TraceHeader {
    std::optional<std::uint32_t> suggestedHeapSize; // the four-number form only
    std::uint32_t ids = 0;
    std::uint32_t operations = 0;
    std::optional<std::uint32_t> weight; // the four-number form only
};

struct Trace {
    TraceHeader header;
    // In file order. Every "f" and "r" names an id that has a block at that point, and every
    // "a" one that has none, counting every allocation as if it succeeded.
    std::vector<Operation> operations;
};

struct TraceReading {
    Trace trace;                 // complete only when no line is in error
    std::uint32_t errorCount = 0;
    QStringList errors;          // the first kErrorsShown lines in error, as texts with their line
    QByteArray bytes;            // the file as read (ReadTraceFile only): each operation's own text
    bool Accepted() const { return errorCount == 0; }
};

// The texts of a trace's lines by their numbers, as the file has them without the blanks at
// either end: what a table of the trace's figures names each operation by. The lines are found
// going forward, so they are asked for in increasing order, as the operations come.
class TraceLineTexts {
public:
    explicit TraceLineTexts(QByteArrayView bytes);
    // Line `number` (from 1, as an operation's line counts); empty past the end.
    QByteArrayView Line(std::uint32_t number);

private:
    QByteArrayView rest_;      // the bytes from line `next_` on
    std::uint32_t next_ = 1;
};

TraceReading ParseTrace(QByteArrayView bytes);

// Reads the file with the bounded reader and parses it. Returns 0, or the error code of the
// read (and then `reading` is left as it was).
int ReadTraceFile(const QString &path, TraceReading &reading);

// The texts that refuse a trace, for the log and a message box: what was refused, the lines in
// error shown, and how many more there were.
QStringList RefusalTexts(const QString &path, const TraceReading &reading);

} // namespace trace
