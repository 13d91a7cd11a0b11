/*
 * Feeds formats and arguments to a printf-style formatter and compares the whole result with a
 * fixed text. Each row of the two tables becomes a test of its own, named by its first field; one
 * table covers the conversions, the other the text that stands in for arguments that are missing
 * or of the wrong kind.
 */
#include "resources/PrintfFormat.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

using resources::FormatArg;
using resources::FormatV;

namespace {

// Drops the high byte of each UTF-16 unit, so the comparison is exact for ASCII only. The
// Characters row depends on it: 0x263A is cut to 0x3A, a colon.
std::string Narrow(const std::u16string &text) { return std::string(text.begin(), text.end()); }

// The name goes to CaseName for the test's name, and the format is also printed when a comparison
// fails.
struct Case {
    const char *name;
    const char16_t *format;
    std::vector<FormatArg> args;
    const char *expected;
};

class PrintfFormatTable : public ::testing::TestWithParam<Case> {};

TEST_P(PrintfFormatTable, FormatsLikeTheWindowsRuntime)
{
    const Case &c = GetParam();
    EXPECT_EQ(Narrow(FormatV(c.format, c.args)), c.expected) << "format: " << Narrow(c.format);
}

// A pointer is expected as 16 upper-case hex digits without a prefix, so 0xABC0 gets twelve zeros
// in front.
const void *const kAddress = reinterpret_cast<const void *>(std::uintptr_t{0xABC0});

// Some results are easy to break. A zero with precision 0 prints no digits, and a zero under %#x
// gets no prefix. The sign counts towards a zero-padded width, so -42 in %05d is -0042. In %*d the
// arguments 4, 1 mean width 4 and value 1. A plain %d or %ld reads the low 32 bits, which turns 1
// << 32 | 9 into 9.
INSTANTIATE_TEST_SUITE_P(
    Conversions, PrintfFormatTable,
    ::testing::Values(
        Case{"SignedDAndI", u"%d|%i", {-5, 7}, "-5|7"},
        Case{"UnsignedOfMinusOne", u"%u", {-1}, "4294967295"},
        Case{"HexBothCases", u"%x %X", {255, 255}, "ff FF"},
        Case{"ZeroPaddedHex", u"%08x ", {0x1a2c}, "00001a2c "},
        Case{"ZeroPaddedDecimal", u"%03d| ", {7}, "007| "},
        Case{"WiderThanItsPadding", u"%03d", {1000}, "1000"},
        Case{"WidthRightAndLeft", u"%5d|%-5d|", {42, 42}, "   42|42   |"},
        Case{"PlusAndSpaceFlags", u"%+d % d", {3, 3}, "+3  3"},
        Case{"Precision", u"%.3d|%.0d|", {5, 0}, "005||"},
        Case{"AlternateHex", u"%#x %#X %#x", {255, 255, 0}, "0xff 0XFF 0"},
        Case{"WidthFromArguments", u"%*d|%-*d|", {4, 1, 3, 2}, "   1|2  |"},
        Case{"ZeroPaddedNegative", u"%05d", {-42}, "-0042"},
        Case{"Characters", u"%c%c", {u'A', 0x263A}, "A:"},
        Case{"StringsWithPrecision", u"%s and %.2s", {u"wide", u"text"}, "wide and te"},
        Case{"StringWidths", u"%6s|%-6s|", {u"ab", u"ab"}, "    ab|ab    |"},
        Case{"PercentSign", u"100%%", {}, "100%"},
        Case{"PointerSizedSigned", u"%Id", {std::int64_t{-5000000000}}, "-5000000000"},
        Case{"PointerSizedUnsigned", u"%Iu", {std::uint64_t{18446744073709551615u}}, "18446744073709551615"},
        Case{"ExplicitSizes", u"%I64d %I32d", {std::int64_t{1} << 40, std::int64_t{1} << 40}, "1099511627776 0"},
        Case{"IntTakesLow32Bits", u"%d", {std::int64_t{1} << 32 | 9}, "9"},
        Case{"LongTakesLow32Bits", u"%ld", {std::int64_t{1} << 32 | 9}, "9"},
        Case{"LongLong", u"%lld", {std::int64_t{-1} << 40}, "-1099511627776"},
        Case{"Short", u"%hd %hu", {65535, 65535}, "-1 65535"},
        Case{"Pointer", u"%p", {kAddress}, "000000000000ABC0"},
        Case{"NullPointer", u"%p", {nullptr}, "0000000000000000"},
        Case{"SmallestInt", u"%d", {INT_MIN}, "-2147483648"},
        Case{"SmallestInt64", u"%I64d", {INT64_MIN}, "-9223372036854775808"}),
    hwtest::CaseName());

// An unfinished conversion at the end of the format is copied as text, a missing width and value
// together give a single "(missing)", and surplus arguments are ignored.
INSTANTIATE_TEST_SUITE_P(
    DefinedTextForBadCalls, PrintfFormatTable,
    ::testing::Values(
        Case{"MissingArgument", u"%d and %s", {1}, "1 and (missing)"},
        Case{"NumberForString", u"%s", {12}, "(invalid)"},
        Case{"StringForNumber", u"%d", {u"text"}, "(invalid)"},
        Case{"StringForPointer", u"%p", {u"text"}, "(invalid)"},
        Case{"PercentAtTheEnd", u"tail %", {}, "tail %"},
        Case{"WidthWithoutConversion", u"%5", {}, "%5"},
        Case{"UnknownConversion", u"%q %d", {4}, "%q 4"},
        Case{"NullString", u"%s", {static_cast<const char16_t *>(nullptr)}, "(null)"},
        Case{"MissingWidth", u"%*d", {}, "(missing)"},
        Case{"ExtraArguments", u"no conversions", {1, 2}, "no conversions"}),
    hwtest::CaseName());

TEST(WinFormat, HugeWidthIsBoundedAndDoesNotRunAway)
{
    // The width has more digits than a 32-bit integer can hold, so reading it must not overflow,
    // and the padding must stay bounded.
    const std::u16string out = FormatV(u"%99999999999d", std::vector<FormatArg>{1});
    EXPECT_LE(out.size(), std::size_t{1} << 20 | 1);
    // The value must survive the cut in width: it stands right-aligned behind the padding.
    EXPECT_EQ(out.back(), u'1');
}

} // namespace
