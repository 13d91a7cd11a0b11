// The main window: one resizable dialog that holds every control, keeps the three panes fitted
// to its client area, enables its controls and menu commands from the state of the heap, the
// selection and the Record box, and runs the heap operations behind the buttons and the
// script player.
#pragma once

#include "app/HeapHistory.h"
#include "app/MainWindowLayout.h"
#include "heap/HeapStatistics.h"
#include "views/HeapFigures.h"
#include "script/ScriptHost.h"
#include "script/ScriptPlayer.h"
#include "views/MemoryMapHost.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QIcon>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class AllocationList;
class MemoryMapView;
class HeapStatusBar;
class MainMenu;
class MapLegend;
class MapOverview;
class EventLog;
class QCheckBox;
class QComboBox;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
struct MyHeap;

class MainWindow : public QDialog, public ScriptHost, public MemoryMapHost {
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // ScriptHost: the heap operations. None enables or disables controls.
    void DoCreateHeap(std::uint32_t size) override;
    void DoDestroyHeap() override;
    void DoCoalesceHeap() override;
    void DoAllocate(std::uint32_t size) override;
    void DoAllocate1K(std::uint32_t quantity) override;
    void DoFreeBlock(const BlockInfo &record) override;
    bool HasHeap() const override { return heap != nullptr; }
    // For checks of the heap's chain from outside (the window fuzzer); null without a heap.
    MyHeap *Heap() const { return heap; }

    int AllocationCount() const override;
    const BlockInfo *AllocationRecord(int index) const override;

    void UpdateControls() override;
    void RepaintMemoryMap() override;
    void Sleep(int milliseconds) override;
    bool StopRequested() override;

    QWidget *Window() override { return this; }
    void SetOuterSize(int width, int height) override;

    int AddEvent(TraceEvent *event) override;

    QStringList &ScriptBuffer() override { return scriptBuffer; }
    bool IsRecording() const override;
    void SetRecording(bool ticked) override;

    // MemoryMapHost: the map's questions about the selection, and its Free command.
    void *QuerySelected() const override;
    void Select(void *block) override;
    void Free(void *block) override;

    // Shows what the last operation changed in the status bar's message field.
    void ShowChangeText(const QString &text);
    HeapStatusBar *StatusBar() const { return statusBar; }

    // Rebuilds the allocation list, the memory map, the statistics and the status bar's
    // figures from one walk.
    void RefreshHeapDisplays();

    // A script play runs inside one menu command; while it runs a close request is only
    // remembered, so that nothing the player uses goes away under it. EndPlay ends the dialog
    // if a close was asked for meanwhile.
    void BeginPlay();
    void EndPlay();
    bool IsPlaying() const { return playing; }

    // Makes the heap operation that it lives through one step of the history: what the heap,
    // the selection and the recorded script were before and after it.
    class HeapStepScope {
    public:
        HeapStepScope(MainWindow &window, HeapStepKind kind, std::int64_t value);
        ~HeapStepScope();
        HeapStepScope(const HeapStepScope &) = delete;
        HeapStepScope &operator=(const HeapStepScope &) = delete;

    private:
        MainWindow &window;
        int exceptions; // in flight when the operation began
    };

    // Edit > Undo and Redo: the heap, the views and the selection as they were before the last
    // step, or after the next one; the log says so and the recorded script follows.
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    const HeapHistory &History() const { return history; }

    // The blocks that the last operation, undo or redo made or touched (indices of the
    // allocation list); the status bar says in words what it did.
    const std::vector<std::size_t> &ChangedBlockIndices() const { return changedBlocks; }

    // Loads a script file as Script > Load script does once a file is chosen: from the command
    // line and for a file dropped on the window. Returns whether it was loaded.
    bool OpenScriptFile(const QString &path);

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

public:
    // Where Script > Step stands in the buffer; Play goes on from there.
    const PlayPosition &StepPosition() const { return stepPosition; }

private:
    // The buffer was replaced by a load, the editor or a clear: no step's line is in it, and a
    // play that went line by line starts again from the top.
    void ScriptReplaced();
    // The Step item names the line it plays next.
    QString StepMenuText();
    // Makes the controls, the menu bar and the rows under the panes, at the opening size.
    void BuildWindow();
    void TakeControls(const MainWindowControls &controls);
    void ConnectControls();
    void BuildMenu();
    // Shows or hides a row under the client area (the legend, the status bar).
    void ShowRow(QWidget *row, bool shown);
    void AddZoomShortcuts();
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
    // Appends the line to the script buffer while the Record box is ticked.
    void Record(const QString &line);
    static bool AddBlockToDisplays(const BlockInfo *info, void *window);
    // Empties the list, the map and the statistics text, as when no heap exists.
    void ClearHeapDisplays();
    void LogCreateFailure(std::uint32_t size, int error);
    HeapSide CurrentSide() const;
    // The allocation-list entry whose block has this data address, or -1.
    int EntryIndexOf(const void *address) const;
    void BeginStep(HeapStepKind kind, std::int64_t value);
    void EndStep();
    void AbandonStep();
    void StepHistory(ChangeDirection direction);
    // Removes the step's recorded line from the script buffer on undo, puts it back on redo.
    void FollowScript(HeapStep &step, ChangeDirection direction);
    void ShowChange(std::vector<std::size_t> blocks, const QString &text);

    QIcon icon;
    MyHeap *heap = nullptr;
    HeapStatistics statistics{};
    HeapFigures figures{};
    QStringList scriptBuffer;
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
    bool playing = false;
    HeapHistory history;
    PlayPosition stepPosition;
    int stepDepth = 0;          // operations in progress; only the outermost makes a step
    HeapStep openStep;          // the step of the operation in progress
    HeapChain chainBefore;      // the chain when it began
    qsizetype recordedLine = -1; // the line Record just appended, for the operation that follows
    std::vector<std::size_t> changedBlocks;
    bool closeRequested = false;
    bool stopRequested = false;
    QElapsedTimer sinceEvents; // since the window last answered during a play
};
