#include "app/MainMenu.h"

#include "resources/Text.h"
#include "resources/InspectionTexts.h"

#include <QAction>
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
    AddTraceCommands();
}

void MainMenu::AddTraceCommands()
{
    using resources::StringId;
    // After the commands that were there before, so that their places and keys stay.
    openTrace = new QAction(platform::LoadText(StringId::OpenTraceMenuItem), file);
    exportTimeline = new QAction(platform::LoadText(StringId::ExportTimelineMenuItem), file);
    exportFigures = new QAction(platform::LoadText(StringId::ExportFiguresMenuItem), file);
    file->insertActions(exit, {openTrace, exportTimeline, exportFigures});
    playFast = new QAction(platform::LoadText(StringId::PlayFastMenuItem), script);
    script->insertAction(stopScript, playFast);
    showTimeline = AddCheckable(*view, platform::LoadText(StringId::TimelineMenuItem));
    showTimeline->setChecked(false);
}

QString MainMenu::StepText() { return tr("Step &next line"); }

QString MainMenu::UndoText() { return tr("&Undo"); }

QString MainMenu::RedoText() { return tr("&Redo"); }
