#include "trace/TraceFile.h"

#include "platform/FileBytes.h"
#include "resources/Text.h"

#include <QSet>

#include <array>
#include <limits>
#include <utility>

using resources::StringId;

namespace trace {

namespace {

// How much of a line an error shows, so that the refusal stays readable.
constexpr qsizetype kShownLineLength = 40;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Printable ASCII and the blanks; anything else (a NUL, a control, a byte of another encoding)
// means the file is not a trace.
bool IsTextByte(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return (u >= 0x20 && u < 0x7F) || IsBlank(c);
}

std::optional<std::uint32_t> ReadNumber(QByteArrayView token)
{
    if (token.isEmpty() || token.size() > 10)
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : token) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// A byte order mark that an editor may have put in front is not part of the first line.
QByteArrayView WithoutByteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

bool LooksLikeNumber(QByteArrayView token)
{
    const char c = token.front();
    return (c >= '0' && c <= '9') || c == '-' || c == '+';
}

// The line as an error shows it: already known to be text, cut to a readable length.
QString ShownLine(QByteArrayView line)
{
    if (line.size() <= kShownLineLength)
        return QString::fromLatin1(line);
    return QString::fromLatin1(line.first(kShownLineLength)) + QStringLiteral("...");
}

// The words of a line: the first few, and how many there were.
struct Tokens {
    std::array<QByteArrayView, 4> words;
    std::size_t count = 0;
};

Tokens Split(QByteArrayView line)
{
    Tokens tokens;
    for (qsizetype i = 0; i < line.size();) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && !IsBlank(line[i]))
            ++i;
        if (i > start) {
            if (tokens.count < tokens.words.size())
                tokens.words[tokens.count] = line.sliced(start, i - start);
            ++tokens.count;
        }
    }
    return tokens;
}

class Parser {
public:
    TraceReading Parse(QByteArrayView bytes);

private:
    void ParseLine(QByteArrayView line);
    void ParseHeaderNumber(QByteArrayView token);
    void EndHeader();
    void ParseOperation(const Tokens &tokens, QByteArrayView line);
    bool CheckId(std::uint32_t id);

    template <typename... Args>
    void Error(StringId id, const Args &...args)
    {
        ++reading_.errorCount;
        if (reading_.errors.size() < kErrorsShown)
            reading_.errors << resources::FormatResource(id, static_cast<int>(lineNumber_), args...);
    }

    TraceReading reading_;
    std::uint32_t lineNumber_ = 0;
    // The header's numbers and where each was; it ends with the first line that is not one.
    std::vector<std::uint32_t> headerNumbers_;
    std::vector<std::uint32_t> headerLines_;
    bool inHeader_ = true;
    // Every line after the header that is not blank, good or not: what the header's count of
    // operations is held to.
    std::uint64_t operationLines_ = 0;
    bool headerGood_ = false;
    // Each id that has a block, as if every allocation succeeded.
    QSet<std::uint32_t> live_;
};

TraceReading Parser::Parse(QByteArrayView bytes)
{
    bytes = WithoutByteOrderMark(bytes);
    while (!bytes.isEmpty()) {
        ++lineNumber_;
        const qsizetype end = bytes.indexOf('\n');
        const QByteArrayView line = end < 0 ? bytes : bytes.first(end);
        bytes = end < 0 ? QByteArrayView() : bytes.sliced(end + 1);
        ParseLine(line);
    }
    if (inHeader_)
        EndHeader();
    const TraceHeader &header = reading_.trace.header;
    if (headerGood_ && header.operations != operationLines_) {
        lineNumber_ = headerLines_[header.suggestedHeapSize ? 2 : 1];
        Error(StringId::TraceCountMismatch, std::uint64_t{header.operations}, operationLines_);
    }
    if (!reading_.Accepted())
        reading_.trace = Trace{};
    return std::move(reading_);
}

void Parser::ParseLine(QByteArrayView line)
{
    // A line that cannot be read at all still takes the place of an operation, unless the
    // header has yet to end.
    if (line.size() > kMaxLineLength) {
        operationLines_ += inHeader_ ? 0 : 1;
        Error(StringId::TraceLineTooLong, kMaxLineLength);
        return;
    }
    for (const char c : line) {
        if (!IsTextByte(c)) {
            operationLines_ += inHeader_ ? 0 : 1;
            Error(StringId::TraceNotText);
            return;
        }
    }
    const Tokens tokens = Split(line);
    if (tokens.count == 0)
        return;
    if (inHeader_ && tokens.count == 1 && LooksLikeNumber(tokens.words[0])) {
        ParseHeaderNumber(tokens.words[0]);
        return;
    }
    // The first operation ends the header; it is read whatever the header was.
    if (inHeader_)
        EndHeader();
    ++operationLines_;
    ParseOperation(tokens, line);
}

void Parser::ParseHeaderNumber(QByteArrayView token)
{
    const std::optional<std::uint32_t> number = ReadNumber(token);
    if (!number) {
        Error(StringId::TraceBadNumber, ShownLine(token));
        return;
    }
    headerNumbers_.push_back(*number);
    headerLines_.push_back(lineNumber_);
}

// Takes the header from the numbers read, or reports that they are not two or four.
void Parser::EndHeader()
{
    inHeader_ = false;
    const std::size_t count = headerNumbers_.size();
    TraceHeader &header = reading_.trace.header;
    if (count == 2) {
        header.ids = headerNumbers_[0];
        header.operations = headerNumbers_[1];
    } else if (count == 4) {
        header.suggestedHeapSize = headerNumbers_[0];
        header.ids = headerNumbers_[1];
        header.operations = headerNumbers_[2];
        header.weight = headerNumbers_[3];
    } else {
        // Said where the header went wrong: at its fifth number, or where it ended too soon.
        const std::uint32_t here = lineNumber_;
        if (count > 4)
            lineNumber_ = headerLines_[4];
        Error(StringId::TraceBadHeader, static_cast<int>(count));
        lineNumber_ = here;
        return;
    }
    headerGood_ = true;
}

// Without a good header there is no number of ids to hold the id to.
bool Parser::CheckId(std::uint32_t id)
{
    if (!headerGood_ || id < reading_.trace.header.ids)
        return true;
    Error(StringId::TraceIdOutOfRange, std::uint64_t{id}, std::uint64_t{reading_.trace.header.ids});
    return false;
}

void Parser::ParseOperation(const Tokens &tokens, QByteArrayView line)
{
    const QByteArrayView word = tokens.words[0];
    OperationKind kind;
    if (word == "a")
        kind = OperationKind::Allocate;
    else if (word == "f")
        kind = OperationKind::Free;
    else if (word == "r")
        kind = OperationKind::Reallocate;
    else {
        Error(StringId::TraceNotAnOperation, ShownLine(line));
        return;
    }
    const std::size_t arguments = kind == OperationKind::Free ? 1 : 2;
    if (tokens.count < arguments + 1) {
        Error(StringId::TraceMissingArgument, ShownLine(line));
        return;
    }
    if (tokens.count > arguments + 1) {
        Error(StringId::TraceExtraText, ShownLine(line));
        return;
    }
    std::uint32_t values[2] = {0, 0};
    for (std::size_t i = 0; i < arguments; ++i) {
        const std::optional<std::uint32_t> number = ReadNumber(tokens.words[i + 1]);
        if (!number) {
            Error(StringId::TraceBadNumber, ShownLine(tokens.words[i + 1]));
            return;
        }
        values[i] = *number;
    }
    const std::uint32_t id = values[0];
    if (!CheckId(id))
        return;
    const bool hasBlock = live_.contains(id);
    if (kind == OperationKind::Allocate && hasBlock) {
        Error(StringId::TraceIdInUse, std::uint64_t{id});
        return;
    }
    if (kind != OperationKind::Allocate && !hasBlock) {
        Error(StringId::TraceIdHasNoBlock, std::uint64_t{id});
        return;
    }
    if (kind == OperationKind::Allocate)
        live_.insert(id);
    else if (kind == OperationKind::Free)
        live_.remove(id);
    // Kept only while nothing is wrong: a refused trace is not kept, however long.
    if (reading_.Accepted())
        reading_.trace.operations.push_back({kind, id, values[1], lineNumber_});
}

} // namespace

TraceReading ParseTrace(QByteArrayView bytes) { return Parser().Parse(bytes); }

TraceLineTexts::TraceLineTexts(QByteArrayView bytes) : rest_(WithoutByteOrderMark(bytes)) {}

QByteArrayView TraceLineTexts::Line(std::uint32_t number)
{
    for (; next_ < number && !rest_.isEmpty(); ++next_) {
        const qsizetype end = rest_.indexOf('\n');
        rest_ = end < 0 ? QByteArrayView() : rest_.sliced(end + 1);
    }
    if (next_ != number)
        return {};
    const qsizetype end = rest_.indexOf('\n');
    QByteArrayView line = end < 0 ? rest_ : rest_.first(end);
    while (!line.isEmpty() && IsBlank(line.front()))
        line = line.sliced(1);
    while (!line.isEmpty() && IsBlank(line.back()))
        line.chop(1);
    return line;
}

int ReadTraceFile(const QString &path, TraceReading &reading)
{
    QByteArray bytes;
    if (const int error = platform::ReadFileBytes(path, bytes, kMaxTraceFileBytes))
        return error;
    reading = ParseTrace(bytes);
    reading.bytes = std::move(bytes);
    return 0;
}

QStringList RefusalTexts(const QString &path, const TraceReading &reading)
{
    QStringList texts{resources::FormatResource(StringId::TraceRefused, path, static_cast<int>(reading.errorCount))};
    texts << reading.errors;
    const auto more = static_cast<qsizetype>(reading.errorCount) - reading.errors.size();
    if (more > 0)
        texts << resources::FormatResource(StringId::TraceMoreErrors, static_cast<int>(more));
    return texts;
}

} // namespace trace
