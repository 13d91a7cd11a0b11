// Block names in scripts: the forms that name a block, and that every line valid before them
// keeps its meaning.
#include "script/ScriptLanguage.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>

using resources::StringId;

namespace {

// One alloc argument with both readings expected of it. The two are checked apart, so a row can
// have a good size and no name; an empty block stands for "no name", which differs from a name of
// 0.
struct AllocCase {
    const char *name;
    const char16_t *argument;
    std::uint32_t size;                 // as the number reader has always read it
    std::optional<std::uint32_t> block; // the name it gives
};

class AllocNames : public ::testing::TestWithParam<AllocCase> {};

// Both readers get the same whole argument. ReadUnsigned takes the leading number and ignores what
// follows, so "2040as #7" still reads as 2040, while ReadAllocName must match the full form or
// give nothing.
TEST_P(AllocNames, NameABlockOnlyInTheirOwnFormAndNeverChangeTheSize)
{
    const AllocCase &c = GetParam();
    const QString argument = QString::fromUtf16(c.argument);
    EXPECT_EQ(script::ReadUnsigned(argument), c.size);
    EXPECT_EQ(script::ReadAllocName(argument), c.block);
}

// The range rows sit on both sides of the 32-bit limit: 4294967295 is a name, and 4294967296 gives
// none instead of wrapping to 0. "-4" reads as 2^32 - 4 = 4294967292, and a size written with a
// sign takes no name.
INSTANTIATE_TEST_SUITE_P(
    Table, AllocNames,
    ::testing::Values(AllocCase{"Named", u"2040 as #7", 2040, 7},
                      AllocCase{"SpacesAndCapitals", u" 2040 \tAS  #7 ", 2040, 7},
                      AllocCase{"LargestName", u"8 as #4294967295", 8, 4294967295u},
                      AllocCase{"Plain", u"2040", 2040, std::nullopt},
                      AllocCase{"NameWithoutMarker", u"2040 as 7", 2040, std::nullopt},
                      AllocCase{"MarkerAlone", u"2040 as #", 2040, std::nullopt},
                      AllocCase{"TextAfterTheName", u"2040 as #7 x", 2040, std::nullopt},
                      AllocCase{"NameTooLarge", u"2040 as #4294967296", 2040, std::nullopt},
                      AllocCase{"SignedSize", u"-4 as #7", 4294967292u, std::nullopt},
                      AllocCase{"NoSize", u"as #7", 0, std::nullopt},
                      AllocCase{"NoSpaceBeforeAs", u"2040as #7", 2040, std::nullopt},
                      AllocCase{"OtherWord", u"2040 at #7", 2040, std::nullopt}),
    hwtest::CaseName());

TEST(BlockNames, AFreeOfANameStaysAFreeByPosition)
{
    // The reason for "dealloc": "free #7" has always read as "free 0".
    EXPECT_EQ(script::ReadUnsigned(u"#7"), 0u);
}

TEST(BlockNames, DeallocTakesOneName)
{
    // Spaces around the name are allowed, but not between '#' and its digits, as "# 12" below
    // shows. A messageId that tests false means the argument was accepted.
    const script::NamedBlockArgument good = script::ParseDeallocArgument(u" #12 ");
    EXPECT_FALSE(good.messageId);
    EXPECT_EQ(good.name, 12u);
    for (const char16_t *bad : {u"", u"12", u"#", u"#12 13", u"# 12", u"#-1", u"#99999999999"})
        EXPECT_EQ(script::ParseDeallocArgument(QString::fromUtf16(bad)).messageId, StringId::DeallocMissingName)
            << QString::fromUtf16(bad).toStdString();
}

TEST(BlockNames, ReallocTakesANameAndASize)
{
    const script::NamedBlockArgument good = script::ParseReallocArgument(u"#3  4096");
    EXPECT_FALSE(good.messageId);
    EXPECT_EQ(good.name, 3u);
    EXPECT_EQ(good.size, 4096u);
    // "#34096" is a single name with no size after it, because only the space separates the two
    // numbers. Name and size are both needed, and text after the size is refused too.
    for (const char16_t *bad : {u"", u"#3", u"3 4096", u"#3 x", u"#3 4294967296", u"#3 10 11", u"#3 -1", u"#34096"})
        EXPECT_EQ(script::ParseReallocArgument(QString::fromUtf16(bad)).messageId, StringId::ReallocInvalidParameters)
            << QString::fromUtf16(bad).toStdString();
}

TEST(BlockNames, WrittenLinesReadBack)
{
    EXPECT_EQ(script::NamedAllocLine(2040, 7), QStringLiteral("alloc 2040 as #7"));
    EXPECT_EQ(script::DeallocLine(7), QStringLiteral("dealloc #7"));
    EXPECT_EQ(script::ReallocLine(7, 4096), QStringLiteral("realloc #7 4096"));

    // The largest values show that the writer prints unsigned numbers: printed as signed,
    // 4294967295 would become -1 and the name would not read back.
    const QString alloc = script::NamedAllocLine(4294967295u, 4294967295u);
    const script::CommandParts parts = script::SplitCommand(alloc);
    EXPECT_EQ(parts.keyword, script::kKeywordAlloc);
    EXPECT_EQ(script::ReadUnsigned(parts.argument), 4294967295u);
    EXPECT_EQ(script::ReadAllocName(parts.argument), 4294967295u);
    const QString realloc = script::ReallocLine(1, 2);
    EXPECT_EQ(script::SplitCommand(realloc).keyword, script::kKeywordRealloc);
    EXPECT_EQ(script::ParseReallocArgument(script::SplitCommand(realloc).argument).size, 2u);
    EXPECT_EQ(script::SplitCommand(script::DeallocLine(1)).keyword, script::kKeywordDealloc);
}

} // namespace
