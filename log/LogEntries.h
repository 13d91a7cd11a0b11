// The log's entries, kept by value and compactly: a script of millions of failing lines makes
// as many entries, so each takes 24 bytes of fields and its message once, in one byte a
// character when every character fits one (UTF-16 otherwise), in a pool of large chunks that
// never moves. A message too long to show whole keeps its own string instead, shared with the
// text it came from. The store grows by chunks, never by copying what it holds, so its peak
// is what it holds.
#pragma once

#include "events/TraceEvent.h"

#include <QString>

#include <cstdint>
#include <deque>
#include <map>
#include <tuple>
#include <memory>
#include <vector>

// One entry as the log shows and saves it; made from the store on demand.
struct LogEntry {
    std::int64_t time;
    std::int32_t sequence;
    std::int32_t tag;
    std::uint32_t threadId;
    std::uint32_t color; // 0x00bbggrr
    bool error;          // the event was a failure
    bool timed;          // the display text is the time text followed by the message
    QString message;     // the display text after the time text

    QString GetTagText() const { return TraceEvent::TagText(tag); }
    QString GetThreadText() const { return TraceEvent::ThreadText(threadId); }
    QString GetDisplayText() const { return timed ? TraceEvent::TimeText(time) + message : message; }
    QString GetLogLine() const { return TraceEvent::LogLine(sequence, tag, threadId, GetDisplayText()); }
    std::uint32_t GetColor() const { return color; }
};

class LogEntries {
public:
    LogEntries();
    ~LogEntries();
    LogEntries(const LogEntries &) = delete;
    LogEntries &operator=(const LogEntries &) = delete;

    // Keeps what the event shows and saves; the event itself is not kept.
    void Add(const TraceEvent &event);
    void Clear();
    int Count() const { return static_cast<int>(entries_.size()); }
    // Index in range.
    LogEntry At(int index) const;
    bool IsTimed(int index) const { return Get(index).timed != 0; }
    std::int64_t Time(int index) const { return Get(index).time; }
    // The first `length` characters of the entry's message, at most.
    QString MessagePrefix(int index, qsizetype length) const;
    qsizetype MessageLength(int index) const;

private:
    // 24 bytes: the fields, and where the message is. The tag, thread and colour of an entry
    // are few across a log (one thread, a handful of colours), so an entry names them by
    // their place in `sources_`.
    struct Packed {
        std::int64_t time;
        std::int32_t sequence;
        std::uint32_t source : 27;
        std::uint32_t error : 1;
        std::uint32_t timed : 1;
        std::uint32_t wide : 1;  // UTF-16 in the pool
        std::uint32_t alone : 1; // in longMessages_, at `offset`
        std::uint64_t offset : 40;
        std::uint64_t length : 24;
    };
    struct Source {
        std::int32_t tag;
        std::uint32_t threadId;
        std::uint32_t color;
        bool operator<(const Source &other) const
        {
            return std::tie(tag, threadId, color) < std::tie(other.tag, other.threadId, other.color);
        }
    };
    std::uint32_t SourceOf(const Source &source);
    const Packed &Get(int index) const;
    QString Message(const Packed &packed, qsizetype length) const;
    char *Reserve(std::size_t bytes, std::uint64_t &offset);

    std::deque<Packed> entries_;
    std::vector<std::unique_ptr<char[]>> chunks_;
    std::size_t used_ = 0; // bytes used in the last chunk
    std::vector<QString> longMessages_;
    std::vector<Source> sources_;
    std::map<Source, std::uint32_t> sourceIndex_;
};
