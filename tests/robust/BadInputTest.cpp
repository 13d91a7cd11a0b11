// Hostile input through the real window: script files with binary bytes, NUL bytes and a
// 10 MB line, numbers at 2^32 - 1, a window size far beyond the screen, and captures, logs and
// scripts written into a missing folder, onto /dev/full and onto a full file system. Each case
// checks the message the user gets and that nothing already there is lost.
#include "RobustFixture.h"

#include "platform/MenuBuilder.h"
#include "platform/SystemError.h"
#include "resources/Menus.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QtEndian>
#include <QMenu>
#include <QMenuBar>

#include <sys/mount.h>

#include <cerrno>

using namespace resources;
using platform::FormatResource;

using testsupport::ReadAll;
using testsupport::WriteAll;

namespace {

QString SystemText(int code) { return platform::SystemErrorText(static_cast<std::uint32_t>(code)); }

class BadInput : public RobustFixture {
protected:
    // Runs a menu command as the menu would: enabled for the state, then triggered.
    void Command(unsigned id)
    {
        QAction *action = platform::FindCommand(*window->MenuBar(), id);
        ASSERT_NE(action, nullptr);
        if (auto *menu = qobject_cast<QMenu *>(action->parent()))
            emit menu->aboutToShow();
        ASSERT_TRUE(action->isEnabled()) << "command " << id;
        action->trigger();
    }

    void Play(const QStringList &lines)
    {
        window->ScriptBuffer() = lines;
        Command(kCmdPlayScript);
    }

    void AnswerFilesWith(const QString &path)
    {
        seams.chooser = [path](const platform::FileDialogRequest &) { return std::optional<QString>(path); };
    }

    // The log's messages added since `from`.
    QStringList LogSince(qsizetype from) const { return LogTexts().mid(from); }

    void ExpectConsistent() const { EXPECT_EQ(CheckConsistency(), ""); }
};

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
    Command(kCmdLoadScript);
    ASSERT_TRUE(seams.boxes.isEmpty()) << seams.boxes.join(u'|').toStdString();
    ASSERT_FALSE(window->ScriptBuffer().isEmpty());

    Play(window->ScriptBuffer());
    EXPECT_EQ(LogTexts().back(), c.lastMessage());
    ExpectConsistent();

    AnswerFilesWith(out);
    Command(kCmdSaveScript);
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
        ScriptFileCase{"TenMegabyteLine", "create 1024\r\nalloc " + kHugeLine + "\r\n" + kHugeLine + "\r\n",
                       [] { return FormatResource(StringId::UnknownScriptOperation, 2, QString::fromLatin1(kHugeLine)); }}),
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
        EXPECT_EQ(List()->GetCount(), 1);
    } else {
        ASSERT_GE(log.size(), 2);
        EXPECT_EQ(log[log.size() - 2], FormatResource(StringId::HeapCreationFailed, std::int64_t{4294967295}));
        EXPECT_TRUE(LogIsError(Log()->GetCount() - 1));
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

// ---- captures, logs and scripts that cannot be written ----

namespace {

enum class Target { MissingFolder, DevFull, FullFileSystem };
enum class Writer { Capture, Log, Script };

struct WriteCase {
    const char *name;
    Writer writer;
    Target target;
};

// A 64 KiB tmpfs filled to the last byte, holding one file that must survive.
class FullFileSystem {
public:
    explicit FullFileSystem(const QString &folder) : mountPoint(folder.toLocal8Bit())
    {
        if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0) {
            reason = SystemText(errno);
            return;
        }
        mounted = true;
        EXPECT_TRUE(WriteAll(folder + QStringLiteral("/kept"), QByteArray("what was there before\r\n")));
        QFile filler(folder + QStringLiteral("/filler"));
        if (filler.open(QIODevice::WriteOnly)) {
            const QByteArray chunk(4096, 'f');
            while (filler.write(chunk) == chunk.size() && filler.flush()) {
            }
            for (int bytes = 512; bytes >= 1; bytes /= 2)
                while (filler.write(chunk.left(bytes)) == bytes && filler.flush()) {
                }
        }
    }
    ~FullFileSystem()
    {
        if (mounted)
            ::umount2(mountPoint.constData(), MNT_DETACH);
    }
    bool mounted = false;
    QString reason;

private:
    QByteArray mountPoint;
};

class UnwritableTarget : public BadInput, public ::testing::WithParamInterface<WriteCase> {};

} // namespace

TEST_P(UnwritableTarget, ReportsTheSystemsReasonAndLosesNothing)
{
    const WriteCase &c = GetParam();
    QString path;
    int code = 0;
    std::unique_ptr<FullFileSystem> full;
    QByteArray kept;
    switch (c.target) {
    case Target::MissingFolder:
        path = Path(QStringLiteral("no/such/folder/file"));
        code = ENOENT;
        break;
    case Target::DevFull:
        path = QStringLiteral("/dev/full");
        code = ENOSPC;
        break;
    case Target::FullFileSystem:
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("full")));
        full = std::make_unique<FullFileSystem>(Path(QStringLiteral("full")));
        if (!full->mounted)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << full->reason.toStdString();
        path = Path(QStringLiteral("full/kept"));
        kept = ReadAll(path);
        code = ENOSPC;
        break;
    }

    // Something in every place that must survive: the buffer, the Record box, the log.
    Play({QStringLiteral("create 65536"), QStringLiteral("alloc1k 1")});
    window->ScriptBuffer() = QStringList{QStringLiteral("create 1024"), QStringLiteral("alloc 8")};
    SetRecord(true);
    const qsizetype before = LogTexts().size();
    AnswerFilesWith(path);

    switch (c.writer) {
    case Writer::Capture:
        Click(kCaptureButton);
        EXPECT_EQ(LogSince(before), (QStringList{FormatResource(StringId::FileOpenFailed, path), SystemText(code)}));
        EXPECT_TRUE(seams.boxes.isEmpty());
        break;
    case Writer::Log:
        Command(kCmdSaveLog);
        EXPECT_EQ(seams.boxes, QStringList{FormatResource(StringId::FileOpenFailedBox, path, SystemText(code))});
        EXPECT_EQ(LogTexts().size(), before);
        break;
    case Writer::Script:
        Command(kCmdSaveScript);
        EXPECT_EQ(seams.boxes, QStringList{FormatResource(StringId::FileOpenFailedBox, path, SystemText(code))});
        EXPECT_EQ(LogTexts().back(), FormatResource(StringId::FileOpenFailed, path));
        break;
    }

    EXPECT_EQ(window->ScriptBuffer(), (QStringList{QStringLiteral("create 1024"), QStringLiteral("alloc 8")}));
    EXPECT_TRUE(window->IsRecording());
    if (c.target == Target::MissingFolder) {
        EXPECT_FALSE(QFile::exists(path));
    }
    if (c.target == Target::FullFileSystem) {
        EXPECT_EQ(ReadAll(path), kept);
        EXPECT_EQ(QDir(Path(QStringLiteral("full"))).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("filler"), QStringLiteral("kept")}));
    }
    ExpectConsistent();
}

INSTANTIATE_TEST_SUITE_P(
    Targets, UnwritableTarget,
    ::testing::Values(WriteCase{"CaptureMissingFolder", Writer::Capture, Target::MissingFolder},
                      WriteCase{"CaptureDevFull", Writer::Capture, Target::DevFull},
                      WriteCase{"CaptureFullFileSystem", Writer::Capture, Target::FullFileSystem},
                      WriteCase{"LogMissingFolder", Writer::Log, Target::MissingFolder},
                      WriteCase{"LogDevFull", Writer::Log, Target::DevFull},
                      WriteCase{"LogFullFileSystem", Writer::Log, Target::FullFileSystem},
                      WriteCase{"ScriptMissingFolder", Writer::Script, Target::MissingFolder},
                      WriteCase{"ScriptDevFull", Writer::Script, Target::DevFull},
                      WriteCase{"ScriptFullFileSystem", Writer::Script, Target::FullFileSystem}),
    hwtest::CaseName());
