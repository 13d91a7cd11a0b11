// Hostile input through the real window: script files with binary bytes, NUL bytes and a
// 10 MB line, numbers at 2^32 - 1, and a window size far beyond the screen. Each case checks
// the message the user gets and that nothing already there is lost.
#include "BadInputFixture.h"

#include "platform/SystemError.h"
#include "app/MainMenu.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QtEndian>
#include <QMenu>
#include <QMenuBar>

#include <cerrno>

using namespace resources;
using namespace controls;
using resources::FormatResource;

using testsupport::ReadAll;
using testsupport::WriteAll;

namespace {

// ---- script files of hostile content: loaded, played, saved back byte for byte ----

struct ScriptFileCase {
    const char *name;
    QByteArray bytes;                     // CR LF after every line, no white space at either end
    std::function<QString()> lastMessage; // what playing the file logs last
};

class HostileScriptFile : public BadInput, public ::testing::WithParamInterface<ScriptFileCase> {};

QByteArray EveryByteButLineEnds()
{
    QByteArray line("x");
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\r' && byte != '\n')
            line += static_cast<char>(byte);
    return line + "x";
}

const QByteArray kHugeLine = QByteArray(10 << 20, 'z');

} // namespace

TEST_P(HostileScriptFile, LoadsPlaysAndSavesBackTheSameBytes)
{
    const ScriptFileCase &c = GetParam();
    const QString in = Path(QStringLiteral("in.script"));
    const QString out = Path(QStringLiteral("out.script"));
    ASSERT_TRUE(WriteAll(in, c.bytes));

    AnswerFilesWith(in);
    Command(&MainMenu::loadScript);
    ASSERT_TRUE(seams.boxes.isEmpty()) << seams.boxes.join(u'|').toStdString();
    ASSERT_FALSE(window->Session().ScriptBuffer().isEmpty());

    Play(window->Session().ScriptBuffer());
    EXPECT_EQ(LogTexts().back(), c.lastMessage());
    ExpectConsistent();

    AnswerFilesWith(out);
    Command(&MainMenu::saveScript);
    EXPECT_TRUE(seams.boxes.isEmpty()) << seams.boxes.join(u'|').toStdString();
    const QByteArray saved = ReadAll(out);
    EXPECT_TRUE(saved == c.bytes) << "saved " << saved.size() << " bytes of " << c.bytes.size() << ": "
                                  << saved.left(64).toPercentEncoding().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, HostileScriptFile,
    ::testing::Values(
        ScriptFileCase{"BinaryBytes", EveryByteButLineEnds() + "\r\n",
                       [] { return FormatResource(StringId::UnknownScriptOperation, 0, QString::fromLatin1(EveryByteButLineEnds())); }},
        ScriptFileCase{"NulBytes", QByteArrayLiteral("create 4096\r\nalloc 16\0 99\r\n\0\0\r\n"),
                       [] { return FormatResource(StringId::UnknownScriptOperation, 2, QString(2, QChar(0))); }},
        ScriptFileCase{"TenMegabyteLine", "create 1024\r\n" + kHugeLine + "\r\n",
                       [] { return FormatResource(StringId::UnknownScriptOperation, 1, QString::fromLatin1(kHugeLine)); }}),
    hwtest::CaseName());

// ---- 2^32 - 1 wherever a number goes ----

namespace {

struct NumberCase {
    const char *name;
    QString line;
    std::function<QStringList()> expected; // the messages the line adds to the log
};

class LargestNumber : public BadInput, public ::testing::WithParamInterface<NumberCase> {};

} // namespace

TEST_P(LargestNumber, IsReportedAndBreaksNothing)
{
    const NumberCase &c = GetParam();
    Play({QStringLiteral("create 4096"), QStringLiteral("alloc 100")});
    const qsizetype before = LogTexts().size();

    Play({c.line});

    EXPECT_EQ(LogSince(before), c.expected());
    ExpectConsistent();
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, LargestNumber,
    ::testing::Values(
        NumberCase{"Alloc", QStringLiteral("alloc 4294967295"),
                   [] { return QStringList{FormatResource(StringId::AllocationFailed, std::int64_t{4294967295})}; }},
        NumberCase{"Alloc1K", QStringLiteral("alloc1k 4294967295"),
                   [] { return QStringList{FormatResource(StringId::SmallAllocationFailed, std::int64_t{4294967295}, 1024)}; }},
        NumberCase{"Free", QStringLiteral("free 4294967295"), [] { return QStringList{FormatResource(StringId::BadFreeIndex, 0, -1)}; }},
        NumberCase{"FreeAboveTheLargest", QStringLiteral("free 99999999999999"),
                   [] { return QStringList{FormatResource(StringId::BadFreeIndex, 0, -1)}; }},
        NumberCase{"SizeBeyondInt", QStringLiteral("size 4294967295, 4294967295"),
                   [] { return QStringList{FormatResource(StringId::Resizing, 2147483647, 2147483647)}; }}),
    hwtest::CaseName());

// After a play the buttons follow the heap it left, so CreateMyHeap cannot replace a heap.
TEST_F(BadInput, PlayedCreateLeavesNoSecondCreate)
{
    ChooseHeapSize(0);
    Play({QStringLiteral("create 4096")});
    ASSERT_TRUE(window->HasHeap());
    void *const played = Map()->base;
    EXPECT_FALSE(Button(kCreateHeapButton)->isEnabled());

    Click(kCreateHeapButton);

    EXPECT_EQ(Map()->base, played);
    EXPECT_EQ(MyHeapSize(static_cast<MyHeap *>(Map()->base)), 4096u);
    ExpectConsistent();
}

// A heap of 4 GiB - 1 is either granted (address space is cheap) or refused with the reason;
// both are told exactly, and the views follow.
TEST_F(BadInput, LargestHeapIsCreatedOrRefusedWithItsReason)
{
    Play({QStringLiteral("create 4294967295")});
    const QStringList log = LogTexts();
    if (window->HasHeap()) {
        EXPECT_EQ(log.back(), FormatResource(StringId::HeapCreated, std::int64_t{4294967295}, static_cast<const void *>(Map()->base)));
        EXPECT_EQ(List()->Count(), 1);
    } else {
        ASSERT_GE(log.size(), 2);
        EXPECT_EQ(log[log.size() - 2], FormatResource(StringId::HeapCreationFailed, std::int64_t{4294967295}));
        EXPECT_TRUE(LogIsError(Log()->Count() - 1));
    }
    ExpectConsistent();
    Play({QStringLiteral("destroy")});
    EXPECT_FALSE(window->HasHeap());
}

// ---- a window size far beyond any screen, then a capture ----

TEST_F(BadInput, HugeSizeIsClampedAndTheCaptureIsWhole)
{
    const QString bmp = Path(QStringLiteral("huge.bmp"));
    const qsizetype before = LogTexts().size();

    Play({QStringLiteral("size 100000, 100000"), QStringLiteral("capture \"%1\"").arg(bmp)});

    EXPECT_EQ(LogSince(before), (QStringList{FormatResource(StringId::Resizing, 100000, 100000), FormatResource(StringId::WroteCapture, bmp)}));
    // The window stops at the screen; the frame, where there is one, comes around it.
    const QSize screen = window->screen()->virtualSize();
    EXPECT_LE(window->width(), screen.width());
    EXPECT_LE(window->height(), screen.height());
    const QSize outer = window->frameGeometry().size();
    const QByteArray file = ReadAll(bmp);
    ASSERT_GE(file.size(), 54);
    const auto field = [&file](int offset) { return qFromLittleEndian<qint32>(file.constData() + offset); };
    const int width = field(18);
    const int height = -field(22);
    EXPECT_TRUE(width >= window->width() && width <= outer.width()) << width;
    EXPECT_TRUE(height >= window->height() && height <= outer.height()) << height;
    EXPECT_EQ(field(2), file.size());
    EXPECT_EQ(file.size(), 54 + qsizetype{4} * width * height);
}
