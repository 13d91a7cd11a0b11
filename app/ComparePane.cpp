/*
 * Shows one lane of a comparison: its policy and zoom level above a memory map, its figures and
 * errors below. SetLane ties the map to the lane's session and forgets the blocks shown before;
 * ShowLane then fills in the lane's present state. Of the session's signals the pane follows only
 * the selection, so ShowLane has to be called again after each change of the heap or the counts.
 * The lane is held by pointer and not owned.
 */
#include "app/ComparePane.h"

#include "app/CompareDriver.h"
#include "resources/Text.h"
#include "views/MemoryMapView.h"
#include "views/PlacementTexts.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

using resources::LoadText;
using resources::StringId;

// Each figure's text and tooltip: the status bar's, and the count of failed requests.
struct FigureTexts {
    StringId text;
    StringId tip;
};
// In the order of kCompareFigures, because ShowLane takes the text and the value of a figure by
// the same index.
constexpr FigureTexts kFigureTexts[] = {
    {StringId::FigureLargestFree, StringId::FigureLargestFreeTip},
    {StringId::FigureFreeBlocks, StringId::FigureFreeBlocksTip},
    {StringId::FigureFragmentation, StringId::FigureFragmentationTip},
    {StringId::FigureUtilisation, StringId::FigureUtilisationTip},
    {StringId::CompareFailedRequests, StringId::CompareRankFailed},
};
// This catches a figure missing on one side, but not two in a different order.
static_assert(std::size(kFigureTexts) == std::size(kCompareFigures));

} // namespace

ComparePane::ComparePane(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    auto *rows = new QVBoxLayout(this);
    auto *heading = new QHBoxLayout;
    title_ = new QLabel(this);
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    zoom_ = new QLabel(this);
    zoom_->setToolTip(LoadText(StringId::ZoomLevelTip));
    heading->addWidget(title_, 1);
    heading->addWidget(zoom_);
    rows->addLayout(heading);

    map_ = new MemoryMapView(this);
    map_->setMinimumSize(160, 80);
    map_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The filter, eventFilter below, sees the map's mouse events before the map does.
    map_->installEventFilter(this);
    rows->addWidget(map_, 1);
    const auto showZoom = [this](int zoom) { zoom_->setText(LoadText(StringId::ZoomLevel).arg(zoom)); };
    connect(map_, &MemoryMapView::zoomChanged, this, showZoom);
    // The signal tells only of later changes, so the first zoom level is put in by hand.
    showZoom(map_->Zoom());

    auto *grid = new QGridLayout;
    for (std::size_t f = 0; f < figures_.size(); ++f) {
        figures_[f] = new QLabel(this);
        figures_[f]->setToolTip(LoadText(kFigureTexts[f].tip));
        // Two figures to a row: figure 3 goes to row 1, column 1, and figure 4 to row 2, column 0,
        // which leaves row 2, column 1 for the line errors.
        grid->addWidget(figures_[f], static_cast<int>(f / 2), static_cast<int>(f % 2));
    }
    lineErrors_ = new QLabel(this);
    lineErrors_->setToolTip(LoadText(StringId::CompareLineErrorsTip));
    grid->addWidget(lineErrors_, 2, 1);
    rows->addLayout(grid);
    lastError_ = new QLabel(this);
    // With its width hint ignored, a long error text can't widen the pane; ShowLastError cuts it
    // to the width the label gets.
    lastError_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rows->addWidget(lastError_);
}

// The map is a child widget, destroyed only after host_ is gone, so it must let go of the host
// first.
ComparePane::~ComparePane() { map_->SetHost(nullptr); }

void ComparePane::SetLane(CompareLane &lane)
{
    lane_ = &lane;
    HeapSession &session = lane.Session();
    host_ = std::make_unique<SessionMapHost>(session, [] {});
    map_->SetHost(host_.get());
    // Forgetting the blocks makes the next ShowLane hand the new session's blocks to the map.
    shown_.reset();
    map_->ResetBlocks();
    // A new selection changes no figure, so a repaint of the map is enough. Qt drops the
    // connection when the session is destroyed.
    connect(&session, &HeapSession::selectionChanged, map_, qOverload<>(&QWidget::update));
}

// Does nothing before SetLane. `scaleBytes` is the heap size that the map's full scale stands for,
// which the caller passes alike to panes that are to be compared. The policy's name comes from a
// menu text, so its mnemonic's ampersand is removed.
void ComparePane::ShowLane(std::uint32_t scaleBytes)
{
    if (!lane_)
        return;
    const HeapSession &session = lane_->Session();
    const PolicyStanding standing{session.Figures(), lane_->LaneCounts().failedRequests};
    // Before a heap exists the policy's name alone; with one, its coalescing mode too, as the
    // status bar names them.
    title_->setText(session.HasHeap() ? PlacementStatusText(session.HeapPlacement())
                                      : PolicyMenuText(lane_->Policy()).remove(QLatin1Char('&')));
    if (!session.HasHeap()) {
        shown_.reset();
        map_->ResetBlocks();
        map_->base = nullptr;
        map_->scaleBytes = 0;
    } else {
        map_->base = session.Heap();
        map_->scaleBytes = scaleBytes;
        // The map gets blocks only when they differ from those shown, so a step that leaves this
        // heap alone doesn't set them again.
        if (session.Blocks() != shown_) {
            shown_ = session.Blocks();
            map_->SetBlocks(*shown_);
        }
    }
    // Without a heap only the failed requests, which a heap that is gone leaves counted, mean
    // anything.
    for (std::size_t f = 0; f < figures_.size(); ++f) {
        // Without a heap the first label says so and the others go blank, except for the failed
        // requests.
        if (session.HasHeap() || kCompareFigures[f] == CompareFigure::failedRequests)
            figures_[f]->setText(LoadText(kFigureTexts[f].text).arg(FigureValueText(standing, kCompareFigures[f])));
        else
            figures_[f]->setText(f == 0 ? LoadText(StringId::CompareNoHeap) : QString());
    }
    // An empty list clears the marks left from a heap that is gone.
    map_->SetChangeMarks(session.HasHeap() ? session.ChangedBlockIndices() : std::vector<std::size_t>{});
    const CompareLane::Counts counts = lane_->LaneCounts();
    lineErrors_->setText(LoadText(StringId::CompareLineErrors).arg(counts.lineErrors));
    lastErrorText_ = counts.lastError;
    ShowLastError();
    map_->update();
}

// Cuts the label's text from the full one kept in lastErrorText_, so a pane made wider shows more
// of it again; the tooltip has it whole.
void ComparePane::ShowLastError()
{
    lastError_->setText(lastError_->fontMetrics().elidedText(lastErrorText_, Qt::ElideRight, lastError_->contentsRect().width()));
    lastError_->setToolTip(lastErrorText_);
}

void ComparePane::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // The layout has given the label its new width by now.
    ShowLastError();
}

bool ComparePane::eventFilter(QObject *watched, QEvent *event)
{
    // Right-button presses on the map stop here and never reach it. Qt sends the second press of a
    // double click as an event type of its own, so both types are tested before the cast to a
    // mouse event.
    if (watched == map_ && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
        return true;
    return QFrame::eventFilter(watched, event);
}
