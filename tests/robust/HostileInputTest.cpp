// Hostile input played in the real window: files that block or never end, files too large to
// hold, a line of 50 MB in the log, captures onto things that are not files or onto files that
// are not bitmaps, names with a NUL or in UTF-8, numbers at 2^32 - 1, and a play stopped by
// Escape or by Script > Stop.
// Each case ends with its message, within a stated bound of time, with the window answering and
// the heap and its views intact.
#include "BadInputFixture.h"

#include "script/ScriptFileFormat.h"
#include "tests/support/CaseName.h"
#include "tests/support/FileContents.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

using namespace resources;
using namespace controls;
using resources::FormatResource;

using testsupport::ReadAll;
using testsupport::WriteAll;

namespace {

// What a case leaves: the message boxes shown, the log's last messages, and whether the script
// buffer must still hold what it held before.
struct Outcome {
    QStringList boxes;
    QStringList lastLog;
    bool bufferKept = true;
};

class HostileInput;

struct HostileCase {
    const char *name;
    std::function<Outcome(HostileInput &)> run;
};

// Test names in listings, rather than the bytes of the case.
inline void PrintTo(const HostileCase &c, std::ostream *out) { *out << c.name; }

// No case may take longer than this, also under the sanitizers; a FIFO opened the blocking way
// would take forever, a 254 MB load took 19 s and a 50 MB line in the log 50 s.
constexpr qint64 kBoundMs = 10000;

const QStringList kBuffer{QStringLiteral("create 1024"), QStringLiteral("alloc 8")};

class HostileInput : public BadInput, public ::testing::WithParamInterface<HostileCase> {
public:
    using BadInput::Path;

    // The box and the log of a script file that cannot be loaded.
    Outcome Load(const QString &path, int code)
    {
        AnswerFilesWith(path);
        Command(&MainMenu::loadScript);
        return {{FormatResource(StringId::FileOpenFailedBox, path, SystemText(code))},
                {FormatResource(StringId::FileOpenFailed, path)}};
    }

    // Plays the lines after loading them from a script file in `folder`.
    void PlayFromFile(const QString &folder, const QByteArray &bytes)
    {
        EXPECT_TRUE(QDir().mkpath(folder));
        const QString script = folder + QStringLiteral("/hostile.script");
        EXPECT_TRUE(WriteAll(script, bytes));
        AnswerFilesWith(script);
        Command(&MainMenu::loadScript);
        Command(&MainMenu::playScript);
    }

    void PlayLines(const QStringList &lines) { Play(lines); }

    // Paints the whole log now, as the window system would ask for it.
    void PaintLog() const { Log()->repaint(); }

    void SaveLog(const QString &path)
    {
        AnswerFilesWith(path);
        Command(&MainMenu::saveLog);
    }

    // The log after a script capture that the writer refused with `code`.
    static Outcome CaptureFailed(const QString &path, int code)
    {
        return {{}, {FormatResource(StringId::FileOpenFailed, path), SystemText(code)}, false};
    }
};

QByteArray Name(const QString &path) { return QFile::encodeName(path); }

const HostileCase kCases[] = {
    {"LoadFifoWithoutWriter",
     [](HostileInput &t) {
         const QString fifo = t.Path(QStringLiteral("fifo.script"));
         EXPECT_EQ(::mkfifo(Name(fifo).constData(), 0600), 0);
         return t.Load(fifo, ENXIO);
     }},
    {"LoadDevZero", [](HostileInput &t) { return t.Load(QStringLiteral("/dev/zero"), EFBIG); }},
    {"LoadUrandomThroughLink",
     [](HostileInput &t) {
         const QString link = t.Path(QStringLiteral("random.script"));
         EXPECT_EQ(::symlink("/dev/urandom", Name(link).constData()), 0);
         return t.Load(link, EFBIG);
     }},
    {"LoadFolder", [](HostileInput &t) { return t.Load(t.Path(QString()), EISDIR); }},
    {"LoadMissingFile", [](HostileInput &t) { return t.Load(t.Path(QStringLiteral("missing.script")), ENOENT); }},
    {"LoadFileJustUnderTheOldLimit",
     [](HostileInput &t) {
         // 254 MB of NUL bytes, sparse so that making it costs nothing.
         const QString big = t.Path(QStringLiteral("big.script"));
         QFile file(big);
         EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64{254} << 20));
         return t.Load(big, EFBIG);
     }},
    {"LoadOneByteOverTheLimit",
     [](HostileInput &t) {
         const QString big = t.Path(QStringLiteral("over.script"));
         EXPECT_TRUE(WriteAll(big, QByteArray("a\n").repeated(script::kMaxScriptFileBytes / 2) + "b"));
         return t.Load(big, EFBIG);
     }},
    {"CaptureOntoFifoWithoutReader",
     [](HostileInput &t) {
         const QString fifo = t.Path(QStringLiteral("fifo.bmp"));
         EXPECT_EQ(::mkfifo(Name(fifo).constData(), 0600), 0);
         t.PlayLines({QStringLiteral("capture \"%1\"").arg(fifo)});
         return HostileInput::CaptureFailed(fifo, ENXIO);
     }},
    {"CaptureOntoSocket",
     [](HostileInput &t) {
         const QString socketPath = t.Path(QStringLiteral("socket.bmp"));
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strncpy(address.sun_path, Name(socketPath).constData(), sizeof address.sun_path - 1);
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
         t.PlayLines({QStringLiteral("capture \"%1\"").arg(socketPath)});
         ::close(fd);
         return HostileInput::CaptureFailed(socketPath, ENXIO);
     }},
    {"CaptureIntoFolder",
     [](HostileInput &t) {
         t.PlayLines({QStringLiteral("capture \"%1\"").arg(t.Path(QString()))});
         return HostileInput::CaptureFailed(t.Path(QString()), EISDIR);
     }},
    {"CaptureOntoDevNull",
     [](HostileInput &t) {
         t.PlayLines({QStringLiteral("capture \"/dev/null\"")});
         return Outcome{{}, {FormatResource(StringId::WroteCapture, QStringLiteral("/dev/null"))}, false};
     }},
    {"CaptureOverAFileThatIsNoBitmap",
     [](HostileInput &t) {
         const QString victim = t.Path(QStringLiteral("victim.txt"));
         EXPECT_TRUE(WriteAll(victim, "alias ls=ls\n"));
         t.PlayFromFile(t.Path(QStringLiteral("scripts")), "capture \"../victim.txt\"\r\n");
         EXPECT_EQ(ReadAll(victim), QByteArray("alias ls=ls\n"));
         return Outcome{{},
                        {FormatResource(StringId::CaptureNotBitmap, 0, t.Path(QStringLiteral("scripts/../victim.txt")))},
                        false};
     }},
    {"CaptureOverABitmapThroughALink",
     [](HostileInput &t) {
         const QString older = t.Path(QStringLiteral("older.bmp"));
         const QString link = t.Path(QStringLiteral("scripts/shot.bmp"));
         EXPECT_TRUE(WriteAll(older, "BM an older capture"));
         EXPECT_TRUE(QDir().mkpath(t.Path(QStringLiteral("scripts"))));
         EXPECT_EQ(::symlink(Name(older).constData(), Name(link).constData()), 0);
         t.PlayFromFile(t.Path(QStringLiteral("scripts")), "capture \"shot.bmp\"\r\n");
         EXPECT_TRUE(ReadAll(older).size() > 54 && ReadAll(older).startsWith("BM"));
         EXPECT_TRUE(QFileInfo(link).isSymLink());
         return Outcome{{}, {FormatResource(StringId::WroteCapture, link)}, false};
     }},
    {"CaptureRelativeToTheScriptFile",
     [](HostileInput &t) {
         t.PlayFromFile(t.Path(QStringLiteral("scripts")), "capture \"shot.bmp\"\r\n");
         const QString shot = t.Path(QStringLiteral("scripts/shot.bmp"));
         EXPECT_TRUE(ReadAll(shot).startsWith("BM"));
         EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("shot.bmp"))));
         return Outcome{{}, {FormatResource(StringId::WroteCapture, shot)}, false};
     }},
    {"CaptureWithNulInTheName",
     [](HostileInput &t) {
         const QString line = QStringLiteral("capture \"%1").arg(t.Path(QStringLiteral("cut"))) + QChar(0) +
                              QStringLiteral(".txt\"");
         t.PlayLines({line});
         EXPECT_FALSE(QFile::exists(t.Path(QStringLiteral("cut"))));
         return Outcome{{}, {FormatResource(StringId::CaptureNulInFileName, 0, line)}, false};
     }},
    {"CaptureNamedInUtf8",
     [](HostileInput &t) {
         t.PlayFromFile(t.Path(QStringLiteral("scripts")), "capture \"caf\xC3\xA9.bmp\"\r\n");
         const QString shot = t.Path(QString::fromUtf16(u"scripts/caf\u00E9.bmp"));
         EXPECT_TRUE(ReadAll(shot).startsWith("BM"));
         return Outcome{{}, {FormatResource(StringId::WroteCapture, shot)}, false};
     }},
    {"FiftyMegabyteLineInTheLog",
     [](HostileInput &t) {
         // A line made in the editor or by a paste; a file this large would not load.
         const QString line(50 << 20, u'z');
         t.PlayLines({line});
         t.PaintLog();
         const QString saved = t.Path(QStringLiteral("saved.log"));
         t.SaveLog(saved);
         const QByteArray file = ReadAll(saved);
         const QByteArray end = "Unknown script operation \"" + line.toLatin1() + "\"\r\n";
         EXPECT_TRUE(file.endsWith(end)) << "the saved log keeps the whole text";
         return Outcome{{}, {FormatResource(StringId::UnknownScriptOperation, 0, line)}, false};
     }},
    {"HugeNumbers",
     [](HostileInput &t) {
         t.PlayLines({QStringLiteral("alloc 99999999999"), QStringLiteral("free 4294967295")});
         return Outcome{{},
                        {FormatResource(StringId::AllocationFailed, std::int64_t{4294967295}),
                         FormatResource(StringId::BadFreeIndex, 1, -1)},
                        false};
     }},
};

} // namespace

TEST_P(HostileInput, EndsWithItsMessageInBoundedTimeAndBreaksNothing)
{
    Play({QStringLiteral("create 65536"), QStringLiteral("alloc1k 16")});
    window->Session().ScriptBuffer() = kBuffer;
    seams.boxes.clear();

    QElapsedTimer took;
    took.start();
    const Outcome expected = GetParam().run(*this);
    EXPECT_LT(took.elapsed(), kBoundMs);

    EXPECT_EQ(seams.boxes, expected.boxes);
    const QStringList log = LogTexts();
    ASSERT_GE(log.size(), expected.lastLog.size());
    EXPECT_EQ(log.mid(log.size() - expected.lastLog.size()), expected.lastLog);
    if (expected.bufferKept) {
        EXPECT_EQ(window->Session().ScriptBuffer(), kBuffer);
    }
    ExpectConsistent();
    // The window still answers: a queued call runs, and the map repaints on request.
    bool answered = false;
    QTimer::singleShot(0, window.get(), [&answered] { answered = true; });
    EXPECT_TRUE(QTest::qWaitFor([&answered] { return answered; }, 1000));
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileInput, ::testing::ValuesIn(kCases),
                         hwtest::CaseName());

// ---- a play that would run for minutes, stopped ----

namespace {

class StopPlay : public BadInput {
protected:
    // A play of 200 lines, each followed by a pause, most of them on a heap already full.
    void StartLongPlay()
    {
        QStringList lines{QStringLiteral("create 1048576")};
        for (int i = 0; i < 200; ++i)
            lines << QStringLiteral("alloc1k 16");
        Play(lines);
    }

    // Checks that the play stopped after the line the log names, and that no later line ran.
    void ExpectStoppedEarly(qint64 tookMs)
    {
        EXPECT_LT(tookMs, 3000) << "the whole play would take 20 s";
        const QStringList log = LogTexts();
        ASSERT_FALSE(log.isEmpty());
        const QRegularExpression stopped(QStringLiteral("^\\[(\\d+)\\] Script stopped, no further lines played$"));
        const QRegularExpressionMatch match = stopped.match(log.back());
        ASSERT_TRUE(match.hasMatch()) << log.back().toStdString();
        const int last = match.captured(1).toInt();
        EXPECT_GE(last, 1);
        EXPECT_LT(last, 200);
        const auto allocations = std::count_if(log.begin(), log.end(), [](const QString &text) {
            return text.startsWith(QStringLiteral("Allocation of small quantity 16"));
        });
        EXPECT_EQ(allocations, last) << "lines 1 to " << last << " ran, and no line after them";
        EXPECT_FALSE(log.contains(FormatResource(StringId::HeapCoalesced))) << "a button pressed during the play ran";
        ExpectConsistent();
    }
};

} // namespace

TEST_F(StopPlay, EscapeEndsThePlayAfterTheCurrentLine)
{
    QTimer::singleShot(300, window.get(), [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
    QElapsedTimer took;
    took.start();
    StartLongPlay();
    ExpectStoppedEarly(took.elapsed());
}

TEST_F(StopPlay, StopInTheScriptMenuEndsThePlayAndNothingElseRuns)
{
    QMenuBar *bar = window->MenuBar();
    QAction *scriptMenu = nullptr;
    for (QAction *action : bar->actions())
        if (action->text() == QStringLiteral("&Script"))
            scriptMenu = action;
    ASSERT_NE(scriptMenu, nullptr);
    QMenu *menu = scriptMenu->menu();
    QAction *stop = window->Menu().stopScript;
    QStringList enabledDuringPlay;
    // A press on a button is dropped while the play runs; then the menu opens and Stop is clicked.
    QTimer::singleShot(200, window.get(), [this] { Click(kCoalesceButton); });
    QTimer::singleShot(300, window.get(), [bar, scriptMenu] {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(scriptMenu).center());
    });
    QTimer::singleShot(500, window.get(), [menu, stop, &enabledDuringPlay] {
        ASSERT_TRUE(menu->isVisible());
        for (QAction *action : menu->actions())
            if (action->isEnabled())
                enabledDuringPlay << action->text();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(stop).center());
    });
    QElapsedTimer took;
    took.start();
    StartLongPlay();
    ExpectStoppedEarly(took.elapsed());
    EXPECT_EQ(enabledDuringPlay, QStringList(QStringLiteral("S&top script")));

    // Once the play has ended, Stop is off again and the rest comes back.
    emit menu->aboutToShow();
    EXPECT_FALSE(stop->isEnabled());
    EXPECT_TRUE(window->Menu().playScript->isEnabled());
    EXPECT_TRUE(window->Menu().loadScript->isEnabled()) << "grayed only while the play ran";
    emit window->Menu().help->aboutToShow();
    EXPECT_TRUE(window->Menu().about->isEnabled());
}
