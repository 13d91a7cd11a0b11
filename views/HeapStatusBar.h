// The status bar under the panes: on the left a message field for what the last operation
// changed, on the right the fragmentation figures of the last walk and the map's zoom level.
#pragma once

#include <QStatusBar>

#include <array>

class QLabel;
class MemoryMapView;
struct HeapFigures;

class HeapStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit HeapStatusBar(QWidget *parent = nullptr);

    // Shows the figures of a walk; ClearFigures empties them (no heap).
    void ShowFigures(const HeapFigures &figures);
    void ClearFigures();
    // Shows a short text in the message field until the next one.
    void ShowChangeText(const QString &text);

    enum Figure { kLargestFree, kFreeBlocks, kFragmentation, kUtilisation, kFigureCount };
    QString FigureText(Figure figure) const;
    QString ChangeText() const;

    // Shows the map's zoom level from now on, as it changes.
    void FollowZoom(const MemoryMapView &map);
    QString ZoomText() const;

private:
    QLabel *change_ = nullptr;
    std::array<QLabel *, kFigureCount> figures_{};
    QLabel *zoom_ = nullptr;
};
