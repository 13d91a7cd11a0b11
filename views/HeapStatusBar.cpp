#include "views/HeapStatusBar.h"

#include "platform/Text.h"
#include "resources/InspectionTexts.h"
#include "views/HeapFigures.h"

#include <QLabel>

namespace {

using namespace resources::inspection;

QString Percent(double value) { return QString::number(value, 'f', 1); }

} // namespace

HeapStatusBar::HeapStatusBar(QWidget *parent) : QStatusBar(parent)
{
    setSizeGripEnabled(false);
    change_ = new QLabel(this);
    addWidget(change_, 1);
    for (QLabel *&figure : figures_) {
        figure = new QLabel(this);
        addPermanentWidget(figure);
    }
    ClearFigures();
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
    for (QLabel *figure : figures_) {
        figure->clear();
        figure->setVisible(false);
    }
}

void HeapStatusBar::ShowChangeText(const QString &text) { change_->setText(text); }

QString HeapStatusBar::FigureText(Figure figure) const { return figures_[figure]->isHidden() ? QString() : figures_[figure]->text(); }

QString HeapStatusBar::ChangeText() const { return change_->text(); }
