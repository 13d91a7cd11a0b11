/*
 * Fills a menu bar with its menus and actions and keeps a pointer to each, so that other code can
 * connect and enable them. Nothing is connected here. The constructor builds the menus from left
 * to right, then AddTraceCommands places further actions relative to ones that already exist.
 * Every action has a menu as its Qt parent, so the members are non-owning pointers that are valid
 * only as long as the menus.
 */
#include "app/MainMenu.h"

#include "resources/Text.h"
#include "views/PlacementTexts.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

using resources::LoadText;
using resources::StringId;

// The item starts ticked; a caller whose view starts hidden has to untick it, as AddTraceCommands
// does for the timeline.
QAction *AddCheckable(QMenu &menu, const QString &text)
{
    QAction *action = menu.addAction(text);
    action->setCheckable(true);
    action->setChecked(true);
    return action;
}

// A QActionGroup is exclusive by default, so ticking one item unticks the others of its group. No
// item is ticked here; the initial choice is left to the caller.
QAction *AddRadio(QMenu &menu, QActionGroup &group, const QString &text)
{
    QAction *action = menu.addAction(text);
    action->setCheckable(true);
    group.addAction(action);
    return action;
}

} // namespace

MainMenu::MainMenu(QMenuBar &bar)
{
    file = bar.addMenu(LoadText(StringId::FileMenu));
    saveLog = file->addAction(LoadText(StringId::SaveLogItem));
    exportMap = file->addAction(LoadText(StringId::ExportMenuItem));
    exit = file->addAction(LoadText(StringId::ExitItem));

    edit = bar.addMenu(LoadText(StringId::EditMenu));
    undo = edit->addAction(UndoText());
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo = edit->addAction(RedoText());
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));

    view = bar.addMenu(LoadText(StringId::ViewMenu));
    showOverview = AddCheckable(*view, LoadText(StringId::OverviewItem));
    showLegend = AddCheckable(*view, LoadText(StringId::LegendItem));
    showStatusBar = AddCheckable(*view, LoadText(StringId::StatusBarItem));

    heap = bar.addMenu(LoadText(StringId::HeapMenu));
    auto *policyGroup = new QActionGroup(heap);
    const PlacementPolicy *policy = kPlacementPolicies;
    // Items and policies are paired by position: firstFit gets the text of kPlacementPolicies[0],
    // worstFit that of [3]. A change to the order or length of that array needs the same change
    // here and in Policies().
    for (QAction **item : {&firstFit, &nextFit, &bestFit, &worstFit})
        *item = AddRadio(*heap, *policyGroup, PolicyMenuText(*policy++));
    heap->addSeparator();
    // A second group keeps the mode independent of the policy, though both sit in one menu. The
    // pairing by position works as above, with kCoalescingModes and CoalescingModes().
    auto *modeGroup = new QActionGroup(heap);
    const CoalescingMode *mode = kCoalescingModes;
    for (QAction **item : {&manualCoalescing, &deferredCoalescing, &immediateCoalescing})
        *item = AddRadio(*heap, *modeGroup, CoalescingMenuText(*mode++));

    script = bar.addMenu(LoadText(StringId::ScriptMenu));
    saveScript = script->addAction(LoadText(StringId::SaveScriptItem));
    loadScript = script->addAction(LoadText(StringId::LoadScriptItem));
    playScript = script->addAction(LoadText(StringId::PlayScriptItem));
    stopScript = script->addAction(LoadText(StringId::StopScriptItem));
    clearScript = script->addAction(LoadText(StringId::ClearScriptItem));
    newScript = script->addAction(LoadText(StringId::NewScriptItem));
    editScript = script->addAction(LoadText(StringId::EditScriptItem));
    stepScript = script->addAction(StepText());
    stepScript->setShortcut(QKeySequence(Qt::Key_F10));

    help = bar.addMenu(LoadText(StringId::HelpMenu));
    about = help->addAction(LoadText(StringId::AboutItem));
    // After About, so that About keeps its place and key.
    scriptReference = help->addAction(LoadText(StringId::ScriptReferenceItem));
    // Must run after the menus are built: it uses file, view and script, and inserts before exit
    // and stopScript.
    AddTraceCommands();
}

void MainMenu::AddTraceCommands()
{
    // After the commands that were there before, so that their places and keys stay.
    openTrace = new QAction(LoadText(StringId::OpenTraceItem), file);
    exportTimeline = new QAction(LoadText(StringId::ExportTimelineItem), file);
    exportFigures = new QAction(LoadText(StringId::ExportFiguresItem), file);
    // insertActions does not take ownership, hence the file parent given to each action above. The
    // three land in this order directly before Exit, which stays last.
    file->insertActions(exit, {openTrace, exportTimeline, exportFigures});
    playFast = new QAction(LoadText(StringId::PlayFastItem), script);
    // Puts the fast play between Play and Stop.
    script->insertAction(stopScript, playFast);
    showTimeline = AddCheckable(*view, LoadText(StringId::TimelineItem));
    showTimeline->setChecked(false);
    comparePolicies = script->addAction(LoadText(StringId::ComparePoliciesItem));
}

QString MainMenu::StepText() { return LoadText(StringId::StepScriptItem); }

QString MainMenu::UndoText() { return LoadText(StringId::UndoItem); }

QString MainMenu::RedoText() { return LoadText(StringId::RedoItem); }
