#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "app/MainMenu.h"
#include "resources/StringId.h"
#include "app/PlayInputGuard.h"
#include "events/TraceEvent.h"
#include "heap/MyHeap.h"
#include "log/EventLog.h"
#include "platform/FileName.h"
#include "resources/Text.h"
#include "platform/WindowSystem.h"
#include "script/ScriptEditor.h"
#include "script/ScriptFiles.h"
#include "script/ScriptLanguage.h"
#include "script/ScriptPlayer.h"
#include "script/WindowCapture.h"
#include "views/AllocationList.h"
#include "views/MemoryMapView.h"
#include "views/HeapStatusBar.h"
#include "widgets/ProgramIcons.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QScreen>
#include <QTimer>

#include <cerrno>
#include <new>

namespace {

// How long a resize may take to come back from the window manager before we stop waiting.
constexpr int kResizeWaitMs = 2000;

// How long a play may run between two lines without the window answering, so that Stop can be
// chosen also in a script that never pauses.
constexpr int kPlayAnswerMs = 50;

// Waits while the window keeps painting and answering the window system; user input waits too,
// unless `flags` let it in.
void WaitProcessingEvents(int milliseconds, QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(flags);
}

// The first local file of a drag, or an empty text when it brings none.
QString DroppedFile(const QMimeData *data)
{
    if (!data)
        return {};
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            return platform::LocalFileOfUrl(url);
    }
    return {};
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QDialog(parent), icon(LoadProgramIcon(ProgramIcon::Main))
{
    BuildWindow();
}

// The controls go with the client widget. Nothing can reach the heap once its window has
// gone, so it goes back to the system here rather than with the process: a program that
// makes more than one window (the tests do) must not keep a region and a lock for each.
MainWindow::~MainWindow()
{
    // The map outlives this part of the window (it goes with the client widget) and must
    // not ask it anything on the way out.
    memoryMap->SetHost(nullptr);
    FreeMyHeap(heap);
}

void MainWindow::ShowChangeText(const QString &text) { statusBar->ShowChangeText(text); }

void MainWindow::OnAllocationSelChange()
{
    UpdateControls();
    memoryMap->update();
}

void MainWindow::OnClearLog() { log->ResetContent(); }

void MainWindow::OnSaveLog() { log->SaveLog(); }

void MainWindow::OnClearScript()
{
    scriptBuffer.clear();
    Origin() = {};
    ScriptReplaced();
}

void MainWindow::ScriptReplaced()
{
    history.ForgetLines();
    recordedLine = -1;
    stepPosition = {};
}

void MainWindow::OnAbout()
{
    AboutDialog about(this);
    about.exec();
}

void MainWindow::OnExit() { close(); }

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (playing) {
        closeRequested = true;
        event->ignore();
        return;
    }
    // The base would reject; ending is the same for the close box, Alt+F4 and Exit.
    event->accept();
    done(QDialog::Accepted);
}

void MainWindow::BeginPlay()
{
    playing = true;
    stopRequested = false;
    sinceEvents.start();
}

void MainWindow::EndPlay()
{
    playing = false;
    UpdateKeyCommands();
    if (closeRequested) {
        closeRequested = false;
        done(QDialog::Accepted);
    }
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter and Escape never end the window. A push button with the focus takes Enter itself
    // and is pressed before the window sees the key.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

int MainWindow::AddEvent(TraceEvent *event) { return log->AddEvent(event); }

bool MainWindow::IsRecording() const { return recordBox->isChecked(); }

// Unlike a bare tick, this also updates Size, which is enabled only while Record is ticked.
void MainWindow::SetRecording(bool ticked)
{
    recordBox->setChecked(ticked);
    UpdateControls();
}

void MainWindow::RepaintMemoryMap()
{
    memoryMap->repaint();
}

void MainWindow::Sleep(int milliseconds)
{
    WaitProcessingEvents(std::max(milliseconds, 0), QEventLoop::AllEvents);
    sinceEvents.start();
}

bool MainWindow::StopRequested()
{
    if (playing && sinceEvents.hasExpired(kPlayAnswerMs)) {
        QCoreApplication::processEvents();
        sinceEvents.start();
    }
    return stopRequested;
}

void MainWindow::SetOuterSize(int width, int height)
{
    // The frame as the X server has it: Qt's idea of it can lag behind the window manager.
    const std::optional<QSize> serverSize = windowHandle() ? platform::AppliedWindowSize(*windowHandle()) : std::nullopt;
    const QSize frameExtra = platform::OuterGeometry(*this).size() - serverSize.value_or(size());
    // The window system's own limit: no larger than the desktop with the frame around it.
    QSize largest = maximumSize();
    if (const QScreen *desktop = screen())
        largest = largest.boundedTo(desktop->virtualSize());
    const QSize target =
        (QSize(width, height) - frameExtra).boundedTo(largest).expandedTo(minimumSize());
    resize(target);
    const QDeadlineTimer deadline(kResizeWaitMs);
    const auto applied = [this, &target] {
        if (size() != target)
            return false;
        const std::optional<QSize> server = windowHandle() ? platform::AppliedWindowSize(*windowHandle()) : std::nullopt;
        return !server || *server == target;
    };
    while (!applied() && !deadline.hasExpired())
        WaitProcessingEvents(10);
}

void MainWindow::OnSaveScript() { SaveScript(*this); }

bool MainWindow::OpenScriptFile(const QString &path)
{
    if (playing)
        return false;
    const bool loaded = LoadScriptFile(*this, path);
    if (loaded)
        ScriptReplaced();
    return loaded;
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!playing && !DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty() || playing)
        return;
    event->acceptProposedAction();
    OpenScriptFile(path);
}

void MainWindow::OnLoadScript()
{
    const QStringList before = scriptBuffer;
    LoadScript(*this);
    if (!scriptBuffer.isSharedWith(before))
        ScriptReplaced();
}

void MainWindow::OnPlayScript()
{
    BeginPlay();
    try {
        const PlayInputGuard guard([this] { OnStopScript(); });
        PlayScriptFrom(*this, CaptureWindow, stepPosition);
    } catch (const std::bad_alloc &) {
        // The system refused memory midway: the play ends there, and says so if it still can.
        try {
            AddEvent(new TraceFormatMessage(ENOMEM));
        } catch (const std::bad_alloc &) {
        }
    }
    stepPosition = {};
    // The player updates the controls only in its pauses; a play that ends on "create" would
    // otherwise leave CreateMyHeap enabled beside the new heap, and a press would lose it.
    UpdateControls();
    EndPlay();
}

void MainWindow::OnStopScript()
{
    if (playing)
        stopRequested = true;
}

void MainWindow::OnStepScript()
{
    if (playing || scriptBuffer.isEmpty())
        return;
    BeginPlay();
    PlayScriptStep(*this, CaptureWindow, stepPosition);
    // Past the last line the next Step begins again at the top.
    if (NextScriptLine(*this, stepPosition) >= scriptBuffer.size())
        stepPosition = {};
    UpdateControls();
    EndPlay();
}

QString MainWindow::StepMenuText()
{
    const qsizetype next = NextScriptLine(*this, stepPosition);
    if (next >= scriptBuffer.size())
        return MainMenu::StepText();
    // A line can be megabytes long; the menu shows its start.
    constexpr qsizetype kShown = 40;
    const QString line = script::Trimmed(scriptBuffer[next]).toString();
    return resources::FormatResource(resources::StringId::StepMenuItem, static_cast<int>(next),
                                    line.size() > kShown ? line.left(kShown) + QChar(0x2026) : line);
}

void MainWindow::OnEditScript()
{
    const QStringList before = scriptBuffer;
    EditScript(*this);
    if (!scriptBuffer.isSharedWith(before))
        ScriptReplaced();
}

void MainWindow::OnSizeButton() { ::OnSizeButton(*this); }

void MainWindow::OnCaptureButton() { ::OnCaptureButton(*this); }
