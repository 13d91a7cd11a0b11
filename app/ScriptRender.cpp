#include "app/ScriptRender.h"

#include "app/MainWindow.h"
#include "app/WidgetImage.h"
#include "events/TraceEvent.h"
#include "log/EventLog.h"
#include "platform/FileBytes.h"
#include "platform/MessageBox.h"
#include "platform/SystemError.h"
#include "script/ScriptFiles.h"
#include "views/MemoryMapView.h"
#include "views/MapExport.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// The main window as the render uses it: nobody watches, so the pauses are not waited for, and
// every error the log receives is kept for the end. An error a heap operation logs (a heap
// that does not fit, a full heap) is part of what the script shows; any other (a line the
// player cannot carry out, a file that cannot be read) means the render failed.
class RenderWindow : public MainWindow {
public:
    void Sleep(int) override {}
    // No screen bounds the window here (the offscreen screen is only 800 x 600); a side is held
    // to what an image can be.
    void SetOuterSize(int width, int height) override
    {
        constexpr int kLargestSide = 8192;
        resize(QSize(width, height).boundedTo(QSize(kLargestSide, kLargestSide)).expandedTo(minimumSize()));
    }
    int AddEvent(TraceEvent *event) override
    {
        // The errors are read back from the log at the end: a script of millions of failing
        // lines keeps each text once.
        if (dynamic_cast<const TraceError *>(event))
            failed = failed || operations == 0;
        return MainWindow::AddEvent(event);
    }
    void DoCreateHeap(std::uint32_t size) override { Operation([&] { MainWindow::DoCreateHeap(size); }); }
    void DoDestroyHeap() override { Operation([&] { MainWindow::DoDestroyHeap(); }); }
    void DoCoalesceHeap() override { Operation([&] { MainWindow::DoCoalesceHeap(); }); }
    void DoAllocate(std::uint32_t size) override { Operation([&] { MainWindow::DoAllocate(size); }); }
    void DoAllocate1K(std::uint32_t quantity) override { Operation([&] { MainWindow::DoAllocate1K(quantity); }); }
    void DoFreeBlock(const BlockInfo &record) override { Operation([&] { MainWindow::DoFreeBlock(record); }); }

    bool failed = false;

private:
    template <typename F>
    void Operation(F run)
    {
        ++operations;
        run();
        --operations;
    }
    int operations = 0;
};

// The message box has nobody to show it to either: its text goes with the errors.
class MessageBoxesToErrors {
public:
    explicit MessageBoxesToErrors(QStringList &errors)
    {
        platform::SetMessageBoxHandler([&errors](QWidget *, const QString &text) {
            errors << QString(text).replace(QLatin1Char('\n'), QStringLiteral(": "));
        });
    }
    ~MessageBoxesToErrors() { platform::SetMessageBoxHandler({}); }
    MessageBoxesToErrors(const MessageBoxesToErrors &) = delete;
    MessageBoxesToErrors &operator=(const MessageBoxesToErrors &) = delete;
};

} // namespace

int RenderScript(const CommandLine &line, QTextStream &out, QTextStream &err)
{
    if (!QDir().mkpath(line.outputFolder)) {
        err << "heapwright: cannot make the folder " << line.outputFolder << '\n';
        return 1;
    }
    const QDir folder(line.outputFolder);
    const QString base = QFileInfo(line.script).completeBaseName();
    QStringList boxes;
    const MessageBoxesToErrors boxesToErrors(boxes);

    RenderWindow window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    if (line.size)
        window.SetOuterSize(line.size->width(), line.size->height());

    int written = 0;
    bool failed = false;
    const auto writeImage = [&]() -> bool {
        window.UpdateControls();
        const QString path = folder.filePath(
            QStringLiteral("%1-%2.%3").arg(base).arg(++written, 4, 10, QLatin1Char('0')).arg(ImageExtension(line.format)));
        const QByteArray bytes = line.wholeWindow                   ? WidgetImageBytes(window, line.format)
                                 : line.format == ImageFormat::svg ? MapSvg(*window.MemoryMap())
                                                                   : MapPng(*window.MemoryMap());
        const int error = bytes.isEmpty() ? ENOMEM : platform::WriteFileBytes(path, bytes);
        if (error) {
            err << "heapwright: " << path << ": " << platform::SystemErrorText(static_cast<std::uint32_t>(error)) << '\n';
            failed = true;
            return false;
        }
        out << path << '\n';
        out.flush();
        return true;
    };

    const bool loaded = window.OpenScriptFile(line.script);
    if (loaded) {
        const CaptureFunction capture = [&](ScriptHost &, const QString &) { return line.each || writeImage(); };
        window.BeginPlay();
        PlayPosition position;
        while (PlayScriptStep(window, capture, position)) {
            if (line.each)
                writeImage();
        }
        window.EndPlay();
    }

    for (const QString &error : boxes)
        err << "heapwright: " << error << '\n';
    const EventLog &log = *window.findChild<EventLog *>();
    for (int i = 0; i < log.Count(); ++i) {
        if (const std::optional<LogEntry> entry = log.Entry(i); entry->error)
            err << "heapwright: " << entry->message << '\n';
    }
    err.flush();
    return !loaded || failed || window.failed || !boxes.isEmpty() ? 1 : 0;
}
