// The session's player without a window: a play with pauses runs on the test's own event loop
// (never one of its own), Step plays one line at a time, Stop ends a play in its pause, and
// nothing the user asks of the heap runs in the middle of a play.
#include "SessionTestSupport.h"

#include "platform/SystemError.h"
#include "resources/Text.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

using resources::FormatResource;
using resources::StringId;

namespace {

// What the player asks of a window, recorded; a resize is applied at once.
class RecordingHost : public PlayHost {
public:
    void ShowPause(int milliseconds) override { calls << QStringLiteral("pause %1").arg(milliseconds); }
    void Capture(const QString &path) override { calls << QStringLiteral("capture ") + path; }
    void Resize(int width, int height, std::function<void()> applied) override
    {
        calls << QStringLiteral("resize %1x%2").arg(width).arg(height);
        applied();
    }
    QStringList calls;
};

class SessionPlay : public ::testing::Test {
protected:
    SessionPlay()
    {
        session.Player().SetHost(&host);
        // Every line and every pause is reached from the event loop the test runs, at its depth.
        QObject::connect(&session.Player(), &ScriptPlayer::pausing, [this] { depths << QThread::currentThread()->loopLevel(); });
        QObject::connect(&session.Player(), &ScriptPlayer::linePlayed, [this] { depths << QThread::currentThread()->loopLevel(); });
    }
    ~SessionPlay() override { session.Player().SetHost(nullptr); }

    // Starts the command from the test's event loop and runs that loop until the player ends.
    void RunUntilEnd(const std::function<void()> &command)
    {
        QEventLoop loop;
        QObject::connect(&session.Player(), &ScriptPlayer::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(0, &loop, command);
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        ASSERT_FALSE(session.IsPlaying());
        for (const int depth : depths)
            EXPECT_EQ(depth, 1) << "the player ran an event loop of its own";
    }

    CollectedLog log;
    HeapSession session{log};
    RecordingHost host;
    QList<int> depths;
};

const QStringList kScript{"create 4096", "alloc 100", "", "alloc 200", "# between", "coalesce", "size 700, 500", "destroy"};

QString Masked(QString text) { return text.replace(QStringLiteral("0000000000000000"), QStringLiteral("ADDRESS")); }
QString Created() { return Masked(FormatResource(StringId::HeapCreated, std::int64_t{4096}, nullptr)); }
QString Allocated(std::int64_t size) { return Masked(FormatResource(StringId::BlockAllocated, size, nullptr)); }

const QStringList kPlayedLog{Created(), Allocated(100), Allocated(200),
                             FormatResource(StringId::ScriptComment, QStringLiteral(" between")),
                             resources::LoadText(StringId::HeapCoalesced), FormatResource(StringId::Resizing, 700, 500),
                             resources::LoadText(StringId::HeapFreed)};

} // namespace

TEST_F(SessionPlay, APlayPausesAfterItsHeapLinesOnTheCallersLoop)
{
    session.SetRecording(true);
    session.ScriptBuffer() = kScript;
    RunUntilEnd([this] { session.Player().Play(); });
    EXPECT_EQ(log.texts, kPlayedLog);
    EXPECT_EQ(host.calls, (QStringList{"pause 100", "pause 100", "pause 100", "resize 700x500"}));
    EXPECT_EQ(session.ScriptBuffer(), kScript) << "a play records nothing";
    EXPECT_EQ(session.Player().Position(), PlayPosition{});
    EXPECT_FALSE(session.HasHeap());
    EXPECT_EQ(depths.size(), 10) << "seven lines and three pauses";
}

// Nobody watches an unattended play: it has ended when the call returns, it takes no pause and
// it runs no event loop of its own, and it logs what a watched play logs.
TEST_F(SessionPlay, AnUnattendedPlayEndsBeforeItReturnsWithoutPausesOrALoop)
{
    session.ScriptBuffer() = kScript;
    session.Player().PlayUnattended();
    EXPECT_FALSE(session.Player().IsPlaying());
    EXPECT_EQ(log.texts, kPlayedLog);
    EXPECT_EQ(host.calls, QStringList{"resize 700x500"});
    EXPECT_EQ(depths, QList<int>(7, 0)) << "seven lines, none of them inside an event loop";
}

TEST_F(SessionPlay, StepsPlayOneLineEachAndThenPlayGoesOnFromThere)
{
    session.ScriptBuffer() = kScript;
    for (int i = 0; i < 3; ++i)
        RunUntilEnd([this] { session.Player().Step(); });
    EXPECT_EQ(session.Player().Position(), (PlayPosition{4, true})) << "the empty line is skipped";
    EXPECT_EQ(session.Player().NextLine(), 4);
    EXPECT_EQ(BlocksOf(session), (std::vector<Block>{{100, 100}, {200, 200}, {3732, 0}}));
    EXPECT_EQ(host.calls, QStringList{"pause 100"}) << "the third step waited for the second's pause";

    RunUntilEnd([this] { session.Player().Play(); });
    EXPECT_EQ(log.texts, kPlayedLog);
    EXPECT_EQ(session.Player().Position(), PlayPosition{});
    // Past the last line a step starts again at the top.
    session.ScriptBuffer() = QStringList{"create 1024"};
    RunUntilEnd([this] { session.Player().Step(); });
    EXPECT_EQ(session.Player().Position(), PlayPosition{});
}

TEST_F(SessionPlay, AStopInAPauseEndsThePlayThereAndUserCommandsWait)
{
    session.ScriptBuffer() = kScript;
    bool undoDuringPlay = true;
    QObject::connect(&session.Player(), &ScriptPlayer::pausing, &session, [this, &undoDuringPlay] {
        // What a person does while the play pauses: a button, Undo, then Stop.
        session.Allocate(8);
        undoDuringPlay = session.CanUndo();
        session.Undo();
        QTimer::singleShot(10, &session, [this] { session.Player().Stop(); });
    }, Qt::SingleShotConnection);
    RunUntilEnd([this] { session.Player().Play(); });
    EXPECT_EQ(log.texts, (QStringList{Created(), Allocated(100), FormatResource(StringId::ScriptStopped, 1)}));
    EXPECT_FALSE(undoDuringPlay);
    EXPECT_EQ(BlocksOf(session), (std::vector<Block>{{100, 100}, {3944, 0}}));
    EXPECT_TRUE(session.CanUndo()) << "once the play has ended";
}

namespace {

// A target whose allocations find the system out of memory.
class RefusingTarget : public ScriptTarget {
public:
    void DoCreateHeap(std::uint32_t) override { calls << QStringLiteral("create"); }
    void DoDestroyHeap() override { calls << QStringLiteral("destroy"); }
    void DoCoalesceHeap() override { calls << QStringLiteral("coalesce"); }
    void DoAllocate(std::uint32_t) override { throw std::bad_alloc(); }
    void DoAllocate1K(std::uint32_t) override {}
    void DoFreeBlock(const BlockInfo &) override {}
    bool HasHeap() const override { return false; }
    int AllocationCount() const override { return 0; }
    const BlockInfo *AllocationRecord(int) const override { return nullptr; }
    QStringList &ScriptBuffer() override { return buffer; }
    QString ScriptFolder() const override { return {}; }
    int AddEvent(TraceEvent *event) override { return log.AddEvent(event); }

    QStringList buffer{"create 1024", "alloc 10", "coalesce"};
    QStringList calls;
    CollectedLog log;
};

} // namespace

TEST(SessionPlayMemory, MemoryRefusedInALineEndsThePlayThereAndSaysWhy)
{
    RefusingTarget target;
    ScriptPlayer player(target);
    QEventLoop loop;
    QObject::connect(&player, &ScriptPlayer::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(0, &player, [&player] { player.Play(); });
    loop.exec();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(target.calls, QStringList{"create"}) << "no line after the refused one";
    EXPECT_EQ(target.log.texts, QStringList{QStringLiteral("E:") + platform::SystemErrorText(ENOMEM)});
}

// A script without a single pause still gives the event loop its turn: a stop asked for from a
// timer ends the play long before its last line.
TEST_F(SessionPlay, APlayWithoutPausesStillLetsTheLoopAnswer)
{
    QStringList lines;
    for (int i = 0; i < 2000000; ++i)
        lines << QStringLiteral("# a comment");
    session.ScriptBuffer() = lines;
    QTimer::singleShot(20, &session, [this] { session.Player().Stop(); });
    RunUntilEnd([this] { session.Player().Play(); });
    ASSERT_FALSE(log.texts.isEmpty());
    EXPECT_TRUE(log.texts.last().endsWith(QStringLiteral("Script stopped, no further lines played")));
    EXPECT_LT(log.texts.size(), 2000000);
}
