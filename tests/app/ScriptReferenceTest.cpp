// The worked example of the script language reference plays as the reference says: its script
// and the log it shows are read from the document itself, so the two cannot drift apart.
#include "ScriptWindowFixture.h"

#include "app/MainMenu.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The indented blocks that follow the heading, in order, each as its lines.
std::vector<QStringList> BlocksAfter(const QString &document, const QString &heading)
{
    std::vector<QStringList> blocks;
    bool inBlock = false;
    for (const QString &line : document.sliced(document.indexOf(heading)).split(u'\n')) {
        if (line.startsWith(QStringLiteral("    "))) {
            if (!inBlock)
                blocks.emplace_back();
            blocks.back() << line.sliced(4);
            inBlock = true;
        } else {
            inBlock = false;
        }
    }
    return blocks;
}

} // namespace

TEST_F(ScriptWindowFixture, TheReferencesWorkedExamplePlaysAsDocumented)
{
    QFile file(QStringLiteral(HW_SOURCE_DIR "/doc/script-language.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<QStringList> blocks = BlocksAfter(QString::fromUtf8(file.readAll()), QStringLiteral("## A worked example"));
    ASSERT_EQ(blocks.size(), 2u) << "the script and its log";
    // The capture goes to a folder of the test's own.
    const QTemporaryDir folder;
    const QString capture = folder.filePath(QStringLiteral("merged.bmp"));
    const auto here = [&capture](QStringList lines) {
        return lines.replaceInStrings(QStringLiteral("/tmp/merged.bmp"), capture);
    };

    window->Session().ScriptBuffer() = here(blocks[0]);
    ASSERT_TRUE(Choose(&MainMenu::playScript));
    EXPECT_EQ(MaskedLog(), here(blocks[1]));
    EXPECT_TRUE(QFile::exists(capture));
}
