#include "script/ScriptLanguage.h"

#include <limits>

using resources::StringId;

namespace script {

const QString kKeywordCreate = QStringLiteral("create");
const QString kKeywordAlloc = QStringLiteral("alloc");
const QString kKeywordAlloc1k = QStringLiteral("alloc1k");
const QString kKeywordFree = QStringLiteral("free");
const QString kKeywordCoalesce = QStringLiteral("coalesce");
const QString kKeywordDestroy = QStringLiteral("destroy");
const QString kKeywordCapture = QStringLiteral("capture");
const QString kKeywordSize = QStringLiteral("size");
const QString kKeywordPolicy = QStringLiteral("policy");
const QString kKeywordCoalescing = QStringLiteral("coalescing");

QStringView Trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsScriptSpace(text[begin]))
        ++begin;
    while (end > begin && IsScriptSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

void TrimInPlace(QString &line)
{
    const QStringView trimmed = Trimmed(line);
    if (trimmed.size() != line.size())
        line = trimmed.toString();
}

CommandParts SplitCommand(const QString &line)
{
    const qsizetype space = line.indexOf(u' ');
    const QStringView view(line);
    CommandParts parts;
    // Only A-Z are folded: the keywords are ASCII, and a wider folding could make a
    // non-ASCII word equal to one of them.
    parts.keyword = (space < 0 ? view : view.first(space)).toString();
    for (QChar &c : parts.keyword) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    if (space >= 0)
        parts.argument = view.sliced(space + 1);
    return parts;
}

namespace {

// The shared front of both readers: white space, sign, and the digits' value saturated at
// `limit` (the value and whether it went past the limit).
struct Digits {
    bool negative = false;
    bool overflow = false;
    std::uint64_t value = 0;
};

Digits ReadDigits(QStringView text, std::uint64_t limit)
{
    qsizetype i = 0;
    while (i < text.size() && IsScriptSpace(text[i]))
        ++i;
    Digits d;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        d.negative = text[i] == u'-';
        ++i;
    }
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        if (d.overflow)
            continue;
        d.value = d.value * 10 + (text[i].unicode() - u'0');
        if (d.value > limit)
            d.overflow = true;
    }
    return d;
}

} // namespace

std::uint32_t ReadUnsigned(QStringView text)
{
    constexpr std::uint64_t max = std::numeric_limits<std::uint32_t>::max();
    const Digits d = ReadDigits(text, max);
    if (d.overflow)
        return static_cast<std::uint32_t>(max);
    const auto value = static_cast<std::uint32_t>(d.value);
    return d.negative ? static_cast<std::uint32_t>(0u - value) : value;
}

std::int32_t ReadSigned(QStringView text)
{
    // The magnitude of INT32_MIN is one more than INT32_MAX; read up to it and clamp after.
    constexpr std::uint64_t magnitudeOfMin = std::uint64_t{1} << 31;
    const Digits d = ReadDigits(text, magnitudeOfMin);
    if (d.negative)
        return d.overflow || d.value == magnitudeOfMin ? std::numeric_limits<std::int32_t>::min()
                                                       : -static_cast<std::int32_t>(d.value);
    return d.overflow || d.value >= magnitudeOfMin ? std::numeric_limits<std::int32_t>::max()
                                                   : static_cast<std::int32_t>(d.value);
}

CaptureArgument ParseCaptureArgument(QStringView argument)
{
    QStringView text = Trimmed(argument);
    if (text.isEmpty())
        return {StringId::CaptureMissingFileName, {}};
    if (text.front() != u'"')
        return {StringId::CaptureMissingOpenQuote, {}};
    text = text.sliced(1);
    if (text.isEmpty())
        return {StringId::CaptureMissingFileName, {}};
    if (text.back() != u'"')
        return {StringId::CaptureMissingCloseQuote, {}};
    // The file system would take the name only up to the NUL, another file than the log shows.
    if (text.contains(QChar(0)))
        return {StringId::CaptureNulInFileName, {}};
    return {std::nullopt, text.chopped(1).toString()};
}

SizeArgument ParseSizeArgument(QStringView argument)
{
    QString text = Trimmed(argument).toString();
    text.remove(u' ');
    const qsizetype comma = text.indexOf(u',');
    if (comma <= 0)
        return {StringId::SizeMissingParameter, 0, 0};
    SizeArgument size;
    size.width = ReadSigned(QStringView(text).first(comma));
    size.height = ReadSigned(QStringView(text).sliced(comma + 1));
    if (size.width <= 0 || size.height <= 0)
        size.messageId = StringId::SizeInvalidParameters;
    return size;
}

PolicyArgument ParsePolicyArgument(QStringView argument)
{
    // The names are ASCII, so a name never matches UTF-8 bytes of anything else.
    if (const auto policy = ParsePlacementPolicy(Trimmed(argument).toUtf8().toStdString()))
        return {std::nullopt, *policy};
    return {StringId::UnknownPlacementPolicy};
}

CoalescingArgument ParseCoalescingArgument(QStringView argument)
{
    if (const auto mode = ParseCoalescingMode(Trimmed(argument).toUtf8().toStdString()))
        return {std::nullopt, *mode};
    return {StringId::UnknownCoalescingMode};
}

namespace {

QString CommandLine(const QString &keyword, std::string_view name)
{
    return keyword + u' ' + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

QString PolicyLine(PlacementPolicy policy)
{
    return CommandLine(kKeywordPolicy, PlacementPolicyName(policy));
}

QString CoalescingLine(CoalescingMode mode)
{
    return CommandLine(kKeywordCoalescing, CoalescingModeName(mode));
}

} // namespace script
