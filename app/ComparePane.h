// One heap of the Compare window: its policy's name, its memory map at the scale all four
// share, its figures and what went wrong in it.
#pragma once

#include "app/CompareRanking.h"
#include "app/SessionMapHost.h"
#include "heap/BlockList.h"

#include <QFrame>

#include <array>
#include <cstdint>
#include <memory>

class CompareLane;
class QLabel;
class MemoryMapView;

class ComparePane : public QFrame {
    Q_OBJECT
public:
    explicit ComparePane(QWidget *parent = nullptr);
    ~ComparePane() override;

    // The heap the pane shows from now on; the map forgets what it showed of another.
    void SetLane(CompareLane &lane);
    // Shows the lane as it stands now, its map laid out for a heap of `scaleBytes`.
    void ShowLane(std::uint32_t scaleBytes);

    MemoryMapView *Map() const { return map_; }
    QLabel *Title() const { return title_; }
    QLabel *FigureLabel(CompareFigure figure) const { return figures_[static_cast<std::size_t>(figure)]; }
    QLabel *LineErrors() const { return lineErrors_; }
    QLabel *LastError() const { return lastError_; }

protected:
    // The heaps follow the script alone: the map offers no popup to free a block with.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The last error's message, cut with an ellipsis where the pane is too narrow for it.
    void ShowLastError();

    CompareLane *lane_ = nullptr;
    std::unique_ptr<SessionMapHost> host_;
    BlockList shown_; // the blocks the map holds
    QLabel *title_ = nullptr;
    QLabel *zoom_ = nullptr;
    MemoryMapView *map_ = nullptr;
    std::array<QLabel *, std::size(kCompareFigures)> figures_{};
    QLabel *lineErrors_ = nullptr;
    QLabel *lastError_ = nullptr;
    QString lastErrorText_;
};
