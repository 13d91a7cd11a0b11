// File names as bytes: any bytes come back from their text as they were, UTF-8 reads as the
// text Qt gives it, and the folders and URLs made from such names name those bytes.
#include "platform/FileName.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using platform::DecodeFileName;
using platform::EncodeFileName;

TEST(FileName, AnyBytesComeBackAsTheyWere)
{
    const QByteArray names[] = {
        "plain.script", "caf\xc3\xa9.bmp", "bad\xff", "\xc3", "\xe2\x82", "\xed\xa0\x80 surrogate in UTF-8",
        "\xc0\xaf overlong", "\xf4\x90\x80\x80 above U+10FFFF", "mixed \xc3\xa9\xff\xfe\xc3\xa9", "\x80",
        QByteArray("\xf0\x9f\x98\x80 emoji \xdc\x80"),
    };
    for (const QByteArray &name : names) {
        const QString text = DecodeFileName(name);
        EXPECT_EQ(EncodeFileName(text), name) << name.toHex().toStdString();
        if (name.isValidUtf8()) {
            EXPECT_EQ(text, QString::fromUtf8(name)) << "UTF-8 reads as Qt reads it";
        }
    }
    // A byte is held apart from text: the held byte 0xFF is not the text "ÿ".
    EXPECT_EQ(platform::HeldByteAt(DecodeFileName("\xff"), 0), 0xff);
    EXPECT_EQ(platform::HeldByteAt(QStringLiteral("\u00ff"), 0), -1);
    EXPECT_EQ(EncodeFileName(QStringLiteral("\u00ff")), QByteArray("\xc3\xbf"));
}

TEST(FileName, UrlsAndFoldersNameTheBytes)
{
    const QUrl url = QUrl::fromEncoded("file:///tmp/dropped%FF%20name.script");
    EXPECT_EQ(EncodeFileName(platform::LocalFileOfUrl(url)), QByteArray("/tmp/dropped\xff name.script"));
    EXPECT_TRUE(platform::LocalFileOfUrl(QUrl(QStringLiteral("https://example.org/a.script"))).isEmpty());

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray top = EncodeFileName(dir.path());
    EXPECT_EQ(platform::MakeFolders(DecodeFileName(top + "/bad\xff/deeper")), 0);
    struct stat st {};
    EXPECT_EQ(::stat((top + "/bad\xff/deeper").constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(platform::MakeFolders(DecodeFileName(top + "/bad\xff/deeper")), 0) << "already there";
    ASSERT_EQ(::close(::open((top + "/file").constData(), O_WRONLY | O_CREAT, 0644)), 0);
    EXPECT_EQ(platform::MakeFolders(DecodeFileName(top + "/file")), ENOTDIR);
    EXPECT_EQ(platform::MakeFolders(DecodeFileName(top + "/file/below")), ENOTDIR);
    ::rmdir((top + "/bad\xff/deeper").constData());
    ::rmdir((top + "/bad\xff").constData());
}

} // namespace
