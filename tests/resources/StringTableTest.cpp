/*
 * Checks the table of texts from two sides: chosen ids must give exact texts or none, and a walk
 * over the whole table must find each entry again through its id. Filling a text with arguments is
 * tested last.
 */
#include "resources/Text.h"

#include <gtest/gtest.h>

#include <set>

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
    // The casts allow numbers that are meant to have no text to be looked up as well.
    for (unsigned id : {0u, 100u, 102u, 104u, 135u, 65535u})
        EXPECT_TRUE(resources::LoadText(static_cast<StringId>(id)).isEmpty()) << id;
    for (unsigned id = 101; id <= 134; ++id) {
        if (id != 102 && id != 104) {
            EXPECT_FALSE(resources::LoadText(static_cast<StringId>(id)).isEmpty()) << id;
        }
    }
}

// A text added under an id that another already has would never be found.
TEST(StringTable, EveryIdNamesOneText)
{
    std::set<unsigned> ids;
    for (const resources::TableText &entry : resources::AllTexts()) {
        EXPECT_NE(entry.id, StringId::None);
        // The second part of insert's result is false when the id was already in the set.
        EXPECT_TRUE(ids.insert(static_cast<unsigned>(entry.id)).second) << static_cast<unsigned>(entry.id);
        // A null text ends the test here, before it is converted below.
        ASSERT_NE(entry.source.text, nullptr);
        // This equality holds while no translation is installed, as the table keeps the English
        // source.
        EXPECT_EQ(resources::LoadText(entry.id), QString::fromUtf8(entry.source.text));
    }
}

TEST(StringTable, FormatsResourcesWithQStringArguments)
{
    EXPECT_EQ(resources::FormatResource(StringId::UnknownScriptOperation, 0, QStringLiteral("alloc\t4096")),
              QStringLiteral("[0] Unknown script operation \"alloc\t4096\""));
    EXPECT_EQ(resources::FormatResource(StringId::Resizing, 800, 600), QStringLiteral("Resizing wiindow to [800,600]"));
}

} // namespace
