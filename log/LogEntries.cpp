#include "log/LogEntries.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
// Longer messages keep their own string: a chunk holds many messages, and one huge line is
// not copied.
constexpr qsizetype kPooledLength = 4096;

bool FitsOneByte(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

// The text of a comment or an error, which their display text shows after the time text.
const QString *MessageOf(const TraceEvent &event)
{
    if (const auto *comment = dynamic_cast<const TraceComment *>(&event))
        return &comment->text;
    if (const auto *error = dynamic_cast<const TraceError *>(&event))
        return &error->text;
    return nullptr;
}

} // namespace

LogEntries::LogEntries() = default;
LogEntries::~LogEntries() = default;

void LogEntries::Add(const TraceEvent &event)
{
    static_assert(sizeof(Packed) == 24, "an entry's fields take 24 bytes");
    const QString time = TraceEvent::TimeText(event.time);
    // Comments and errors show their time text and then their text: the text is taken as it
    // is, shared, and a huge one is not copied. Another event's display text is split here.
    QString display;
    bool timed = false;
    QStringView message;
    if (const QString *text = MessageOf(event)) {
        timed = !time.isEmpty();
        message = *text;
    } else {
        display = event.GetDisplayText();
        timed = !time.isEmpty() && display.startsWith(time);
        message = QStringView(display).mid(timed ? time.size() : 0);
    }

    Packed packed{};
    packed.time = event.time;
    packed.sequence = event.sequence;
    packed.source = SourceOf(Source{event.tag, event.threadId, event.GetColor()});
    packed.error = event.IsKindOf(&TraceError::kRuntimeClass);
    packed.timed = timed;
    if (message.size() > kPooledLength) {
        packed.alone = 1;
        packed.offset = longMessages_.size();
        const QString *text = MessageOf(event);
        longMessages_.push_back(text ? *text : message.toString());
    } else {
        packed.length = static_cast<std::uint64_t>(message.size());
        packed.wide = !FitsOneByte(message);
        const std::size_t bytes = static_cast<std::size_t>(message.size()) * (packed.wide ? 2 : 1);
        std::uint64_t offset = 0;
        char *to = Reserve(bytes, offset);
        packed.offset = offset;
        if (packed.wide) {
            std::memcpy(to, message.utf16(), bytes);
        } else {
            for (QChar c : message)
                *to++ = static_cast<char>(c.unicode());
        }
    }
    entries_.push_back(packed);
}

std::uint32_t LogEntries::SourceOf(const Source &source)
{
    // Most entries come from the source met last.
    if (!sources_.empty() && !(sources_.back() < source) && !(source < sources_.back()))
        return static_cast<std::uint32_t>(sources_.size() - 1);
    const auto [at, added] = sourceIndex_.try_emplace(source, static_cast<std::uint32_t>(sources_.size()));
    if (added)
        sources_.push_back(source);
    return at->second;
}

char *LogEntries::Reserve(std::size_t bytes, std::uint64_t &offset)
{
    if (chunks_.empty() || used_ + bytes > kChunkBytes) {
        // Not zeroed: a chunk's pages are taken as its messages fill them.
        chunks_.push_back(std::make_unique_for_overwrite<char[]>(kChunkBytes));
        used_ = 0;
    }
    offset = (chunks_.size() - 1) * kChunkBytes + used_;
    char *at = chunks_.back().get() + used_;
    used_ += bytes;
    return at;
}

void LogEntries::Clear()
{
    // Given back, not kept for the next entries: a cleared log holds nothing.
    decltype(entries_)().swap(entries_);
    decltype(chunks_)().swap(chunks_);
    decltype(longMessages_)().swap(longMessages_);
    sources_.clear();
    sourceIndex_.clear();
    used_ = 0;
}

const LogEntries::Packed &LogEntries::Get(int index) const { return entries_[static_cast<std::size_t>(index)]; }

QString LogEntries::Message(const Packed &packed, qsizetype length) const
{
    if (packed.alone) {
        const QString &message = longMessages_[packed.offset];
        return length >= message.size() ? message : message.left(length);
    }
    const qsizetype shown = std::min<qsizetype>(length, static_cast<qsizetype>(packed.length));
    const char *from = chunks_[packed.offset / kChunkBytes].get() + packed.offset % kChunkBytes;
    if (packed.wide)
        return QString(reinterpret_cast<const QChar *>(from), shown);
    return QString::fromLatin1(from, shown);
}

LogEntry LogEntries::At(int index) const
{
    const Packed &packed = Get(index);
    const Source &source = sources_[packed.source];
    return LogEntry{packed.time,  packed.sequence,   source.tag,         source.threadId,
                    source.color, packed.error != 0, packed.timed != 0, Message(packed, MessageLength(index))};
}

qsizetype LogEntries::MessageLength(int index) const
{
    const Packed &packed = Get(index);
    return packed.alone ? longMessages_[packed.offset].size() : static_cast<qsizetype>(packed.length);
}

QString LogEntries::MessagePrefix(int index, qsizetype length) const { return Message(Get(index), length); }
