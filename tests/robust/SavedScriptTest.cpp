// Script files as the window saves and plays them, through the Script menu of the real window
// with the file dialog answered. Whatever the window saves, it loads again: the load limit
// counts a file as a save writes it (CR LF after every line), and a save that would pass it is
// refused with the old file kept. A capture named on a line that is not UTF-8 is written to the
// file those bytes name.
#include "tests/app/ScriptWindowFixture.h"

#include "script/ScriptFileFormat.h"
#include "tests/support/DialogSeams.h"
#include "tests/support/FileContents.h"

#include <QTemporaryDir>

#include <dirent.h>
#include <unistd.h>

using namespace resources;

namespace {

// A line as a recording makes them, 15 bytes with its CR LF.
const QByteArray kLine = "alloc 1000000";

class SavedScriptTest : public ScriptWindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ScriptWindowFixture::SetUp();
    }
    QString Path(const char *name) const { return folder.filePath(QLatin1String(name)); }

    void Load(const QString &path)
    {
        seams.answer = path;
        ASSERT_TRUE(Choose(&MainMenu::loadScript));
    }
    void Save(const QString &path)
    {
        seams.answer = path;
        ASSERT_TRUE(Choose(&MainMenu::saveScript));
    }
    QString TooLarge(const QString &path) const { return QStringLiteral("File open failed\n%1\nFile too large").arg(path); }

    QTemporaryDir folder;
    DialogSeams seams;
};

TEST_F(SavedScriptTest, AFileOfLineFeedsLoadsOnlyWhenItsSavedFormFits)
{
    // Under 16 MiB on disk, over it with CR LF: a save of it could not be loaded back.
    const qsizetype lines = script::kMaxScriptFileBytes / (kLine.size() + 1);
    const QString unix = Path("unix.script");
    ASSERT_TRUE(testsupport::WriteAll(unix, (kLine + '\n').repeated(lines)));
    ASSERT_LE(QFileInfo(unix).size(), script::kMaxScriptFileBytes);
    window->Session().ScriptBuffer() = {QStringLiteral("create 4096")};
    Load(unix);
    EXPECT_EQ(seams.boxes, QStringList(TooLarge(unix)));
    EXPECT_EQ(window->Session().ScriptBuffer(), QStringList(QStringLiteral("create 4096")));

    // The largest that does fit loads, saves to exactly the limit and loads again.
    seams.boxes.clear();
    const qsizetype fitting = script::kMaxScriptFileBytes / (kLine.size() + 2);
    ASSERT_TRUE(testsupport::WriteAll(unix, (kLine + '\n').repeated(fitting)));
    Load(unix);
    ASSERT_EQ(window->Session().ScriptBuffer().size(), fitting);
    const QString saved = Path("saved.script");
    Save(saved);
    EXPECT_EQ(QFileInfo(saved).size(), fitting * (kLine.size() + 2));
    window->Session().ScriptBuffer().clear();
    Load(saved);
    EXPECT_TRUE(seams.boxes.isEmpty()) << seams.boxes.join(u'|').toStdString();
    EXPECT_EQ(window->Session().ScriptBuffer().size(), fitting);
}

TEST_F(SavedScriptTest, ASaveBeyondTheLoadLimitIsRefusedAndKeepsTheOldFile)
{
    const QString path = Path("kept.script");
    ASSERT_TRUE(testsupport::WriteAll(path, "create 4096\r\n"));
    // One line more than a file at the limit holds, as a long recording or an edit makes it.
    const qsizetype lines = script::kMaxScriptFileBytes / (kLine.size() + 2) + 1;
    QStringList buffer;
    buffer.reserve(lines);
    for (qsizetype i = 0; i < lines; ++i)
        buffer.append(QString::fromLatin1(kLine));
    window->Session().ScriptBuffer() = buffer;
    Save(path);
    EXPECT_EQ(seams.boxes, QStringList(TooLarge(path)));
    EXPECT_EQ(testsupport::ReadAll(path), QByteArray("create 4096\r\n"));
    EXPECT_EQ(LogTexts().last(), resources::FormatResource(StringId::FileOpenFailed, path));
    EXPECT_EQ(window->Session().ScriptBuffer().size(), lines) << "the buffer stays as it was";
}

TEST_F(SavedScriptTest, ACaptureNamedInBytesThatAreNotUtf8WritesThoseBytes)
{
    const QString path = Path("bytes.script");
    ASSERT_TRUE(testsupport::WriteAll(path, "create 4096\r\ncapture \"cap\xff.bmp\"\r\n"));
    Load(path);
    ASSERT_TRUE(Choose(&MainMenu::playScript));
    QList<QByteArray> names;
    const QByteArray top = QFile::encodeName(folder.path());
    if (DIR *dir = ::opendir(top.constData())) {
        while (const dirent *entry = ::readdir(dir))
            if (entry->d_name[0] != '.')
                names << QByteArray(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, QList<QByteArray>({"bytes.script", "cap\xff.bmp"})) << "not cap\xc3\xbf.bmp";
    EXPECT_TRUE(seams.boxes.isEmpty());
    // QTemporaryDir cannot remove what it cannot name.
    ::unlink((top + "/cap\xff.bmp").constData());
}

} // namespace
