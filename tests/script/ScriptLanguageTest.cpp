/*
 * Runs tables of UTF-16 script text through the parsing functions in script:: and compares what
 * comes back with fixed results. The cases follow the path of a script line: it is trimmed, split
 * into keyword and argument, and the argument is then read as a number, path, size or name.
 * Refusals are checked through messageId, which is empty when an argument is accepted. The last
 * test goes the other way and feeds generated policy and coalescing lines back through the
 * splitter and parsers. No state is shared between the tests, so their order does not matter.
 */
#include "script/ScriptLanguage.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>

using resources::StringId;

namespace {

// Both readers get the same text because they part ways outside the range 0 to 2147483647:
// "2147483648" stays 2147483648 unsigned but becomes INT32_MAX signed.
struct NumberCase {
    const char *name;
    const char16_t *text;
    // A minus sign negates modulo 2^32, so "-1" gives 4294967295 and "-4294967295" gives 1. Once
    // the digits go past 4294967295 the result stays at 4294967295, with or without the sign.
    std::uint32_t unsignedValue;
    // Values out of range stop at the nearer end: "-4294967296" gives INT32_MIN, not a wrapped
    // number.
    std::int32_t signedValue;
};

class NumberReaders : public ::testing::TestWithParam<NumberCase> {};

// Reading skips leading white space, takes one optional sign and then digits up to the first other
// character, so " 12abc" is 12 and "64K" is 64. Text with no digits in that place reads as 0,
// which is why "- 5" and "+-5" give 0. A caller cannot tell such text from a real "0" by the
// result.
TEST_P(NumberReaders, ReadAsTheWindowsRuntimeDoes)
{
    const NumberCase &c = GetParam();
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(script::ReadUnsigned(text), c.unsignedValue) << "unsigned \"" << text.toStdString() << '"';
    EXPECT_EQ(script::ReadSigned(text), c.signedValue) << "signed \"" << text.toStdString() << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberReaders,
    ::testing::Values(
        NumberCase{"Zero", u"0", 0u, 0},
        NumberCase{"LargestUnsigned", u"4294967295", 4294967295u, INT32_MAX},
        NumberCase{"OnePastLargestUnsigned", u"4294967296", 4294967295u, INT32_MAX},
        NumberCase{"TwentyNines", u"99999999999999999999", 4294967295u, INT32_MAX},
        NumberCase{"MinusOne", u"-1", 4294967295u, -1},
        NumberCase{"MinusLargestUnsigned", u"-4294967295", 1u, INT32_MIN},
        NumberCase{"MinusOnePastLargestUnsigned", u"-4294967296", 4294967295u, INT32_MIN},
        NumberCase{"PlusSeven", u"+7", 7u, 7},
        NumberCase{"LeadingSpaceTrailingLetters", u" 12abc", 12u, 12},
        NumberCase{"Empty", u"", 0u, 0},
        NumberCase{"Letters", u"abc", 0u, 0},
        NumberCase{"SignAlone", u"-", 0u, 0},
        NumberCase{"LeadingControlSpaces", u"\t\r\n\v\f 5", 5u, 5},
        NumberCase{"LeadingUnicodeSpaces", u"\u00A0\u20038", 8u, 8},
        NumberCase{"LargestSigned", u"2147483647", 2147483647u, INT32_MAX},
        NumberCase{"OnePastLargestSigned", u"2147483648", 2147483648u, INT32_MAX},
        NumberCase{"SmallestSigned", u"-2147483648", 2147483648u, INT32_MIN},
        NumberCase{"OneAboveSmallestSigned", u"-2147483647", 2147483649u, -2147483647},
        NumberCase{"SpaceAfterSign", u"- 5", 0u, 0},
        NumberCase{"TwoSigns", u"+-5", 0u, 0},
        NumberCase{"LeadingZeros", u"00000000000000000000042", 42u, 42},
        NumberCase{"UnitSuffix", u"64K", 64u, 64}),
    hwtest::CaseName());

// Characters such as U+3000, U+2029 and U+0085 count as space here, not just blanks and tabs.
// Spaces inside the text stay, so "a  b" is unchanged, and a line of nothing but space becomes
// empty.
TEST(ScriptTrim, RemovesEverySpaceCharacterAtBothEnds)
{
    struct Case {
        const char16_t *line;
        const char16_t *trimmed;
    };
    const Case cases[] = {
        {u"  ALLOC 4096 \t", u"ALLOC 4096"}, {u"\r\n\v\f", u""},        {u"\u3000x\u2029", u"x"},
        {u"a  b", u"a  b"},                  {u"\u00A0#c\u0085", u"#c"}, {u"", u""},
    };
    for (const Case &c : cases) {
        QString line = QString::fromUtf16(c.line);
        script::TrimInPlace(line);
        // The message converts c.line again because line has already been trimmed by now.
        EXPECT_EQ(line, QString::fromUtf16(c.trimmed)) << "line \"" << QString::fromUtf16(c.line).toStdString() << '"';
    }
}

// Just the first U+0020 is consumed: "alloc  4096" leaves the argument " 4096" with one space
// still in front. A tab does not separate, so "alloc\t4096" is all keyword. Folding touches A to Z
// alone, which keeps U+00C4 as it is while the letters after it become small.
TEST(ScriptSplit, SplitsAtTheFirstPlainSpaceAndFoldsOnlyAsciiCase)
{
    struct Case {
        const char16_t *line;
        const char16_t *keyword;
        // Empty both for a line without a space ("destroy") and for one that ends in its first
        // space ("free "), so the two cannot be told apart afterwards.
        const char16_t *argument;
    };
    const Case cases[] = {
        {u"ALLOC 4096", u"alloc", u"4096"},   {u"alloc  4096", u"alloc", u" 4096"},
        {u"alloc\t4096", u"alloc\t4096", u""}, {u"destroy", u"destroy", u""},
        {u"free ", u"free", u""},             {u"\u00C4LLOC 1", u"\u00C4lloc", u"1"},
        {u"#alloc 5", u"#alloc", u"5"},
    };
    for (const Case &c : cases) {
        // The line is kept in a variable that outlives parts, so an argument that refers into it
        // would stay valid.
        const QString line = QString::fromUtf16(c.line);
        const script::CommandParts parts = script::SplitCommand(line);
        EXPECT_EQ(parts.keyword, QString::fromUtf16(c.keyword)) << line.toStdString();
        EXPECT_EQ(parts.argument.toString(), QString::fromUtf16(c.argument)) << line.toStdString();
    }
}

// Outer space is dropped first, then the checks run in order: nothing or a lone quote is a missing
// name, no quote in front is a missing open quote, no quote at the end is a missing close quote.
// The path runs from the first quote to the last, so a quote in between belongs to it, and spaces
// inside the quotes are kept. An empty pair of quotes is accepted here and gives an empty path.
TEST(ScriptArguments, CaptureNeedsAPathBetweenQuotes)
{
    struct Case {
        const char16_t *argument;
        std::optional<StringId> messageId;
        const char16_t *path;
    };
    constexpr auto noName = StringId::CaptureMissingFileName;
    constexpr auto noOpen = StringId::CaptureMissingOpenQuote;
    constexpr auto noClose = StringId::CaptureMissingCloseQuote;
    const Case cases[] = {
        {u"", noName, u""},           {u"  \t", noName, u""},        {u"\"", noName, u""},
        {u"a.bmp", noOpen, u""},      {u"\"a.bmp", noClose, u""},    {u"\"\"", {}, u""},
        {u" \"a b.bmp\" ", {}, u"a b.bmp"}, {u"\" x \"", {}, u" x "}, {u"\"a\"b\"", {}, u"a\"b"},
    };
    for (const Case &c : cases) {
        const script::CaptureArgument arg = script::ParseCaptureArgument(QString::fromUtf16(c.argument));
        EXPECT_EQ(arg.messageId, c.messageId) << QString::fromUtf16(c.argument).toStdString();
        EXPECT_EQ(arg.path, QString::fromUtf16(c.path)) << QString::fromUtf16(c.argument).toStdString();
    }
}

// Blanks are ignored even inside a number, so "8 00 ,6 00" is 800 by 600, but an inner tab ends
// the number and "8\t00" reads as 8. Without a comma, or with nothing before it, a parameter is
// missing. A second comma merely ends the second number: "1,2,3" gives 1 and 2.
TEST(ScriptArguments, SizeNeedsTwoPositiveNumbersAroundAComma)
{
    struct Case {
        const char16_t *argument;
        std::optional<StringId> messageId;
        // The numbers are filled in even when they are refused: "-800,600" is invalid and still
        // yields -800 and 600.
        int width;
        int height;
    };
    constexpr auto missing = StringId::SizeMissingParameter;
    constexpr auto invalid = StringId::SizeInvalidParameters;
    const Case cases[] = {
        {u"800, 600", {}, 800, 600},    {u"800,600", {}, 800, 600},       {u"8 00 ,6 00", {}, 800, 600},
        {u"800", missing, 0, 0},        {u",600", missing, 0, 0},         {u"   ", missing, 0, 0},
        {u"800,abc", invalid, 800, 0},  {u"-800,600", invalid, -800, 600}, {u"0,1", invalid, 0, 1},
        {u"1,2,3", {}, 1, 2},           {u"\t800,600", {}, 800, 600},     {u"8\t00,600", {}, 8, 600},
    };
    for (const Case &c : cases) {
        const script::SizeArgument size = script::ParseSizeArgument(QString::fromUtf16(c.argument));
        const std::string shown = QString::fromUtf16(c.argument).toStdString();
        EXPECT_EQ(size.messageId, c.messageId) << shown;
        // When a parameter is missing, the width and height are left unchecked; the zeros in those
        // rows promise nothing.
        if (c.messageId != missing) {
            EXPECT_EQ(size.width, c.width) << shown;
            EXPECT_EQ(size.height, c.height) << shown;
        }
    }
}

// Each text goes to both parsers, so a row also proves that a name of one kind is refused by the
// other. Names must match whole after trimming: "firs" and "first fit" are unknown, and U+0130 is
// not taken for an "i".
TEST(ScriptArguments, PolicyAndCoalescingTakeOneNameInAnyCase)
{
    struct Case {
        const char16_t *argument;
        // Empty means that the parser has to refuse the text.
        std::optional<PlacementPolicy> policy;
        std::optional<CoalescingMode> coalescing;
    };
    const Case cases[] = {
        {u"first", PlacementPolicy::first, {}},      {u"NEXT", PlacementPolicy::next, {}},
        {u" Best\t", PlacementPolicy::best, {}},      {u"worst", PlacementPolicy::worst, {}},
        {u"manual", {}, CoalescingMode::manual},     {u"  Deferred", {}, CoalescingMode::deferred},
        {u"IMMEDIATE ", {}, CoalescingMode::immediate},
        {u"", {}, {}},                               {u"first fit", {}, {}},
        {u"b\u00C9st", {}, {}},                       {u"\u0130mmediate", {}, {}},
        {u"firs", {}, {}},                           {u"1", {}, {}},
    };
    for (const Case &c : cases) {
        const QString argument = QString::fromUtf16(c.argument);
        const script::PolicyArgument policy = script::ParsePolicyArgument(argument);
        const script::CoalescingArgument coalescing = script::ParseCoalescingArgument(argument);
        // The policy field counts just when there is no message; a refused argument is turned into
        // an empty optional, whatever the field holds.
        EXPECT_EQ(policy.messageId ? std::nullopt : std::optional(policy.policy), c.policy) << argument.toStdString();
        EXPECT_EQ(coalescing.messageId ? std::nullopt : std::optional(coalescing.coalescing), c.coalescing)
            << argument.toStdString();
        // Wrapped in optionals because a conditional expression cannot combine std::nullopt with a
        // bare StringId.
        const std::optional<StringId> noPolicy = StringId::UnknownPlacementPolicy;
        const std::optional<StringId> noMode = StringId::UnknownCoalescingMode;
        EXPECT_EQ(policy.messageId, c.policy ? std::nullopt : noPolicy) << argument.toStdString();
        EXPECT_EQ(coalescing.messageId, c.coalescing ? std::nullopt : noMode) << argument.toStdString();
    }
}

// A recorded line has to survive the same split and parse as a typed one, otherwise playing it
// would select something else.
TEST(ScriptArguments, RecordedChoicesReadBackAsTheSameChoice)
{
    for (const PlacementPolicy policy : kPlacementPolicies) {
        const QString line = script::PolicyLine(policy);
        const script::CommandParts parts = script::SplitCommand(line);
        EXPECT_EQ(parts.keyword, script::kKeywordPolicy) << line.toStdString();
        EXPECT_EQ(script::ParsePolicyArgument(parts.argument).policy, policy) << line.toStdString();
    }
    for (const CoalescingMode mode : kCoalescingModes) {
        const QString line = script::CoalescingLine(mode);
        const script::CommandParts parts = script::SplitCommand(line);
        EXPECT_EQ(parts.keyword, script::kKeywordCoalescing) << line.toStdString();
        EXPECT_EQ(script::ParseCoalescingArgument(parts.argument).coalescing, mode) << line.toStdString();
    }
    // The round trip would still pass if writer and parser changed their spelling together, so the
    // exact text is pinned for one value of each kind.
    EXPECT_EQ(script::PolicyLine(PlacementPolicy::best), QStringLiteral("policy best"));
    EXPECT_EQ(script::CoalescingLine(CoalescingMode::deferred), QStringLiteral("coalescing deferred"));
}

} // namespace
