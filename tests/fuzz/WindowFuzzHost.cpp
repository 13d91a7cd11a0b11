#include "WindowFuzzHost.h"

#include "app/MainWindow.h"
#include "heap/HeapValidator.h"
#include "heap/MyHeap.h"
#include "app/MainWindowLayout.h"
#include "script/ScriptFiles.h"
#include "script/ScriptLanguage.h"
#include "session/ScriptPlayer.h"
#include "script/WindowCapture.h"
#include "tests/support/DialogSeams.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Heaps are capped here: an input asking for 256K or 4G would have the fuzzer spend its time
// mapping and walking memory rather than trying scripts. A larger create makes a heap of the
// cap, so the lines after it still run against a heap.
constexpr std::uint32_t kMaxFuzzHeap = 64 * 1024;

[[noreturn]] void Broken(const char *what, const std::string &reason)
{
    std::fprintf(stderr, "%s: %s\n", what, reason.c_str());
    std::abort();
}

// The chain is sound, and the allocation list shows exactly the blocks of a walk.
void Check(const HeapSession &session, CoalesceCheck coalesce)
{
    MyHeap *const heap = session.Heap();
    if (!heap) {
        if (session.AllocationCount() != 0)
            Broken("views", "blocks listed without a heap");
        return;
    }
    const std::string broken = ValidateMyHeap(heap, coalesce);
    if (!broken.empty())
        Broken("heap broken", broken);
    int walked = 0;
    WalkMyHeap(
        heap,
        [](const BlockInfo *, void *count) {
            ++*static_cast<int *>(count);
            return true;
        },
        &walked);
    if (walked != session.AllocationCount())
        Broken("views", "the allocation list differs from the heap");
}

// What the play asks of the window, passed to the window, except that a capture writes where
// the input says only while that stays inside the temporary folder.
class FuzzPlayHost : public PlayHost {
public:
    FuzzPlayHost(MainWindow &window, const QString &folder, const QString &capturePath)
        : window_(window), inside_(folder + u'/'), capturePath_(capturePath)
    {
    }
    void ShowPause(int milliseconds) override { window_.ShowPause(milliseconds); }
    void Capture(const QString &path) override
    {
        CaptureWindow(&window_, window_.Session(), QDir::cleanPath(path).startsWith(inside_) ? path : capturePath_);
    }
    void Resize(int width, int height, std::function<void()> applied) override
    {
        window_.Resize(width, height, std::move(applied));
    }

private:
    MainWindow &window_;
    QString inside_;
    QString capturePath_;
};

struct FuzzState {
    DialogSeams seams; // every file dialog answers with the script's path
    QTemporaryDir folder;
    MainWindow window;
    QString scriptPath;
    QString capturePath;
};

FuzzState *state = nullptr;

} // namespace

void InitWindowFuzz(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Both live as long as the process: the fuzzer never returns from its loop.
    new QApplication(*argc, *argv);
    state = new FuzzState;
    if (!state->folder.isValid())
        Broken("setup", "no temporary folder");
    state->scriptPath = state->folder.filePath(QStringLiteral("input.script"));
    // A capture writes where the input says while that stays inside the temporary folder (a
    // relative path counts from the script's folder, which is that folder); any other goes to
    // one file in it.
    state->capturePath = state->folder.filePath(QStringLiteral("capture.bmp"));
    state->seams.answer = state->scriptPath;
    state->window.show();
}

void FuzzWindowBytes(const std::uint8_t *data, std::size_t size)
{
    MainWindow &window = state->window;
    HeapSession &session = window.Session();
    // What the seams recorded of the previous input is of no use to this one.
    state->seams.requests.clear();
    state->seams.boxes.clear();
    {
        QFile file(state->scriptPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
            Broken("setup", "cannot write the input file");
    }
    LoadScript(session, &window);
    // A create beyond the cap makes a heap of the cap, so the lines after it still run
    // against a heap.
    for (QString &line : session.ScriptBuffer()) {
        const QString trimmed = script::Trimmed(line).toString();
        const script::CommandParts parts = script::SplitCommand(trimmed);
        if (parts.keyword == script::kKeywordCreate && script::ReadUnsigned(parts.argument) > kMaxFuzzHeap)
            line = QStringLiteral("create %1").arg(kMaxFuzzHeap);
    }
    // Every line is followed by a check; a coalesce leaves no free neighbours. The pauses are
    // not waited for.
    ScriptPlayer &player = session.Player();
    FuzzPlayHost host(window, state->folder.path(), state->capturePath);
    player.SetHost(&host);
    player.SetPauseMilliseconds(0);
    const QMetaObject::Connection checks = QObject::connect(&player, &ScriptPlayer::linePlayed, [&session](qsizetype index) {
        const QString line = session.ScriptBuffer().value(index);
        const bool coalesce = script::SplitCommand(line).keyword == script::kKeywordCoalesce;
        Check(session, coalesce ? CoalesceCheck::NoFreeNeighbours : CoalesceCheck::Skip);
    });
    QEventLoop loop;
    QObject::connect(&player, &ScriptPlayer::finished, &loop, &QEventLoop::quit);
    player.Play();
    if (player.IsPlaying())
        loop.exec();
    QObject::disconnect(checks);
    player.SetHost(&window);
    // What the captures wrote goes, so that the folder never fills.
    for (const QString &name : QDir(state->folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name != QStringLiteral("input.script"))
            QFile::remove(state->folder.filePath(name));
    }
    // The next input starts from no heap and an empty log, as a fresh window would.
    window.Session().DoDestroyHeap();
    window.Client()->findChild<QPushButton *>(QString::fromLatin1(controls::kClearLogButton))->click();
}
