/*
 * Runs a printf-style formatter over tables of format, arguments and expected text. Both tables
 * feed the one parameterized test: the first holds well-formed calls, the second calls whose
 * format or arguments do not fit together.
 */
#include "platform/WinFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

using platform::FormatArg;
using platform::FormatV;

namespace {

// Keeps the low byte of each UTF-16 unit, which is exact for ASCII only: 0x263A becomes 0x3A, the
// colon that the %c row expects.
std::string Narrow(const std::u16string &text) { return std::string(text.begin(), text.end()); }

struct Case {
    const char16_t *format;
    std::vector<FormatArg> args;
    const char *expected;
};

class WinFormatTable : public ::testing::TestWithParam<Case> {};

TEST_P(WinFormatTable, FormatsLikeTheWindowsRuntime)
{
    const Case &c = GetParam();
    EXPECT_EQ(Narrow(FormatV(c.format, c.args)), c.expected) << "format: " << Narrow(c.format);
}

const void *const kAddress = reinterpret_cast<const void *>(std::uintptr_t{0xABC0});

// Integers are cut to the size the conversion names: 1 << 40 has no bits among its low 32, so
// %I32d gives 0, and 65535 read as a signed 16-bit number is -1. A * takes its width from the
// argument ahead of the value.
INSTANTIATE_TEST_SUITE_P(
    Conversions, WinFormatTable,
    ::testing::Values(
        Case{u"%d|%i", {-5, 7}, "-5|7"}, Case{u"%u", {-1}, "4294967295"}, Case{u"%x %X", {255, 255}, "ff FF"},
        Case{u"%08x ", {0x1a2c}, "00001a2c "}, Case{u"%03d| ", {7}, "007| "}, Case{u"%03d", {1000}, "1000"},
        Case{u"%5d|%-5d|", {42, 42}, "   42|42   |"}, Case{u"%+d % d", {3, 3}, "+3  3"},
        Case{u"%.3d|%.0d|", {5, 0}, "005||"}, Case{u"%#x %#X %#x", {255, 255, 0}, "0xff 0XFF 0"},
        Case{u"%*d|%-*d|", {4, 1, 3, 2}, "   1|2  |"}, Case{u"%05d", {-42}, "-0042"},
        Case{u"%c%c", {u'A', 0x263A}, "A:"}, Case{u"%s and %.2s", {u"wide", u"text"}, "wide and te"},
        Case{u"%6s|%-6s|", {u"ab", u"ab"}, "    ab|ab    |"}, Case{u"100%%", {}, "100%"},
        Case{u"%Id", {std::int64_t{-5000000000}}, "-5000000000"},
        Case{u"%Iu", {std::uint64_t{18446744073709551615u}}, "18446744073709551615"},
        Case{u"%I64d %I32d", {std::int64_t{1} << 40, std::int64_t{1} << 40}, "1099511627776 0"},
        Case{u"%d", {std::int64_t{1} << 32 | 9}, "9"}, Case{u"%ld", {std::int64_t{1} << 32 | 9}, "9"},
        Case{u"%lld", {std::int64_t{-1} << 40}, "-1099511627776"}, Case{u"%hd %hu", {65535, 65535}, "-1 65535"},
        Case{u"%p", {kAddress}, "000000000000ABC0"}, Case{u"%p", {nullptr}, "0000000000000000"},
        Case{u"%d", {INT_MIN}, "-2147483648"}, Case{u"%I64d", {INT64_MIN}, "-9223372036854775808"}));

// A bad argument gives a fixed text and formatting goes on. An unknown conversion is copied as it
// stands and uses up no argument, so in "%q %d" the 4 still reaches %d.
INSTANTIATE_TEST_SUITE_P(
    DefinedTextForBadCalls, WinFormatTable,
    ::testing::Values(Case{u"%d and %s", {1}, "1 and (missing)"}, Case{u"%s", {12}, "(invalid)"},
                      Case{u"%d", {u"text"}, "(invalid)"}, Case{u"%p", {u"text"}, "(invalid)"},
                      Case{u"tail %", {}, "tail %"}, Case{u"%5", {}, "%5"}, Case{u"%q %d", {4}, "%q 4"},
                      Case{u"%s", {static_cast<const char16_t *>(nullptr)}, "(null)"},
                      Case{u"%*d", {}, "(missing)"}, Case{u"no conversions", {1, 2}, "no conversions"}));

TEST(WinFormat, HugeWidthIsBoundedAndDoesNotRunAway)
{
    const std::u16string out = FormatV(u"%99999999999d", std::vector<FormatArg>{1});
    // The shift binds before the or, so the limit is 1048576 + 1 characters.
    EXPECT_LE(out.size(), std::size_t{1} << 20 | 1);
    EXPECT_EQ(out.back(), u'1');
}

} // namespace
