// The main window's menu bar: its commands connected to their slots and enabled from the
// state of the heap, the log, the script buffer and a play.
#include "app/MainWindow.h"

#include "app/CompareWindow.h"
#include "app/MainMenu.h"
#include "app/ScriptReference.h"
#include "app/SessionCaption.h"
#include "events/TraceEvent.h"
#include "log/EventLog.h"
#include "script/ScriptEditor.h"
#include "views/HeapStatusBar.h"
#include "views/MapExport.h"
#include "views/MapLegend.h"
#include "views/MapOverview.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>

void MainWindow::BuildMenu()
{
    menu = std::make_unique<MainMenu>(*menuBar);
    const MainMenu &m = *menu;
    connect(m.saveLog, &QAction::triggered, this, &MainWindow::OnSaveLog);
    connect(m.exportMap, &QAction::triggered, this, [this] {
        if (const std::optional<QString> path = ExportMap(*memoryMap, this, CurrentStepCaption(session), exportCaption)) {
            AddEvent(new TraceComment(-1, MapExportedText(*path)));
            ShowChangeText(MapExportedText(*path));
        }
    });
    connect(m.exit, &QAction::triggered, this, &MainWindow::OnExit);
    connect(m.undo, &QAction::triggered, this, &MainWindow::Undo);
    connect(m.redo, &QAction::triggered, this, &MainWindow::Redo);
    connect(m.showOverview, &QAction::toggled, this, [this](bool shown) { ShowRow(overview, shown); });
    connect(m.showLegend, &QAction::toggled, this, [this](bool shown) { ShowRow(legend, shown); });
    connect(m.showStatusBar, &QAction::toggled, this, [this](bool shown) { ShowRow(statusBar, shown); });
    for (std::size_t i = 0; i < std::size(kPlacementPolicies); ++i)
        connect(m.Policies()[i], &QAction::triggered, this, [this, i] { session.ChoosePolicy(kPlacementPolicies[i]); });
    for (std::size_t i = 0; i < std::size(kCoalescingModes); ++i)
        connect(m.CoalescingModes()[i], &QAction::triggered, this, [this, i] { session.ChooseCoalescing(kCoalescingModes[i]); });
    connect(m.saveScript, &QAction::triggered, this, &MainWindow::OnSaveScript);
    connect(m.loadScript, &QAction::triggered, this, &MainWindow::OnLoadScript);
    connect(m.playScript, &QAction::triggered, this, &MainWindow::OnPlayScript);
    connect(m.stopScript, &QAction::triggered, this, &MainWindow::OnStopScript);
    connect(m.clearScript, &QAction::triggered, this, &MainWindow::OnClearScript);
    connect(m.newScript, &QAction::triggered, this, &MainWindow::OnNewScript);
    connect(m.editScript, &QAction::triggered, this, &MainWindow::OnEditScript);
    connect(m.stepScript, &QAction::triggered, this, &MainWindow::OnStepScript);
    connect(m.about, &QAction::triggered, this, &MainWindow::OnAbout);
    // One Compare window beside the main window, started again with the script each time.
    connect(m.comparePolicies, &QAction::triggered, this, [this] {
        if (session.IsPlaying() || session.ScriptBuffer().isEmpty())
            return;
        auto *compare = findChild<CompareWindow *>(QString(), Qt::FindDirectChildrenOnly);
        if (!compare)
            compare = new CompareWindow(this);
        compare->Open(session.ScriptBuffer(), session.ChosenPlacement().coalescing, session.ScriptFolder());
        compare->show();
        compare->raise();
        compare->activateWindow();
    });
    connect(m.scriptReference, &QAction::triggered, this,
            [this] { OpenScriptReference(this, ScriptReferencePlaces(QCoreApplication::applicationDirPath())); });
    for (QMenu *popup : {m.file, m.edit, m.view, m.heap, m.script, m.help}) {
        connect(popup, &QMenu::aboutToShow, this, &MainWindow::UpdateMenuCommands);
        connect(popup, &QMenu::aboutToHide, this, &MainWindow::UpdateKeyCommands);
    }
}

void MainWindow::UpdateMenuCommands()
{
    const MainMenu &m = *menu;
    // A play runs inside its menu command: nothing else that touches the heap, the log or the
    // script may start until it ends; Stop and Exit end it.
    const bool playing = session.IsPlaying();
    const bool idle = !playing;
    const bool hasScript = !session.ScriptBuffer().isEmpty();
    m.saveLog->setEnabled(idle && log->Count() > 0);
    m.exportMap->setEnabled(idle && session.HasHeap());
    m.exit->setEnabled(true);
    UpdateHistoryItem(*m.undo, true);
    UpdateHistoryItem(*m.redo, false);
    for (QAction *command : {m.saveScript, m.playScript, m.clearScript, m.editScript})
        command->setEnabled(idle && hasScript);
    // The choices are for the next create: while a heap exists they wait, grayed, showing what
    // it will take.
    const Placement &chosen = session.ChosenPlacement();
    for (std::size_t i = 0; i < std::size(kPlacementPolicies); ++i) {
        m.Policies()[i]->setEnabled(idle && !session.HasHeap());
        m.Policies()[i]->setChecked(kPlacementPolicies[i] == chosen.policy);
    }
    for (std::size_t i = 0; i < std::size(kCoalescingModes); ++i) {
        m.CoalescingModes()[i]->setEnabled(idle && !session.HasHeap());
        m.CoalescingModes()[i]->setChecked(kCoalescingModes[i] == chosen.coalescing);
    }
    m.loadScript->setEnabled(idle);
    m.newScript->setEnabled(idle);
    m.stopScript->setEnabled(playing);
    m.stepScript->setEnabled(idle && hasScript);
    m.comparePolicies->setEnabled(idle && hasScript);
    if (idle)
        m.stepScript->setText(StepMenuText());
    m.about->setEnabled(idle);
    UpdateTraceCommands();
}

// Their keys work while the menu is closed, so they follow the state at once.
void MainWindow::UpdateKeyCommands()
{
    UpdateHistoryItem(*menu->undo, true);
    UpdateHistoryItem(*menu->redo, false);
    menu->stepScript->setEnabled(!session.IsPlaying()); // grayed in the open menu when there is nothing to play
}

// A script written from scratch: the editor opens empty, and OK makes what it holds the
// script, as Edit script does with the lines it shows.
void MainWindow::OnNewScript()
{
    if (session.IsPlaying())
        return;
    ScriptEditor editor(this);
    if (editor.exec() != QDialog::Accepted)
        return;
    session.ReplaceScript(editor.lines);
}
