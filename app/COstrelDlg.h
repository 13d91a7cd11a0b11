// The main window: one resizable dialog that holds every control, keeps the three panes fitted
// to its client area, enables its controls and menu commands from the state of the heap, the
// selection and the Record box, and runs the heap operations behind the buttons and the
// script player.
#pragma once

#include "script/ScriptHost.h"
#include "heap/HeapStatistics.h"
#include "views/HeapFigures.h"
#include "platform/DialogBuilder.h"
#include "views/MemoryMapHost.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QIcon>
#include <QStringList>

#include <array>
#include <cstdint>

class CAllocationDisplay;
class CMemoryMap;
class HeapStatusBar;
class MapLegend;
class CTraceList;
class QCheckBox;
class QComboBox;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
struct MyHeap;

class COstrelDlg : public QDialog, public ScriptHost, public MemoryMapHost {
    Q_OBJECT

public:
    explicit COstrelDlg(QWidget *parent = nullptr);
    ~COstrelDlg() override;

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

    // The client widget below the menu bar: the coordinates and sizes of OnSize are its own.
    QWidget *Client() const { return client; }
    QMenuBar *MenuBar() const { return menuBar; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void OnCreateHeap();
    void OnFreeHeap();
    void OnCoalesceHeap();
    void OnAllocate(std::uint32_t size);
    void OnSmallAlloc();
    void OnFreeBlock();
    void OnClearLog();
    void OnAllocationSelChange();
    void OnInitMenuPopup(QMenu *popup);
    void OnAbout();
    void OnExit();
    void OnSaveLog();
    void OnClearScript();

    // The script menu and the Size and Capture buttons.
    void OnSaveScript();
    void OnLoadScript();
    void OnPlayScript();
    void OnStopScript();
    void OnEditScript();
    void OnSizeButton();
    void OnCaptureButton();

private:
    void OnInitDialog();
    void DoDataExchange(const platform::DialogControls &controls);
    void ConnectControls();
    void BuildMenu();
    void AddZoomShortcuts();
    void OnSize(int cx, int cy);
    void UpdateMinimumSize();
    // The height of the rows above and below the client area: menu bar, legend, status bar.
    int ExtraHeight() const;
    // Gives the focus to the first control after this one in the Tab order that can take it.
    void FocusNextEnabledAfter(QWidget *control);
    // Appends the line to the script buffer while the Record box is ticked.
    void Record(const QString &line);
    static bool AddBlockToDisplays(const BlockInfo *info, void *window);

    QIcon icon;
    MyHeap *heap = nullptr;
    HeapStatistics statistics{};
    HeapFigures figures{};
    QStringList scriptBuffer;
    CTraceList *log = nullptr;
    CMemoryMap *memoryMap = nullptr;
    QComboBox *heapSizeBox = nullptr;
    QPushButton *createButton = nullptr;
    QPushButton *freeHeapButton = nullptr;
    QPushButton *coalesceButton = nullptr;
    std::array<QPushButton *, 7> allocateButtons{};
    QWidget *minimumSizeFrame = nullptr;
    CAllocationDisplay *allocationList = nullptr;
    QPushButton *freeButton = nullptr;
    QPushButton *clearLogButton = nullptr;
    QPlainTextEdit *statisticsText = nullptr;
    QPushButton *smallAllocButton = nullptr;
    QCheckBox *recordBox = nullptr;
    QPushButton *sizeButton = nullptr;
    QPushButton *captureButton = nullptr;

    QMenuBar *menuBar = nullptr;
    MapLegend *legend = nullptr;
    HeapStatusBar *statusBar = nullptr;
    QWidget *client = nullptr;
    bool playing = false;
    bool closeRequested = false;
    bool stopRequested = false;
    QElapsedTimer sinceEvents; // since the window last answered during a play
};
