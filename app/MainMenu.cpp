#include "app/MainMenu.h"

#include "resources/Text.h"
#include "resources/InspectionTexts.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

QAction *AddCheckable(QMenu &menu, const QString &text)
{
    QAction *action = menu.addAction(text);
    action->setCheckable(true);
    action->setChecked(true);
    return action;
}

QAction *AddRadio(QMenu &menu, QActionGroup &group)
{
    QAction *action = menu.addAction(QString());
    action->setCheckable(true);
    group.addAction(action);
    return action;
}

// A choice named as the heap names it, its first letter the mnemonic.
QString MenuText(std::string_view name)
{
    return QLatin1Char('&') + QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

MainMenu::MainMenu(QMenuBar &bar)
{
    file = bar.addMenu(tr("&File"));
    saveLog = file->addAction(tr("Save Log"));
    exportMap = file->addAction(platform::ToQString(resources::inspection::kExportMenuItem));
    exit = file->addAction(tr("E&xit"));

    edit = bar.addMenu(tr("&Edit"));
    undo = edit->addAction(UndoText());
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo = edit->addAction(RedoText());
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));

    view = bar.addMenu(tr("&View"));
    showOverview = AddCheckable(*view, tr("&Overview"));
    showLegend = AddCheckable(*view, tr("&Legend"));
    showStatusBar = AddCheckable(*view, tr("&Status Bar"));

    heap = bar.addMenu(tr("Hea&p"));
    auto *policyGroup = new QActionGroup(heap);
    for (QAction **item : {&firstFit, &nextFit, &bestFit, &worstFit})
        *item = AddRadio(*heap, *policyGroup);
    heap->addSeparator();
    auto *modeGroup = new QActionGroup(heap);
    for (QAction **item : {&manualCoalescing, &deferredCoalescing, &immediateCoalescing})
        *item = AddRadio(*heap, *modeGroup);
    for (std::size_t i = 0; i < std::size(kPlacementPolicies); ++i)
        Policies()[i]->setText(MenuText(PlacementPolicyMenuName(kPlacementPolicies[i])));
    for (std::size_t i = 0; i < std::size(kCoalescingModes); ++i)
        CoalescingModes()[i]->setText(MenuText(CoalescingModeMenuName(kCoalescingModes[i])));

    script = bar.addMenu(tr("&Script"));
    saveScript = script->addAction(tr("&Save script"));
    loadScript = script->addAction(tr("&Load script"));
    playScript = script->addAction(tr("&Play script"));
    stopScript = script->addAction(tr("S&top script"));
    clearScript = script->addAction(tr("&Clear script"));
    newScript = script->addAction(tr("Ne&w script..."));
    editScript = script->addAction(tr("&Edit script..."));
    stepScript = script->addAction(StepText());
    stepScript->setShortcut(QKeySequence(Qt::Key_F10));

    help = bar.addMenu(tr("&Help"));
    about = help->addAction(tr("&About..."));
}

QString MainMenu::StepText() { return tr("Step &next line"); }

QString MainMenu::UndoText() { return tr("&Undo"); }

QString MainMenu::RedoText() { return tr("&Redo"); }
