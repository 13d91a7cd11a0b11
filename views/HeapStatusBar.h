// The status bar under the panes: on the left a message field for what the last operation
// changed, on the right the fragmentation figures of the last walk, the heap's placement policy
// and coalescing mode when they were chosen, and the map's zoom level.
#pragma once

#include <QStatusBar>

#include <array>

class QLabel;
class MemoryMapView;
struct HeapFigures;
struct Placement;

class HeapStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit HeapStatusBar(QWidget *parent = nullptr);

    // Shows the figures of a walk, and how the heap places its blocks when that is not first fit
    // with manual coalescing; ClearFigures empties both (no heap).
    void ShowFigures(const HeapFigures &figures);
    void ShowPlacement(const Placement &placement);
    void ClearFigures();
    // Shows a short text in the message field until the next one.
    void ShowChangeText(const QString &text);

    enum Figure { kLargestFree, kFreeBlocks, kFragmentation, kUtilisation, kFigureCount };
    QString FigureText(Figure figure) const;
    QString ChangeText() const;
    // The heap's policy and coalescing mode ("Best Fit, Deferred"); empty without a heap and for
    // first fit with manual coalescing.
    QString PlacementText() const;

    // Shows the map's zoom level from now on, as it changes.
    void FollowZoom(const MemoryMapView &map);
    QString ZoomText() const;

private:
    QLabel *change_ = nullptr;
    std::array<QLabel *, kFigureCount> figures_{};
    QLabel *placement_ = nullptr;
    QLabel *zoom_ = nullptr;
};

// One figure of a walk as the status bar shows it ("Free blocks: 3").
QString HeapFigureText(HeapStatusBar::Figure figure, const HeapFigures &figures);
