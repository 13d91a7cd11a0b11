#include "WindowFuzzHost.h"

#include "app/MainWindow.h"
#include "app/PlayInputGuard.h"
#include "heap/HeapValidator.h"
#include "heap/MyHeap.h"
#include "app/MainWindowLayout.h"
#include "script/ScriptFiles.h"
#include "script/ScriptPlayer.h"
#include "script/WindowCapture.h"
#include "tests/support/DialogSeams.h"

#include <QApplication>
#include <QDir>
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

// The real window with every heap operation followed by a check, and the pause not waited for.
class CheckedWindow : public MainWindow {
public:
    void DoCreateHeap(std::uint32_t size) override
    {
        MainWindow::DoCreateHeap(std::min(size, kMaxFuzzHeap));
        Check(CoalesceCheck::Skip);
    }
    void DoDestroyHeap() override
    {
        MainWindow::DoDestroyHeap();
        Check(CoalesceCheck::Skip);
    }
    void DoCoalesceHeap() override
    {
        MainWindow::DoCoalesceHeap();
        Check(CoalesceCheck::NoFreeNeighbours);
    }
    void DoAllocate(std::uint32_t size) override
    {
        MainWindow::DoAllocate(size);
        Check(CoalesceCheck::Skip);
    }
    void DoAllocate1K(std::uint32_t quantity) override
    {
        MainWindow::DoAllocate1K(quantity);
        Check(CoalesceCheck::Skip);
    }
    void DoFreeBlock(const BlockInfo &record) override
    {
        MainWindow::DoFreeBlock(record);
        Check(CoalesceCheck::Skip);
    }
    // The pause runs the event loop as the real one does, only without its 100 ms.
    void Sleep(int) override { MainWindow::Sleep(0); }

private:
    // The chain is sound, and the allocation list shows exactly the blocks of a walk.
    void Check(CoalesceCheck coalesce) const
    {
        if (!Heap()) {
            if (AllocationCount() != 0)
                Broken("views", "blocks listed without a heap");
            return;
        }
        const std::string broken = ValidateMyHeap(Heap(), coalesce);
        if (!broken.empty())
            Broken("heap broken", broken);
        int walked = 0;
        WalkMyHeap(
            Heap(),
            [](const BlockInfo *, void *count) {
                ++*static_cast<int *>(count);
                return true;
            },
            &walked);
        if (walked != AllocationCount())
            Broken("views", "the allocation list differs from the heap");
    }
};

struct FuzzState {
    DialogSeams seams; // every file dialog answers with the script's path
    QTemporaryDir folder;
    CheckedWindow window;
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
    CheckedWindow &window = state->window;
    // What the seams recorded of the previous input is of no use to this one.
    state->seams.requests.clear();
    state->seams.boxes.clear();
    {
        QFile file(state->scriptPath);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
            Broken("setup", "cannot write the input file");
    }
    LoadScript(window);
    window.BeginPlay();
    {
        const PlayInputGuard guard([] {});
        PlayScript(window, [](ScriptHost &host, const QString &path) {
            const QString inside = state->folder.path() + u'/';
            return CaptureWindow(host, QDir::cleanPath(path).startsWith(inside) ? path : state->capturePath);
        });
    }
    window.EndPlay();
    // What the captures wrote goes, so that the folder never fills.
    for (const QString &name : QDir(state->folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name != QStringLiteral("input.script"))
            QFile::remove(state->folder.filePath(name));
    }
    // The next input starts from no heap and an empty log, as a fresh window would.
    window.DoDestroyHeap();
    window.Client()->findChild<QPushButton *>(QString::fromLatin1(controls::kClearLogButton))->click();
}
