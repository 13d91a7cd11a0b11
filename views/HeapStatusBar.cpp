#include "views/HeapStatusBar.h"

#include "resources/Text.h"
#include "heap/HeapFigures.h"
#include "heap/Placement.h"
#include "views/PlacementTexts.h"
#include "views/MemoryMapView.h"

#include <QLabel>
#include <QPainter>

namespace {

using resources::LoadText;
using resources::StringId;

QString Percent(double value) { return QString::number(value, 'f', 1); }

// The change text takes the room the figures leave, however long it is: cut with an ellipsis
// where it does not fit, whole in its tooltip. A plain label would ask for its whole width and
// push the figures out of the window.
class ElidingLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override { return QSize(0, QLabel::minimumSizeHint().height()); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
    }
};

} // namespace

HeapStatusBar::HeapStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    change_ = new ElidingLabel(this);
    change_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(change_, 1);
    constexpr std::array<StringId, kFigureCount> tips{StringId::FigureLargestFreeTip, StringId::FigureFreeBlocksTip,
                                                      StringId::FigureFragmentationTip, StringId::FigureUtilisationTip};
    for (int f = 0; f < kFigureCount; ++f) {
        figures_[f] = new QLabel(this);
        figures_[f]->setToolTip(LoadText(tips[f]));
        addPermanentWidget(figures_[f]);
    }
    ClearFigures();
}

// A heap that places its blocks as every heap did before there was a choice (first fit, manual
// coalescing) leaves the bar as it always was, with all its room for the change text; the
// label is made for the first heap that places them otherwise.
void HeapStatusBar::ShowPlacement(const Placement &placement)
{
    const bool chosen = placement.policy != PlacementPolicy::first || placement.coalescing != CoalescingMode::manual;
    if (!placement_ && !chosen)
        return;
    if (!placement_) {
        placement_ = new QLabel(this);
        placement_->setToolTip(LoadText(StringId::PlacementStatusTip));
        // Beside the figures, left of the zoom.
        insertPermanentWidget(1 + kFigureCount, placement_);
    }
    placement_->setText(chosen ? PlacementStatusText(placement) : QString());
    placement_->setVisible(chosen);
}

void HeapStatusBar::ShowFigures(const HeapFigures &figures)
{
    for (int f = 0; f < kFigureCount; ++f)
        figures_[f]->setText(HeapFigureText(static_cast<Figure>(f), figures));
    for (QLabel *figure : figures_)
        figure->setVisible(true);
}

QString HeapFigureText(HeapStatusBar::Figure figure, const HeapFigures &figures)
{
    switch (figure) {
    case HeapStatusBar::kLargestFree:
        return LoadText(StringId::FigureLargestFree).arg(figures.largestFree);
    case HeapStatusBar::kFreeBlocks:
        return LoadText(StringId::FigureFreeBlocks).arg(figures.freeBlocks);
    case HeapStatusBar::kFragmentation:
        return LoadText(StringId::FigureFragmentation).arg(Percent(figures.ExternalFragmentationPercent()));
    case HeapStatusBar::kUtilisation:
        return LoadText(StringId::FigureUtilisation).arg(Percent(figures.UtilisationPercent()));
    case HeapStatusBar::kFigureCount:
        break;
    }
    return {};
}

void HeapStatusBar::ClearFigures()
{
    for (QLabel *label : {figures_[kLargestFree], figures_[kFreeBlocks], figures_[kFragmentation], figures_[kUtilisation], placement_}) {
        if (label) {
            label->clear();
            label->setVisible(false);
        }
    }
}

void HeapStatusBar::ShowChangeText(const QString &text)
{
    change_->setText(text);
    change_->setToolTip(text);
}

QString HeapStatusBar::FigureText(Figure figure) const { return figures_[figure]->isHidden() ? QString() : figures_[figure]->text(); }

QString HeapStatusBar::ChangeText() const { return change_->text(); }

QString HeapStatusBar::PlacementText() const { return placement_ && !placement_->isHidden() ? placement_->text() : QString(); }

void HeapStatusBar::FollowZoom(const MemoryMapView &map)
{
    if (!zoom_) {
        zoom_ = new QLabel(this);
        zoom_->setToolTip(LoadText(StringId::ZoomLevelTip));
        addPermanentWidget(zoom_);
    }
    const auto show = [this](int zoom) { zoom_->setText(LoadText(StringId::ZoomLevel).arg(zoom)); };
    show(map.Zoom());
    connect(&map, &MemoryMapView::zoomChanged, zoom_, show);
}

QString HeapStatusBar::ZoomText() const { return zoom_ ? zoom_->text() : QString(); }
