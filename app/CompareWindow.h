// Script > Compare Policies: the script played into four heaps at once, one for each placement
// policy, side by side in a window of its own beside the main window. Back, Step, Play and Stop
// act on all four together (F10 steps, Escape stops); the line played last is named above the
// maps, and once the last line is played a table ranks the four by each figure.
#pragma once

#include "app/CompareDriver.h"
#include "views/MapZoomKeys.h"

#include <QWidget>

#include <array>

class ComparePane;
class QLabel;
class QPushButton;
class QTableWidget;

class CompareWindow : public QWidget {
    Q_OBJECT
public:
    explicit CompareWindow(QWidget *parent = nullptr);
    ~CompareWindow() override;

    // Starts again with four fresh heaps for the script (loaded from a file in `folder`, or
    // none), created with the coalescing mode.
    void Open(const QStringList &script, CoalescingMode mode, const QString &folder = QString());

    CompareDriver &Driver() { return driver_; }
    ComparePane *Pane(int lane) const { return panes_[static_cast<std::size_t>(lane)]; }
    // The four panes, two by two: what --render --compare writes.
    QWidget *Panes() const { return grid_; }
    QPushButton *BackButton() const { return back_; }
    QPushButton *StepButton() const { return step_; }
    QPushButton *PlayButton() const { return play_; }
    QPushButton *StopButton() const { return stop_; }
    QLabel *LineLabel() const { return line_; }
    QTableWidget *Ranking() const { return ranking_; }

    // Brings the panes, the line, the ranking and the buttons up to the driver's state.
    void ShowState();
    // Whether they follow every line played (they do, unless an owner that shows them only now
    // and then turns it off and calls ShowState itself).
    void SetFollowsDriver(bool follows) { followsDriver_ = follows; }

protected:
    // A close ends a play; the window stays to be opened again.
    void closeEvent(QCloseEvent *event) override;

private:
    void ShowLine();
    void ShowRanking();
    void UpdateButtons();
    // Ctrl+=, Ctrl+- and Ctrl+0 zoom the map under the pointer, or all four when it is on none.
    void Zoom(ZoomStep step);

    CompareDriver driver_;
    QPushButton *back_ = nullptr;
    QPushButton *step_ = nullptr;
    QPushButton *play_ = nullptr;
    QPushButton *stop_ = nullptr;
    QLabel *line_ = nullptr;
    QWidget *grid_ = nullptr;
    std::array<ComparePane *, CompareDriver::kLanes> panes_{};
    QLabel *rankingTitle_ = nullptr;
    QTableWidget *ranking_ = nullptr;
    bool followsDriver_ = true;
};
