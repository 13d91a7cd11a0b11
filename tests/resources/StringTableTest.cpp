#include "resources/Text.h"

#include <gtest/gtest.h>

using resources::StringId;

namespace {

TEST(StringTable, QuotedTextsAreExact)
{
    EXPECT_EQ(resources::LoadText(StringId::SizeMissingParameter), QStringLiteral("[%d] suze cinnabdL Missing parameter"));
    EXPECT_EQ(resources::LoadText(StringId::FileOpenFailedBox), QStringLiteral("File open failed\n%s\n%s"));
    EXPECT_EQ(resources::LoadText(StringId::FileOpenFailed), QStringLiteral("File open failed for file \"%s\""));
}

TEST(StringTable, IdsWithoutTextLoadEmpty)
{
    for (unsigned id : {0u, 100u, 102u, 104u, 135u, 65535u})
        EXPECT_TRUE(resources::LoadText(static_cast<StringId>(id)).isEmpty()) << id;
    for (unsigned id = 101; id <= 134; ++id) {
        if (id != 102 && id != 104) {
            EXPECT_FALSE(resources::LoadText(static_cast<StringId>(id)).isEmpty()) << id;
        }
    }
}

TEST(StringTable, FormatsResourcesWithQStringArguments)
{
    EXPECT_EQ(resources::FormatResource(StringId::UnknownScriptOperation, 0, QStringLiteral("alloc\t4096")),
              QStringLiteral("[0] Unknown script operation \"alloc\t4096\""));
    EXPECT_EQ(resources::FormatResource(StringId::Resizing, 800, 600), QStringLiteral("Resizing wiindow to [800,600]"));
}

} // namespace
