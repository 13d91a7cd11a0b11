// The main window: one resizable dialog that holds every control, keeps the three panes fitted
// to its client area, enables its controls and menu commands from the state of its heap
// session, and shows what the session's operations, undo steps and script plays change.
#pragma once

#include "app/MainWindowLayout.h"
#include "app/SessionMapHost.h"
#include "heap/BlockList.h"
#include "session/HeapSession.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDialog>
#include <QIcon>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AllocationList;
class MemoryMapView;
class HeapStatusBar;
class MainMenu;
class MapLegend;
class MapOverview;
class EventLog;
class QAction;
class QCheckBox;
class QComboBox;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QProgressBar;
class QVBoxLayout;
class TimelineView;
namespace trace {
struct Trace;
}

class MainWindow : public QDialog, public EventSink, public PlayHost {
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The heap, its history, the script buffer, the recorder and the player.
    HeapSession &Session() { return session; }
    const HeapSession &Session() const { return session; }
    bool HasHeap() const { return session.HasHeap(); }

    // The log of the window: every event of the session goes here.
    int AddEvent(TraceEvent *event) override;

    // PlayHost: a pause shows the controls and the map as the last line left them; a capture
    // line writes the window; a size line resizes it.
    void ShowPause(int milliseconds) override;
    void Capture(const QString &path) override;
    void Resize(int width, int height, std::function<void()> applied) override;
    // Makes the outer (frame) size this, keeping the position and within what the window system
    // allows, and calls `applied` once the window system has applied it (or a bounded wait ran
    // out), from the event loop.
    void SetOuterSize(int width, int height, std::function<void()> applied = {});

    // Enables the controls for the state of the session.
    void UpdateControls();

    // Edit > Undo and Redo, and the controls for the state they leave.
    void Undo();
    void Redo();

    // Shows what the last operation changed in the status bar's message field.
    void ShowChangeText(const QString &text);
    HeapStatusBar *StatusBar() const { return statusBar; }

    // Whether the views follow every change of the session (they do, unless an owner that
    // shows them only now and then turns it off; ShowSession then brings them up to date).
    void SetFollowsSession(bool follows) { followsSession = follows; }
    // The views as the session has them now: every view and the controls, or only the map.
    void ShowSession(bool wholeWindow = true);

    // What the memory map asks of the window.
    MemoryMapHost &MapHost() { return mapHost; }

    // Loads a script file as Script > Load script does once a file is chosen: from the command
    // line and for a file dropped on the window. Returns whether it was loaded.
    bool OpenScriptFile(const QString &path);
    // Opens an allocation trace as File > Open Trace... does once the file and the heap size are
    // chosen (app/TraceCommands.cpp): the command line and a dropped .rep file. Returns whether
    // the buffer now holds the trace's lines.
    // The trace read goes to `opened`, when given.
    bool OpenTrace(const QString &path, std::optional<std::uint32_t> heapSize = std::nullopt, trace::Trace *opened = nullptr);
    // A trace when its name says so (".rep", with `heapSize` for it, read into `opened`), else a
    // script: the file of the command line, of --render and of a drop. Returns whether it was
    // opened.
    bool OpenFile(const QString &path, std::optional<std::uint32_t> heapSize = std::nullopt, trace::Trace *opened = nullptr);
    // The timeline under the panes, one step per step of the history (View > Timeline).
    TimelineView *Timeline() const { return timeline; }
    QProgressBar *PlayProgress() const { return playProgress; }

    // The client widget below the menu bar: the controls are placed in its coordinates.
    QWidget *Client() const { return client; }
    QMenuBar *MenuBar() const { return menuBar; }
    const MainMenu &Menu() const { return *menu; }
    MemoryMapView *MemoryMap() const { return memoryMap; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A file dropped anywhere on the window is loaded as a script.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private slots:
    void OnCreateHeap();
    void OnFreeHeap();
    void OnCoalesceHeap();
    void OnAllocate(std::uint32_t size);
    void OnSmallAlloc();
    void OnFreeBlock();
    void OnClearLog();
    void OnAllocationSelChange();
    // Enables every menu command from the state, as the menu that opens shows them.
    void UpdateMenuCommands();
    void OnAbout();
    void OnExit();
    void OnSaveLog();
    void OnClearScript();

    // The script menu and the Size and Capture buttons.
    void OnSaveScript();
    void OnLoadScript();
    void OnPlayScript();
    void OnStepScript();
    void OnStopScript();
    void OnEditScript();
    void OnNewScript();
    void OnSizeButton();
    void OnCaptureButton();

private:
    // The Step item names the line it plays next; Undo and Redo name their step.
    QString StepMenuText();
    void UpdateHistoryItem(QAction &item, bool undo);
    // Makes the controls, the menu bar and the rows under the panes, at the opening size.
    void BuildWindow();
    void TakeControls(const MainWindowControls &controls);
    void ConnectControls();
    // The session's changes, selection and Record state, the player's start and end, and
    // Escape, which stops a play.
    void ConnectSession();
    void BuildMenu();
    // Shows or hides a row under the client area (the legend, the status bar).
    void ShowRow(QWidget *row, bool shown);
    void UpdateMinimumSize();
    // The heap-size box shows the size of the heap while one exists.
    void ShowHeapSize();
    void UpdateToolTips();
    // Enables Undo, Redo and Step, whose keys work without the menu.
    void UpdateKeyCommands();
    // The height of the rows above and below the client area: menu bar, legend and status bar
    // while they are shown.
    int ExtraHeight() const;
    // Gives the focus to the first control after this one in the Tab order that can take it.
    void FocusNextEnabledAfter(QWidget *control);
    void OnSessionChanged(const SessionChange &change);
    void OnSessionSelection(int index);
    // Rebuilds the allocation list, the memory map, the statistics and the status bar's
    // figures from the session's blocks.
    void ShowBlocks(bool mapOnly = false);
    // The figures, the placement, the statistics and the list's selection, for the heap shown.
    void ShowHeapTexts();
    // Empties the list, the map and the statistics text, as when no heap exists.
    void ClearHeapDisplays();
    void ShowChange(const std::vector<std::size_t> &blocks, const QString &text);
    // Checks whether the resize asked for has been applied, until the deadline.
    void WaitForResize();

    // Opening traces, playing fast and the timeline (app/TraceCommands.cpp).
    void BuildTimelineRow(QVBoxLayout &rows);
    void ConnectTraceCommands();
    void UpdateTraceCommands();
    void OnOpenTrace();
    void OnPlayFast();
    // A fast play's slice has ended: the views catch up, the bar and the time left follow.
    void ShowFastProgress(qsizetype next, qsizetype total);
    void EndFastPlay();
    // The timeline follows the history: a new step is appended (the undone ones it replaced
    // dropped), an undo or redo moves the cursor, anything else draws it again.
    void FollowTimeline();
    void SyncTimeline();
    void OnStepChosen(int step);

    HeapSession session;
    SessionMapHost mapHost;
    QIcon icon;
    EventLog *log = nullptr;
    MemoryMapView *memoryMap = nullptr;
    QComboBox *heapSizeBox = nullptr;
    QPushButton *createButton = nullptr;
    QPushButton *freeHeapButton = nullptr;
    QPushButton *coalesceButton = nullptr;
    std::array<QPushButton *, 7> allocateButtons{};
    QWidget *minimumSizeFrame = nullptr;
    AllocationList *allocationList = nullptr;
    QPushButton *freeButton = nullptr;
    QPushButton *clearLogButton = nullptr;
    QPlainTextEdit *statisticsText = nullptr;
    QPushButton *smallAllocButton = nullptr;
    QCheckBox *recordBox = nullptr;
    QPushButton *sizeButton = nullptr;
    QPushButton *captureButton = nullptr;

    MainWindowLayout controlsLayout;
    QMenuBar *menuBar = nullptr;
    std::unique_ptr<MainMenu> menu;
    QAction *deleteBlock = nullptr; // Delete: frees the selected block, as Free does
    MapLegend *legend = nullptr;
    MapOverview *overview = nullptr;
    HeapStatusBar *statusBar = nullptr;
    QWidget *client = nullptr;
    QAction *stopKey = nullptr; // Escape, while a script plays
    BlockList shownBlocks;      // the blocks the views show
    bool followsSession = true;
    bool exportCaption = false; // Export Map's check box, as the user last left it
    // A resize waiting for the window system.
    QTimer resizeTimer;
    QSize resizeTarget;
    QDeadlineTimer resizeDeadline;
    std::function<void()> resizeApplied;

    TimelineView *timeline = nullptr;
    QProgressBar *playProgress = nullptr; // in the status bar while a fast play runs
    QElapsedTimer fastPlayClock;
    qsizetype fastPlayFrom = 0; // the line the fast play began at
    std::uint64_t timelineRevision = 0; // the history's revision and drops the timeline shows
    std::uint64_t timelineDropped = 0;
};
