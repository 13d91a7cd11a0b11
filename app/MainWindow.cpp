#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "resources/StringId.h"
#include "app/PaneLayout.h"
#include "app/PlayInputGuard.h"
#include "events/TraceEvent.h"
#include "heap/MyHeap.h"
#include "log/EventLog.h"
#include "platform/DialogBuilder.h"
#include "platform/MenuBuilder.h"
#include "platform/Text.h"
#include "platform/WindowSystem.h"
#include "script/ScriptEditor.h"
#include "script/ScriptFiles.h"
#include "script/ScriptLanguage.h"
#include "script/ScriptPlayer.h"
#include "script/WindowCapture.h"
#include "views/AllocationList.h"
#include "views/MemoryMapView.h"
#include "views/HeapStatusBar.h"
#include "views/MapExport.h"
#include "views/MapLegend.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <functional>
#include <new>

namespace {

using namespace resources;

constexpr std::array<std::uint32_t, 7> kAllocateSizes{1024, 2048, 4096, 8192, 16384, 32768, 65536};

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

// The client area below the menu bar: it tells the window each time its size changes, so the
// panes are fitted to it.
class ClientArea : public QWidget {
public:
    ClientArea(QWidget *parent, std::function<void(QSize)> resized) : QWidget(parent), resized_(std::move(resized)) {}

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        resized_(size());
    }

private:
    std::function<void(QSize)> resized_;
};

// The first local file of a drag, or an empty text when it brings none.
QString DroppedFile(const QMimeData *data)
{
    if (!data)
        return {};
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QDialog(parent), icon(platform::LoadIcon(kMainIcon))
{
    OnInitDialog();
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

void MainWindow::OnInitDialog()
{
    const DialogTemplate &dialog = *FindDialog(kMainDialog);
    setWindowTitle(platform::ToQString(dialog.caption));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    setAcceptDrops(true);

    client = new ClientArea(this, [this](QSize size) { OnSize(size.width(), size.height()); });
    const platform::DialogControls controls =
        platform::BuildDialog(dialog, *client, [](const DialogControl &control, QWidget *parent) -> QWidget * {
            switch (control.id) {
            case kLogList:
                return new EventLog(parent);
            case kMemoryMap:
                return new MemoryMapView(parent);
            case kAllocationList:
                return new AllocationList(parent);
            default:
                return nullptr;
            }
        });
    const QSize clientSize = client->size();

    menuBar = new QMenuBar(this);
    BuildMenu();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar);
    layout->addWidget(client, 1);
    layout->setSizeConstraint(QLayout::SetNoConstraint);

    DoDataExchange(controls);
    // The allocation list takes the width its columns need; the panes right of it, the window
    // and its smallest size grow by as much.
    const PaneRects panes = WidenListPane(allocationList->WidthForColumns(),
                                          {log->geometry(), memoryMap->geometry(), allocationList->geometry()});
    const int widened = panes.list.width() - allocationList->width();
    log->setGeometry(panes.log);
    memoryMap->setGeometry(panes.map);
    allocationList->setGeometry(panes.list);
    minimumSizeFrame->resize(minimumSizeFrame->width() + widened, minimumSizeFrame->height());
    memoryMap->SetHost(this);
    // Under the panes, in rows of their own: the client area keeps its size and layout.
    legend = new MapLegend(*memoryMap, this);
    statusBar = new HeapStatusBar(this);
    for (QWidget *row : {static_cast<QWidget *>(legend), static_cast<QWidget *>(statusBar)}) {
        row->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        layout->addWidget(row);
    }

    setWindowIcon(icon);

    for (int k = 1; k <= 256; k *= 2)
        heapSizeBox->addItem(platform::FormatText(QStringLiteral("%dK"), k), QVariant::fromValue(k * 1024u));
    heapSizeBox->setCurrentIndex(-1);

    ConnectControls();
    UpdateMinimumSize();
    resize(clientSize.width() + widened, clientSize.height() + ExtraHeight());
    UpdateControls();
}

void MainWindow::DoDataExchange(const platform::DialogControls &controls)
{
    log = controls.As<EventLog>(kLogList);
    memoryMap = controls.As<MemoryMapView>(kMemoryMap);
    heapSizeBox = controls.As<QComboBox>(kHeapSizeBox);
    createButton = controls.As<QPushButton>(kCreateHeapButton);
    freeHeapButton = controls.As<QPushButton>(kFreeHeapButton);
    coalesceButton = controls.As<QPushButton>(kCoalesceButton);
    for (std::size_t i = 0; i < allocateButtons.size(); ++i)
        allocateButtons[i] = controls.As<QPushButton>(kAlloc1KButton + static_cast<int>(i));
    minimumSizeFrame = controls.Control(kMinimumSizeFrame);
    allocationList = controls.As<AllocationList>(kAllocationList);
    freeButton = controls.As<QPushButton>(kFreeBlockButton);
    clearLogButton = controls.As<QPushButton>(kClearLogButton);
    statisticsText = controls.As<QPlainTextEdit>(kStatisticsText);
    smallAllocButton = controls.As<QPushButton>(kSmallAllocButton);
    recordBox = controls.As<QCheckBox>(kRecordBox);
    sizeButton = controls.As<QPushButton>(kSizeButton);
    captureButton = controls.As<QPushButton>(kCaptureButton);
}

void MainWindow::ConnectControls()
{
    connect(createButton, &QPushButton::clicked, this, &MainWindow::OnCreateHeap);
    connect(freeHeapButton, &QPushButton::clicked, this, &MainWindow::OnFreeHeap);
    connect(coalesceButton, &QPushButton::clicked, this, &MainWindow::OnCoalesceHeap);
    for (std::size_t i = 0; i < allocateButtons.size(); ++i) {
        const std::uint32_t size = kAllocateSizes[i];
        connect(allocateButtons[i], &QPushButton::clicked, this, [this, size] { OnAllocate(size); });
    }
    connect(allocationList, &AllocationList::selectionChangedByUser, this, &MainWindow::OnAllocationSelChange);
    connect(freeButton, &QPushButton::clicked, this, &MainWindow::OnFreeBlock);
    connect(heapSizeBox, &QComboBox::currentIndexChanged, this, &MainWindow::UpdateControls);
    connect(clearLogButton, &QPushButton::clicked, this, &MainWindow::OnClearLog);
    connect(smallAllocButton, &QPushButton::clicked, this, &MainWindow::OnSmallAlloc);
    connect(recordBox, &QCheckBox::clicked, this, &MainWindow::UpdateControls);
    connect(sizeButton, &QPushButton::clicked, this, &MainWindow::OnSizeButton);
    connect(captureButton, &QPushButton::clicked, this, &MainWindow::OnCaptureButton);
    AddZoomShortcuts();
    // The block under the mouse in one view is marked in the other; the selection stays.
    connect(memoryMap, &MemoryMapView::blockHovered, allocationList, &AllocationList::SetHoverAddress);
    connect(allocationList, &AllocationList::rowHovered, memoryMap, &MemoryMapView::SetMarkedBlock);
}

// Ctrl+= (and Ctrl++) and Ctrl+- zoom the map in and out around the pointer, Ctrl+0 shows
// the whole heap again; they work wherever the focus is in the window.
void MainWindow::AddZoomShortcuts()
{
    const struct {
        QList<QKeySequence> keys;
        void (MemoryMapView::*zoom)();
    } shortcuts[] = {
        {{QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)}, &MemoryMapView::ZoomIn},
        {{QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &MemoryMapView::ZoomOut},
        {{QKeySequence(Qt::CTRL | Qt::Key_0)}, &MemoryMapView::ResetZoom},
    };
    for (const auto &shortcut : shortcuts) {
        auto *action = new QAction(this);
        action->setShortcuts(shortcut.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, memoryMap, shortcut.zoom);
        addAction(action);
    }
}

void MainWindow::BuildMenu()
{
    platform::BuildMenuBar(*FindMenu(kMainMenu), *menuBar);
    for (QAction *action : menuBar->actions()) {
        QMenu *popup = action->menu();
        if (!popup)
            continue;
        connect(popup, &QMenu::aboutToShow, this, [this, popup] { OnInitMenuPopup(popup); });
        connect(popup, &QMenu::aboutToHide, this, &MainWindow::UpdateKeyCommands);
        for (QAction *command : popup->actions()) {
            switch (platform::CommandId(command)) {
            case kCmdSaveLog: connect(command, &QAction::triggered, this, &MainWindow::OnSaveLog); break;
            case kCmdExit: connect(command, &QAction::triggered, this, &MainWindow::OnExit); break;
            case kCmdExportMap: connect(command, &QAction::triggered, this, [this] { ExportMap(*memoryMap, this); }); break;
            case kCmdSaveScript: connect(command, &QAction::triggered, this, &MainWindow::OnSaveScript); break;
            case kCmdLoadScript: connect(command, &QAction::triggered, this, &MainWindow::OnLoadScript); break;
            case kCmdPlayScript: connect(command, &QAction::triggered, this, &MainWindow::OnPlayScript); break;
            case kCmdStopScript: connect(command, &QAction::triggered, this, &MainWindow::OnStopScript); break;
            case kCmdClearScript: connect(command, &QAction::triggered, this, &MainWindow::OnClearScript); break;
            case kCmdEditScript: connect(command, &QAction::triggered, this, &MainWindow::OnEditScript); break;
            case kCmdStepScript: connect(command, &QAction::triggered, this, &MainWindow::OnStepScript); break;
            case kCmdUndo: connect(command, &QAction::triggered, this, &MainWindow::Undo); break;
            case kCmdRedo: connect(command, &QAction::triggered, this, &MainWindow::Redo); break;
            case kCmdAbout: connect(command, &QAction::triggered, this, &MainWindow::OnAbout); break;
            default: break;
            }
        }
    }
}

// The hidden frame covers the left-hand controls; with the menu bar above it, it is the
// smallest the window may become.
void MainWindow::UpdateMinimumSize()
{
    const QRect frame = minimumSizeFrame->geometry();
    setMinimumSize(frame.width(), frame.height() + ExtraHeight());
}

int MainWindow::ExtraHeight() const
{
    return menuBar->sizeHint().height() + legend->sizeHint().height() + statusBar->sizeHint().height();
}

void MainWindow::ShowChangeText(const QString &text) { statusBar->ShowChangeText(text); }

void MainWindow::OnSize(int cx, int cy)
{
    if (!log || !memoryMap || !allocationList)
        return;
    const PaneRects panes = LayoutPanes(cx, cy, platform::EdgeWidth(), log->geometry(), memoryMap->geometry(),
                                        allocationList->geometry());
    log->setGeometry(panes.log);
    memoryMap->setGeometry(panes.map);
    allocationList->setGeometry(panes.list);
}

void MainWindow::UpdateControls()
{
    // Disabling the control that has the focus makes Qt pass the focus on at once, before the
    // controls enabled further down exist for it: after CreateMyHeap from the keyboard it would
    // land in the log. It goes to the next control that is enabled once all are set.
    QWidget *const focused = QApplication::focusWidget();
    const bool hasHeap = heap != nullptr;
    heapSizeBox->setEnabled(!hasHeap);
    createButton->setEnabled(!hasHeap && heapSizeBox->currentIndex() >= 0);
    freeHeapButton->setEnabled(hasHeap);
    coalesceButton->setEnabled(hasHeap);
    for (QPushButton *button : allocateButtons)
        button->setEnabled(hasHeap);
    smallAllocButton->setEnabled(hasHeap);
    const BlockInfo *selected = AllocationRecord(allocationList->Selected());
    freeButton->setEnabled(hasHeap && selected && selected->requested != 0);
    sizeButton->setEnabled(recordBox->isChecked());
    UpdateKeyCommands();
    if (focused && !focused->isEnabled() && client->isAncestorOf(focused))
        FocusNextEnabledAfter(focused);
}

// Their keys work while the menu is closed, so they follow the state at once.
void MainWindow::UpdateKeyCommands()
{
    if (QAction *undo = platform::FindCommand(*menuBar, kCmdUndo))
        undo->setEnabled(CanUndo());
    if (QAction *redo = platform::FindCommand(*menuBar, kCmdRedo))
        redo->setEnabled(CanRedo());
    if (QAction *step = platform::FindCommand(*menuBar, kCmdStepScript))
        step->setEnabled(!playing); // grayed in the open menu when there is nothing to play
}

void MainWindow::FocusNextEnabledAfter(QWidget *control)
{
    for (QWidget *next = control->nextInFocusChain(); next && next != control; next = next->nextInFocusChain()) {
        if (client->isAncestorOf(next) && next->isEnabled() && next->isVisible() && (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void MainWindow::OnInitMenuPopup(QMenu *popup)
{
    const bool hasScript = !scriptBuffer.isEmpty();
    const bool hasLog = log->Count() > 0;
    for (QAction *command : popup->actions()) {
        const unsigned id = platform::CommandId(command);
        // A play runs inside its menu command: nothing else may start until it ends.
        if (playing) {
            command->setEnabled(id == kCmdStopScript || id == kCmdExit);
            continue;
        }
        switch (id) {
        case kCmdStopScript:
            command->setEnabled(false);
            break;
        case kCmdStepScript:
            command->setEnabled(hasScript);
            command->setText(StepMenuText());
            break;
        case kCmdUndo:
            command->setEnabled(CanUndo());
            break;
        case kCmdRedo:
            command->setEnabled(CanRedo());
            break;
        case kCmdPlayScript:
        case kCmdEditScript:
        case kCmdSaveScript:
        case kCmdClearScript:
            command->setEnabled(hasScript);
            break;
        case kCmdSaveLog:
            command->setEnabled(hasLog);
            break;
        case kCmdExportMap:
            command->setEnabled(heap != nullptr);
            break;
        default:
            break;
        }
    }
}

void MainWindow::OnAllocationSelChange()
{
    UpdateControls();
    memoryMap->update();
}

void MainWindow::OnClearLog() { log->Clear(); }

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
        return platform::ToQString(CommandText(kCmdStepScript));
    // A line can be megabytes long; the menu shows its start.
    constexpr qsizetype kShown = 40;
    const QString line = script::Trimmed(scriptBuffer[next]).toString();
    return platform::FormatResource(resources::StringId::StepMenuItem, static_cast<int>(next),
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
