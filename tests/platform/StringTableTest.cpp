/*
 * Loads texts by number and compares them letter for letter, odd spellings included, then checks
 * which numbers have no text and how a text is filled with arguments.
 */
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(StringTable, QuotedTextsAreExact)
{
    EXPECT_EQ(platform::LoadText(130), QStringLiteral("[%d] suze cinnabdL Missing parameter"));
    EXPECT_EQ(platform::LoadText(106), QStringLiteral("File open failed\n%s\n%s"));
    EXPECT_EQ(platform::LoadText(121), QStringLiteral("File open failed for file \"%s\""));
}

TEST(StringTable, IdsWithoutTextLoadEmpty)
{
    for (unsigned id : {0u, 100u, 102u, 104u, 135u, 65535u})
        EXPECT_TRUE(platform::LoadText(id).isEmpty()) << id;
    // Texts run from 101 to 134 with gaps at 102 and 104, and the neighbours 100 and 135 are read
    // as empty above.
    for (unsigned id = 101; id <= 134; ++id) {
        if (id != 102 && id != 104) {
            EXPECT_FALSE(platform::LoadText(id).isEmpty()) << id;
        }
    }
}

TEST(StringTable, FormatsResourcesWithQStringArguments)
{
    EXPECT_EQ(platform::FormatResource(125, 0, QStringLiteral("alloc\t4096")),
              QStringLiteral("[0] Unknown script operation \"alloc\t4096\""));
    EXPECT_EQ(platform::FormatResource(132, 800, 600), QStringLiteral("Resizing wiindow to [800,600]"));
}

} // namespace
