#include "views/HeapStatusBar.h"

#include "resources/Text.h"
#include "resources/InspectionTexts.h"
#include "heap/HeapFigures.h"
#include "heap/Placement.h"
#include "views/MemoryMapView.h"

#include <QLabel>
#include <QPainter>

namespace {

using namespace resources::inspection;

QString Percent(double value) { return QString::number(value, 'f', 1); }

QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }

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
    constexpr std::array<std::u16string_view, kFigureCount> tips{kFigureLargestFreeTip, kFigureFreeBlocksTip,
                                                                 kFigureFragmentationTip, kFigureUtilisationTip};
    for (int f = 0; f < kFigureCount; ++f) {
        figures_[f] = new QLabel(this);
        figures_[f]->setToolTip(platform::ToQString(tips[f]));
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
        placement_->setToolTip(platform::ToQString(kPlacementStatusTip));
        // Beside the figures, left of the zoom.
        insertPermanentWidget(1 + kFigureCount, placement_);
    }
    placement_->setText(chosen ? platform::ToQString(kPlacementStatus)
                                     .arg(Latin1(PlacementPolicyMenuName(placement.policy)), Latin1(CoalescingModeMenuName(placement.coalescing)))
                               : QString());
    placement_->setVisible(chosen);
}

void HeapStatusBar::ShowFigures(const HeapFigures &figures)
{
    figures_[kLargestFree]->setText(platform::ToQString(kFigureLargestFree).arg(figures.largestFree));
    figures_[kFreeBlocks]->setText(platform::ToQString(kFigureFreeBlocks).arg(figures.freeBlocks));
    figures_[kFragmentation]->setText(platform::ToQString(kFigureFragmentation).arg(Percent(figures.ExternalFragmentationPercent())));
    figures_[kUtilisation]->setText(platform::ToQString(kFigureUtilisation).arg(Percent(figures.UtilisationPercent())));
    for (QLabel *figure : figures_)
        figure->setVisible(true);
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
        zoom_->setToolTip(platform::ToQString(kZoomLevelTip));
        addPermanentWidget(zoom_);
    }
    const auto show = [this](int zoom) { zoom_->setText(platform::ToQString(kZoomLevel).arg(zoom)); };
    show(map.Zoom());
    connect(&map, &MemoryMapView::zoomChanged, zoom_, show);
}

QString HeapStatusBar::ZoomText() const { return zoom_ ? zoom_->text() : QString(); }
