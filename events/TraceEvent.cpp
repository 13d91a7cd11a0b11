/*
 * Builds the log's events and turns their fields into list columns and log lines. The base
 * constructor stamps an event with time, tag, thread and sequence number, and the concrete classes
 * add a message and a colour. The getters pass the event's own fields to static text functions, so
 * code that holds just the fields gets the same columns. GetLogLine asks the virtual
 * GetDisplayText, which is how a subclass's message reaches the log line.
 */
#include "events/TraceEvent.h"

#include "platform/SystemError.h"

#include <atomic>
#include <ctime>

#include <unistd.h>

HW_IMPLEMENT_RUNTIME_CLASS(TraceEvent, nullptr)
HW_IMPLEMENT_RUNTIME_CLASS(TraceComment, &TraceEvent::kRuntimeClass)
HW_IMPLEMENT_RUNTIME_CLASS(TraceFormatComment, &TraceComment::kRuntimeClass)
HW_IMPLEMENT_RUNTIME_CLASS(TraceError, &TraceEvent::kRuntimeClass)
HW_IMPLEMENT_RUNTIME_CLASS(TraceFormatError, &TraceError::kRuntimeClass)
HW_IMPLEMENT_RUNTIME_CLASS(TraceFormatMessage, &TraceError::kRuntimeClass)

namespace {

constexpr std::uint32_t kCommentColor = 0x008000; // dark green
constexpr std::uint32_t kErrorColor = 0x0000C0;   // dark red

// Atomic so that events built on any thread still get distinct numbers; the cost is nil.
std::atomic<std::int32_t> nextSequence{0};

std::int64_t SystemClock() { return static_cast<std::int64_t>(std::time(nullptr)); }
// An atomic pointer, so SetClock can swap the clock while another thread is building an event.
std::atomic<TraceEvent::Clock> currentClock{&SystemClock};

// Relaxed order is enough: fetch_add alone keeps the numbers distinct, and no other data is
// published through the counter.
std::int32_t TakeSequence() { return nextSequence.fetch_add(1, std::memory_order_relaxed); }

} // namespace

// The clock is read before the number is taken, so of two events built on different threads the
// one with the higher sequence can carry the earlier time.
TraceEvent::TraceEvent(int eventTag)
    : time(currentClock.load(std::memory_order_relaxed)()),
      tag(eventTag),
      threadId(static_cast<std::uint32_t>(gettid())),
      sequence(TakeSequence())
{
}

void TraceEvent::SetClock(Clock newClock) { currentClock.store(newClock ? newClock : &SystemClock); }

QString TraceEvent::TimeText(std::int64_t seconds)
{
    // A time_t cannot hold every 64-bit count on every platform; one it cannot hold is a time
    // that local time cannot represent either.
    const auto asTimeT = static_cast<std::time_t>(seconds);
    if (static_cast<std::int64_t>(asTimeT) != seconds)
        return {};
    std::tm local{};
    if (!localtime_r(&asTimeT, &local))
        return {};
    char buffer[128];
    const std::size_t length = std::strftime(buffer, sizeof buffer, "%H:%M:%S  ", &local);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(length));
}

QString TraceEvent::GetDisplayText() const { return TimeText(time); }

QString TraceEvent::TagText(std::int32_t tag)
{
    // Three digits are a minimum: 7 gives "007", 1234 stays whole.
    return tag == -1 ? QString() : resources::FormatText(QStringLiteral("%03d"), tag);
}

QString TraceEvent::ThreadText(std::uint32_t threadId) { return resources::FormatText(QStringLiteral("%08x "), threadId); }

QString TraceEvent::LogLine(std::int32_t sequence, std::int32_t tag, std::uint32_t threadId, const QString &displayText)
{
    QString line = resources::FormatText(QStringLiteral("%03d| "), sequence);
    // Five blanks are as wide as a three-digit tag and its two spaces, which keeps the columns
    // aligned. Sequence 7, tag 5 and thread 0x1a2b begin the line "007| 005  00001a2b ".
    line += tag == -1 ? QStringLiteral("     ") : resources::FormatText(QStringLiteral("%03d  "), tag);
    line += ThreadText(threadId);
    line += displayText;
    return line;
}

QString TraceEvent::GetTagText() const { return TagText(tag); }

QString TraceEvent::GetThreadText() const { return ThreadText(threadId); }

QString TraceEvent::GetLogLine() const { return LogLine(sequence, tag, threadId, GetDisplayText()); }

int TraceEvent::GetLineCount() const { return 1; }

TraceComment::TraceComment(resources::StringId stringId) : TraceEvent(-1), text(resources::LoadText(stringId)) {}

TraceComment::TraceComment(int eventTag, const QString &message) : TraceEvent(eventTag), text(message) {}

std::uint32_t TraceComment::GetColor() const { return kCommentColor; }

// When the time cannot be converted its text is empty, and the message stands alone.
QString TraceComment::GetDisplayText() const { return TraceEvent::GetDisplayText() + text; }

TraceError::TraceError(int eventTag, const QString &message) : TraceEvent(eventTag), text(message) {}

std::uint32_t TraceError::GetColor() const { return kErrorColor; }

QString TraceError::GetDisplayText() const { return TraceEvent::GetDisplayText() + text; }

// MessageText is static, so it can run here before the base class is constructed.
TraceFormatMessage::TraceFormatMessage(std::uint32_t errorCode) : TraceError(-1, MessageText(errorCode)) {}

QString TraceFormatMessage::MessageText(std::uint32_t errorCode)
{
    if (auto message = platform::SystemMessage(errorCode))
        return *message;
    // The code goes in twice, signed and then unsigned: 0xFFFFFFFF is passed as -1 and as
    // 4294967295.
    return resources::FormatResource(resources::StringId::UnknownError, static_cast<std::int32_t>(errorCode), errorCode);
}
