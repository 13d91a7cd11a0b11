// The events of the log. An event is built once by whoever has something to report, handed at
// once to the log list (which owns it from then on) and never changes: everything it shows is
// computed from the fields its constructor set.
#pragma once

#include "events/RuntimeClass.h"
#include "resources/Text.h"

#include <QString>

#include <cstdint>

class TraceEvent {
    HW_DECLARE_RUNTIME_ROOT(TraceEvent)

public:
    virtual ~TraceEvent() = default;
    TraceEvent(const TraceEvent &) = delete;
    TraceEvent &operator=(const TraceEvent &) = delete;

    // Colour of the entry's text in the list, as 0x00bbggrr.
    virtual std::uint32_t GetColor() const = 0;
    // Third column of the list: the time text, then (in the concrete classes) the message.
    virtual QString GetDisplayText() const;
    // First column: the tag with "%03d", empty when there is none.
    virtual QString GetTagText() const;
    // The entry's line in the log file, without a line end.
    virtual QString GetLogLine() const;
    // Second column: the thread id with "%08x ".
    virtual QString GetThreadText() const;
    // Height of the entry in text lines.
    virtual int GetLineCount() const;

    // The time as the list shows it: local "%H:%M:%S  ", or empty when it cannot be converted.
    static QString TimeText(std::int64_t time);
    // The columns and the log line of any event with these fields, as the members give them:
    // the log keeps the fields, not the event.
    static QString TagText(std::int32_t tag);
    static QString ThreadText(std::uint32_t threadId);
    static QString LogLine(std::int32_t sequence, std::int32_t tag, std::uint32_t threadId, const QString &displayText);

    // Where events read the current time from; null restores the system clock. Lets tests
    // build events at a chosen moment, including one local time cannot represent.
    using Clock = std::int64_t (*)();
    static void SetClock(Clock clock);

    const std::int64_t time;      // seconds since 1970-01-01 00:00 UTC
    const std::int32_t tag;       // -1: none (every event the program makes)
    const std::uint32_t threadId; // the constructing thread
    const std::int32_t sequence;  // process-wide construction order, from 0

protected:
    explicit TraceEvent(int eventTag);
};

// Informational events, drawn dark green.
class TraceComment : public TraceEvent {
    HW_DECLARE_RUNTIME_CLASS(TraceComment)

public:
    // The string-table text with this id (empty when there is none), tag -1.
    explicit TraceComment(resources::StringId stringId);
    TraceComment(int eventTag, const QString &message);

    std::uint32_t GetColor() const override;
    QString GetDisplayText() const override;

    const QString text; // one line, no line break
};

class TraceFormatComment : public TraceComment {
    HW_DECLARE_RUNTIME_CLASS(TraceFormatComment)

public:
    // The string-table text with formatId used as the format of args (printf dialect).
    template <typename... Args>
    TraceFormatComment(int eventTag, resources::StringId formatId, const Args &...args)
        : TraceComment(eventTag, resources::FormatResource(formatId, args...))
    {
    }
};

// Failures, drawn dark red.
class TraceError : public TraceEvent {
    HW_DECLARE_RUNTIME_CLASS(TraceError)

public:
    TraceError(int eventTag, const QString &message);

    std::uint32_t GetColor() const override;
    QString GetDisplayText() const override;

    const QString text; // one line, no line break
};

class TraceFormatError : public TraceError {
    HW_DECLARE_RUNTIME_CLASS(TraceFormatError)

public:
    template <typename... Args>
    TraceFormatError(int eventTag, resources::StringId formatId, const Args &...args)
        : TraceError(eventTag, resources::FormatResource(formatId, args...))
    {
    }
};

// The system's reason for a failed call: its message for the error code (errno here), cut at
// the first carriage return, or string 107 with the code in decimal and in eight hex digits.
class TraceFormatMessage : public TraceError {
    HW_DECLARE_RUNTIME_CLASS(TraceFormatMessage)

public:
    explicit TraceFormatMessage(std::uint32_t errorCode);

    static QString MessageText(std::uint32_t errorCode);
};
