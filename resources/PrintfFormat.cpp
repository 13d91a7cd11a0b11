/*
 * Formats UTF-16 text in a printf dialect with typed arguments. FormatV copies plain text and
 * parses each conversion in the fixed order flags, width, precision, size prefix, letter,
 * collecting them in a Spec. One ArgReader serves the whole call, so '*' counts and conversions
 * draw on the same arguments from left to right. FormatInteger and the text cases build a body and
 * leave alignment to Pad. Bad input does not stop the work: missing or mismatched arguments leave
 * a marker, and unknown conversions are copied as written.
 */
#include "resources/PrintfFormat.h"

#include <algorithm>

namespace resources {
namespace {

struct Spec {
    bool left = false;      // '-'
    bool plus = false;      // '+'
    bool space = false;     // ' '
    bool alternate = false; // '#'
    bool zero = false;      // '0'
    int width = 0;
    int precision = -1; // -1: none given
    int bits = 32;      // width of the integer argument that the size prefix names
};

// Hands out the arguments in order. Once they run out it keeps returning null, so every later
// conversion that needs one gets the missing marker. It does not own the arguments, which must
// outlive it.
class ArgReader {
public:
    explicit ArgReader(std::span<const FormatArg> args) : args_(args) {}
    const FormatArg *next() { return index_ < args_.size() ? &args_[index_++] : nullptr; }

private:
    std::span<const FormatArg> args_;
    std::size_t index_ = 0;
};

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads digits or '*' at format[pos]. Returns -1 when neither is there.
int ReadCount(std::u16string_view format, std::size_t &pos, ArgReader &args, bool &fromStar)
{
    // A '*' argument may itself be -1, so the result alone cannot tell it from "nothing there";
    // fromStar makes the difference for the caller.
    fromStar = false;
    if (pos < format.size() && format[pos] == u'*') {
        ++pos;
        fromStar = true;
        const FormatArg *arg = args.next();
        // A string in place of a count is used up all the same and counts as 0.
        if (!arg || arg->kind() == FormatArg::Kind::String)
            return 0;
        return static_cast<int>(static_cast<std::int32_t>(arg->bits()));
    }
    if (pos >= format.size() || !IsDigit(format[pos]))
        return -1;
    long long value = 0;
    while (pos < format.size() && IsDigit(format[pos])) {
        // Capped at 1048576 after each digit, so a long run of digits cannot overflow; the
        // remaining digits are still consumed.
        value = std::min<long long>(value * 10 + (format[pos] - u'0'), 1 << 20);
        ++pos;
    }
    return static_cast<int>(value);
}

// Reads the size prefix at format[pos] and returns the argument width in bits.
int ReadSize(std::u16string_view format, std::size_t &pos)
{
    // Longer prefixes must be tested before their own beginnings: with "I" first, "I64" would
    // leave "64" behind as the conversion. pos may equal the length, where substr gives an empty
    // text and nothing matches.
    auto startsWith = [&](std::u16string_view s) { return format.substr(pos, s.size()) == s; };
    if (startsWith(u"I64")) { pos += 3; return 64; }
    if (startsWith(u"I32")) { pos += 3; return 32; }
    if (startsWith(u"I")) { pos += 1; return static_cast<int>(sizeof(void *) * 8); }
    if (startsWith(u"ll")) { pos += 2; return 64; }
    if (startsWith(u"l")) { pos += 1; return 32; } // long is 32 bits in this dialect
    if (startsWith(u"hh")) { pos += 2; return 8; }
    if (startsWith(u"h")) { pos += 1; return 16; }
    if (startsWith(u"w")) { pos += 1; return 32; } // %wc, %ws: wide, as every text here
    return 32;
}

std::uint64_t Truncate(std::uint64_t bits, int width)
{
    // Shifting a 64-bit value by 64 is undefined, so the full width is returned before the mask is
    // built.
    return width >= 64 ? bits : bits & ((std::uint64_t{1} << width) - 1);
}

std::int64_t SignExtend(std::uint64_t bits, int width)
{
    if (width >= 64)
        return static_cast<std::int64_t>(bits);
    const std::uint64_t sign = std::uint64_t{1} << (width - 1);
    const std::uint64_t value = Truncate(bits, width);
    // Flipping the sign bit and subtracting it again spreads it upwards: for 16 bits, 0xFFFE
    // becomes 0x7FFE, and less 0x8000 that is -2.
    return static_cast<std::int64_t>((value ^ sign) - sign);
}

std::u16string Digits(std::uint64_t value, unsigned base, bool upper)
{
    const char16_t *set = upper ? u"0123456789ABCDEF" : u"0123456789abcdef";
    std::u16string out;
    // The loop runs at least once, so zero gives "0" and not an empty text. Digits come out lowest
    // first, hence the reversal.
    do {
        out.push_back(set[value % base]);
        value /= base;
    } while (value != 0);
    std::reverse(out.begin(), out.end());
    return out;
}

// Fills up to the width, never cutting longer text. The prefix is kept apart from the body so that
// zeros go between them: "-" and "42" in width 6 give "-00042". Left alignment overrides the zero
// flag.
void Pad(std::u16string &out, std::u16string_view prefix, std::u16string_view body, const Spec &spec,
         bool zeroAllowed)
{
    const std::size_t length = prefix.size() + body.size();
    const std::size_t fill = spec.width > 0 && static_cast<std::size_t>(spec.width) > length
                                 ? static_cast<std::size_t>(spec.width) - length
                                 : 0;
    if (spec.left) {
        out.append(prefix).append(body).append(fill, u' ');
    } else if (spec.zero && zeroAllowed) {
        out.append(prefix).append(fill, u'0').append(body);
    } else {
        out.append(fill, u' ').append(prefix).append(body);
    }
}

void FormatInteger(std::u16string &out, char16_t conversion, const Spec &spec, std::uint64_t bits)
{
    std::u16string prefix;
    std::u16string body;
    if (conversion == u'd' || conversion == u'i') {
        const std::int64_t value = SignExtend(bits, spec.bits);
        // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose
        // magnitude does not fit in a signed one.
        const std::uint64_t magnitude =
            value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        if (value < 0)
            prefix = u"-";
        else if (spec.plus)
            prefix = u"+";
        else if (spec.space)
            prefix = u" ";
        body = Digits(magnitude, 10, false);
    } else {
        // Cutting to the named size drops the sign extension of a negative argument: -1 with "%hx"
        // prints ffff. The plus and space flags have no effect on unsigned conversions.
        const std::uint64_t value = Truncate(bits, spec.bits);
        const bool hex = conversion == u'x' || conversion == u'X';
        body = Digits(value, hex ? 16 : 10, conversion == u'X');
        if (hex && spec.alternate && value != 0)
            prefix = conversion == u'X' ? u"0X" : u"0x";
    }
    // Precision is a minimum number of digits, without the sign: 7 with "%+.3d" gives "+007". Zero
    // with precision 0 has no digits at all, though its sign and padding remain.
    if (spec.precision >= 0) {
        if (spec.precision == 0 && body == u"0")
            body.clear();
        else if (body.size() < static_cast<std::size_t>(spec.precision))
            body.insert(0, static_cast<std::size_t>(spec.precision) - body.size(), u'0');
    }
    // A given precision switches off zero padding, so 7 with "%05.3d" becomes two spaces and
    // "007".
    Pad(out, prefix, body, spec, spec.precision < 0);
}

} // namespace

std::u16string FormatV(std::u16string_view format, std::span<const FormatArg> args)
{
    std::u16string out;
    out.reserve(format.size() + 16);
    ArgReader reader(args);

    std::size_t pos = 0;
    while (pos < format.size()) {
        const char16_t c = format[pos];
        if (c != u'%') {
            out.push_back(c);
            ++pos;
            continue;
        }
        // Remembers the '%' so that an unfinished or unknown conversion can be copied out whole.
        const std::size_t start = pos++;
        if (pos >= format.size()) { // a lone '%' at the end stands for itself
            out.push_back(u'%');
            break;
        }

        Spec spec;
        // Flags may come in any order and repeat. A '0' is a flag only before the width starts: in
        // "%10d" the 1 ends this loop and the 0 belongs to the width.
        for (; pos < format.size(); ++pos) {
            const char16_t f = format[pos];
            if (f == u'-') spec.left = true;
            else if (f == u'+') spec.plus = true;
            else if (f == u' ') spec.space = true;
            else if (f == u'#') spec.alternate = true;
            else if (f == u'0') spec.zero = true;
            else break;
        }
        bool fromStar = false;
        const int width = ReadCount(format, pos, reader, fromStar);
        if (width < 0 && fromStar) { // a negative '*' width means left alignment
            spec.left = true;
            // INT32_MIN has no positive counterpart in int, so it counts as no width.
            spec.width = width == INT32_MIN ? 0 : -width;
        } else {
            spec.width = std::max(width, 0);
        }
        if (pos < format.size() && format[pos] == u'.') {
            ++pos;
            const int precision = ReadCount(format, pos, reader, fromStar);
            // A negative '*' precision means none was given, while a '.' with no number after it
            // means 0.
            spec.precision = precision < 0 ? (fromStar ? -1 : 0) : precision;
        }
        spec.bits = ReadSize(format, pos);
        if (pos >= format.size()) { // an unfinished conversion is copied through
            out.append(format.substr(start));
            break;
        }

        const char16_t conversion = format[pos++];
        switch (conversion) {
        case u'%':
            out.push_back(u'%');
            break;
        case u'd': case u'i': case u'u': case u'x': case u'X': case u'c': case u'p': {
            // The argument is used up even when its kind is wrong, so the conversions after it
            // stay in step with theirs.
            const FormatArg *arg = reader.next();
            if (!arg) {
                out.append(kMissingArgument);
            } else if (arg->kind() == FormatArg::Kind::String) {
                out.append(kInvalidArgument);
            } else if (conversion == u'c') {
                // Takes the low 16 bits as one UTF-16 unit, whatever the size prefix says.
                const char16_t ch = static_cast<char16_t>(arg->bits() & 0xFFFF);
                Pad(out, {}, std::u16string_view(&ch, 1), spec, false);
            } else if (conversion == u'p') {
                std::u16string body = Digits(arg->bits(), 16, true);
                // Fills up to the full pointer width, 16 digits where pointers have 64 bits. The
                // min keeps the subtraction from wrapping round when there are more digits than
                // that.
                body.insert(0, sizeof(void *) * 2 - std::min(body.size(), sizeof(void *) * 2), u'0');
                Pad(out, {}, body, spec, false);
            } else {
                FormatInteger(out, conversion, spec, arg->bits());
            }
            break;
        }
        case u's': {
            const FormatArg *arg = reader.next();
            if (!arg) {
                out.append(kMissingArgument);
            } else if (arg->kind() != FormatArg::Kind::String) {
                out.append(kInvalidArgument);
            } else {
                std::u16string_view text = arg->text();
                // Precision is the maximum length here: "%.3s" with "Padding" gives "Pad". A
                // shorter text stays whole.
                if (spec.precision >= 0)
                    text = text.substr(0, static_cast<std::size_t>(spec.precision));
                Pad(out, {}, text, spec, false);
            }
            break;
        }
        default:
            // Takes no argument for the unknown letter itself, but any '*' before it has already
            // used one.
            out.append(format.substr(start, pos - start));
            break;
        }
    }
    return out;
}

} // namespace resources
