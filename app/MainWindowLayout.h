// The main window's controls: made from one table that gives each its place in layout units
// of the 8-point window font, in Tab order, and fitted to the client area as it changes size.
#pragma once

#include <QRect>
#include <QSize>

#include <array>
#include <vector>

class AllocationList;
class EventLog;
class MemoryMapView;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The object names of the controls, by which tests and tools find them.
namespace controls {
inline constexpr char kHeapSizeBox[] = "heapSizeBox";
inline constexpr char kCreateHeapButton[] = "createHeapButton";
inline constexpr char kFreeHeapButton[] = "freeHeapButton";
inline constexpr char kCoalesceButton[] = "coalesceButton";
inline constexpr char kAlloc1KButton[] = "alloc1KButton";
inline constexpr char kAlloc2KButton[] = "alloc2KButton";
inline constexpr char kAlloc4KButton[] = "alloc4KButton";
inline constexpr char kAlloc8KButton[] = "alloc8KButton";
inline constexpr char kAlloc16KButton[] = "alloc16KButton";
inline constexpr char kAlloc32KButton[] = "alloc32KButton";
inline constexpr char kAlloc64KButton[] = "alloc64KButton";
inline constexpr char kSmallAllocButton[] = "smallAllocButton";
inline constexpr char kFreeBlockButton[] = "freeBlockButton";
inline constexpr char kLogList[] = "eventLog";
inline constexpr char kMemoryMap[] = "memoryMap";
inline constexpr char kAllocationList[] = "allocationList";
inline constexpr char kStatisticsText[] = "statisticsText";
inline constexpr char kMinimumSizeFrame[] = "minimumSizeFrame";
inline constexpr char kClearLogButton[] = "clearLogButton";
inline constexpr char kSizeButton[] = "sizeButton";
inline constexpr char kCaptureButton[] = "captureButton";
inline constexpr char kRecordBox[] = "recordBox";
} // namespace controls

struct MainWindowControls {
    QComboBox *heapSizeBox = nullptr;
    QPushButton *createButton = nullptr;
    QPushButton *freeHeapButton = nullptr;
    QPushButton *coalesceButton = nullptr;
    std::array<QPushButton *, 7> allocateButtons{}; // 1K to 64K
    QPushButton *smallAllocButton = nullptr;
    QPushButton *freeButton = nullptr;
    EventLog *log = nullptr;
    MemoryMapView *memoryMap = nullptr;
    AllocationList *allocationList = nullptr;
    QPlainTextEdit *statisticsText = nullptr;
    QWidget *minimumSizeFrame = nullptr; // hidden; covers the left-hand controls
    QPushButton *clearLogButton = nullptr;
    QPushButton *sizeButton = nullptr;
    QPushButton *captureButton = nullptr;
    QCheckBox *recordBox = nullptr;
};

class MainWindowLayout {
public:
    // Makes every control as a child of `client` at its opening place, sets the client's font
    // and gives the client its opening size.
    MainWindowControls Build(QWidget &client);

    // The allocation list widened to the width its columns need: the log and the map, right of
    // it, the hidden frame and the opening size grow by as much. Returns the added width.
    int WidenListPane(int listWidth);

    // Fits the controls to a new client size. The log and the map share the right-hand side,
    // the log taking the odd pixel, and the allocation list reaches the bottom. Once the client
    // is higher than it opens, the statistics text grows by as much as the log and the
    // controls below it move down by as much; below the opening height they keep their places.
    void Fit(QSize client) const;

    QSize OpeningSize() const { return openingSize; }

private:
    struct Opening {
        QWidget *widget;
        QRect rect;
    };
    MainWindowControls built;
    QSize openingSize;
    QRect statisticsRect;
    std::vector<Opening> belowStatistics; // the allocation list among them
};
