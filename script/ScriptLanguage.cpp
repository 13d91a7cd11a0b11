/*
 * Turns the text of one script line into a keyword and argument values, and builds the text of the
 * lines that are written back. SplitCommand cuts the line first, and the reader chosen for the
 * keyword then takes the argument, which is only a view, so the line must outlive it. The plain
 * number readers accept whatever follows the digits and answer bad input with 0 or a limit, while
 * the block name forms refuse an argument with anything left over. Nothing is kept between calls.
 */
#include "script/ScriptLanguage.h"

#include <limits>

using resources::StringId;

namespace script {

// The keywords stay in lower case because SplitCommand folds the word of a line before it is
// compared; a capital here would never match.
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
    // For text that is all white space, begin has already reached end, so this loop does not run
    // and the result is empty.
    while (end > begin && IsScriptSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

void TrimInPlace(QString &line)
{
    const QStringView trimmed = Trimmed(line);
    // Trimming only removes characters, so an equal size means equal text and the assignment can
    // be skipped. Otherwise toString makes a separate copy first, since the view points into the
    // line being replaced.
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
    // Without a space the argument stays an empty view. Further spaces stay in it: "alloc  5"
    // gives " 5", and the readers skip the rest.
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
        // The remaining digits are passed over without being added, so a very long number cannot
        // wrap the 64-bit value back into range.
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
    // Tested before the sign, so "-4294967296" gives 4294967295 and not 0.
    if (d.overflow)
        return static_cast<std::uint32_t>(max);
    const auto value = static_cast<std::uint32_t>(d.value);
    // Unsigned subtraction wraps: "-5" gives 4294967291.
    return d.negative ? static_cast<std::uint32_t>(0u - value) : value;
}

std::int32_t ReadSigned(QStringView text)
{
    // The magnitude of INT32_MIN is one more than INT32_MAX; read up to it and clamp after.
    constexpr std::uint64_t magnitudeOfMin = std::uint64_t{1} << 31;
    const Digits d = ReadDigits(text, magnitudeOfMin);
    // For "-2147483648" the minimum is returned directly, as the magnitude does not fit an int32_t
    // that could then be negated.
    if (d.negative)
        return d.overflow || d.value == magnitudeOfMin ? std::numeric_limits<std::int32_t>::min()
                                                       : -static_cast<std::int32_t>(d.value);
    // 2147483648 is within the limit given to ReadDigits, so it sets no overflow and has to be
    // caught by value here.
    return d.overflow || d.value >= magnitudeOfMin ? std::numeric_limits<std::int32_t>::max()
                                                   : static_cast<std::int32_t>(d.value);
}

const QString kKeywordRealloc = QStringLiteral("realloc");
const QString kKeywordDealloc = QStringLiteral("dealloc");

namespace {

// A reader over the strict forms of the block names: unlike the commands of old, every
// character must be accounted for.
class NameCursor {
public:
    explicit NameCursor(QStringView text) : text_(text) {}

    bool AtEnd() const { return at_ == text_.size(); }
    // Skips white space; true when there was some.
    bool SkipSpace()
    {
        const qsizetype from = at_;
        while (at_ < text_.size() && IsScriptSpace(text_[at_]))
            ++at_;
        return at_ > from;
    }
    bool Take(QChar c)
    {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // "as" in any case.
    bool TakeAs()
    {
        // The length test comes first so that both reads stay inside the text. Setting bit 0x20
        // maps only "A" and "a" to "a", and likewise for "s", so no other character passes.
        if (at_ + 2 > text_.size() || (text_[at_].unicode() | 0x20) != u'a' || (text_[at_ + 1].unicode() | 0x20) != u's')
            return false;
        at_ += 2;
        return true;
    }
    // One or more decimal digits whose value fits 32 bits.
    std::optional<std::uint32_t> TakeNumber()
    {
        std::uint64_t value = 0;
        const qsizetype from = at_;
        for (; at_ < text_.size() && text_[at_] >= u'0' && text_[at_] <= u'9'; ++at_) {
            value = value * 10 + (text_[at_].unicode() - u'0');
            // Checked after each digit, so value is at most 4294967295 before the next
            // multiplication. A failure here leaves the cursor inside the number; callers must
            // give up rather than try another form.
            if (value > std::numeric_limits<std::uint32_t>::max())
                return std::nullopt;
        }
        if (at_ == from)
            return std::nullopt;
        return static_cast<std::uint32_t>(value);
    }
    // The number must follow the marker directly: "#7" is a name, "# 7" is not.
    std::optional<std::uint32_t> TakeName() { return Take(kBlockNameMarker) ? TakeNumber() : std::nullopt; }

private:
    QStringView text_;
    // Index of the next unread character; it only moves forward and never passes the end of text_.
    qsizetype at_ = 0;
};

} // namespace

std::optional<std::uint32_t> ReadAllocName(QStringView argument)
{
    NameCursor cursor(argument);
    cursor.SkipSpace();
    // The steps run left to right and stop at the first that fails. In "16 as #3" the 16 is only
    // checked, not returned; "16as #3" fails for want of white space.
    if (!cursor.TakeNumber() || !cursor.SkipSpace() || !cursor.TakeAs() || !cursor.SkipSpace())
        return std::nullopt;
    const std::optional<std::uint32_t> name = cursor.TakeName();
    cursor.SkipSpace();
    return cursor.AtEnd() ? name : std::nullopt;
}

NamedBlockArgument ParseDeallocArgument(QStringView argument)
{
    NameCursor cursor(argument);
    cursor.SkipSpace();
    const std::optional<std::uint32_t> name = cursor.TakeName();
    cursor.SkipSpace();
    if (!name || !cursor.AtEnd())
        return {StringId::DeallocMissingName};
    return {std::nullopt, *name};
}

NamedBlockArgument ParseReallocArgument(QStringView argument)
{
    NameCursor cursor(argument);
    cursor.SkipSpace();
    const std::optional<std::uint32_t> name = cursor.TakeName();
    // The white space is required, as it alone parts name from size: "#3 64" is block 3 and size
    // 64, but "#364" is block 364 with no size.
    if (!name || !cursor.SkipSpace())
        return {StringId::ReallocInvalidParameters};
    const std::optional<std::uint32_t> size = cursor.TakeNumber();
    cursor.SkipSpace();
    if (!size || !cursor.AtEnd())
        return {StringId::ReallocInvalidParameters};
    return {std::nullopt, *name, *size};
}

QString NamedAllocLine(std::uint32_t size, std::uint32_t name)
{
    // For size 16 and name 3 this gives "alloc 16 as #3", which ReadAllocName accepts. No inserted
    // value contains a percent sign, so each arg call fills the placeholder meant for it.
    return QStringLiteral("%1 %2 as %3%4").arg(kKeywordAlloc).arg(size).arg(kBlockNameMarker).arg(name);
}

QString DeallocLine(std::uint32_t name)
{
    return QStringLiteral("%1 %2%3").arg(kKeywordDealloc).arg(kBlockNameMarker).arg(name);
}

QString ReallocLine(std::uint32_t name, std::uint32_t size)
{
    return QStringLiteral("%1 %2%3 %4").arg(kKeywordRealloc).arg(kBlockNameMarker).arg(name).arg(size);
}

CaptureArgument ParseCaptureArgument(QStringView argument)
{
    QStringView text = Trimmed(argument);
    if (text.isEmpty())
        return {StringId::CaptureMissingFileName, {}};
    if (text.front() != u'"')
        return {StringId::CaptureMissingOpenQuote, {}};
    // The opening quote is dropped before the closing one is looked for, so that a lone quote is
    // not taken for both.
    text = text.sliced(1);
    if (text.isEmpty())
        return {StringId::CaptureMissingFileName, {}};
    if (text.back() != u'"')
        return {StringId::CaptureMissingCloseQuote, {}};
    // The file system would take the name only up to the NUL, another file than the log shows.
    if (text.contains(QChar(0)))
        return {StringId::CaptureNulInFileName, {}};
    // Only the last quote is removed, so quotes inside the path stay. Two quotes with nothing
    // between them pass with an empty path, which the caller must expect.
    return {std::nullopt, text.chopped(1).toString()};
}

SizeArgument ParseSizeArgument(QStringView argument)
{
    QString text = Trimmed(argument).toString();
    // ReadSigned stops at a space after a digit, so "1 024, 768" would otherwise give a width of 1
    // instead of 1024.
    text.remove(u' ');
    const qsizetype comma = text.indexOf(u',');
    // Covers both no comma (-1) and nothing before it (0). A missing height, as in "640,", reads
    // as 0 and is refused below as invalid instead.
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
    // The length is passed along because a string_view need not end in a NUL.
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
