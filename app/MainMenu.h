// The main window's menu bar: every command is an action of its own, with its text, its
// mnemonic and its keys. The window connects each to its slot and enables it from its state.
#pragma once

#include "heap/Placement.h"

#include <QString>

#include <array>

class QAction;
class QMenu;
class QMenuBar;

class MainMenu {
public:
    // Fills the bar with the File, Edit, View, Heap, Script and Help menus.
    explicit MainMenu(QMenuBar &bar);

    // The Step, Undo and Redo items' texts when they name no line or step.
    static QString StepText();
    static QString UndoText();
    static QString RedoText();

    // File > Open Trace... and the timeline's exports, Script > Play fast and View > Timeline.
    QAction *openTrace = nullptr;
    QAction *exportTimeline = nullptr; // the chart as PNG or SVG
    QAction *exportFigures = nullptr;  // the figures of every step as CSV
    QAction *playFast = nullptr;
    QAction *showTimeline = nullptr;   // ticked while the timeline is shown

    QMenu *file = nullptr;
    QAction *saveLog = nullptr;
    QAction *exportMap = nullptr;
    QAction *exit = nullptr;

    QMenu *edit = nullptr;
    QAction *undo = nullptr; // Ctrl+Z
    QAction *redo = nullptr; // Ctrl+Shift+Z

    QMenu *view = nullptr;
    QAction *showOverview = nullptr;  // ticked while the overview strip of the whole heap is shown
    QAction *showLegend = nullptr;    // ticked while the map's legend is shown
    QAction *showStatusBar = nullptr; // ticked while the status bar is shown

    // The placement policy and the coalescing mode of the next heap created, each a group of
    // radio items.
    QMenu *heap = nullptr;
    QAction *firstFit = nullptr;
    QAction *nextFit = nullptr;
    QAction *bestFit = nullptr;
    QAction *worstFit = nullptr;
    QAction *manualCoalescing = nullptr;
    QAction *deferredCoalescing = nullptr;
    QAction *immediateCoalescing = nullptr;
    // The same items in the order of kPlacementPolicies and kCoalescingModes.
    std::array<QAction *, std::size(kPlacementPolicies)> Policies() const { return {firstFit, nextFit, bestFit, worstFit}; }
    std::array<QAction *, std::size(kCoalescingModes)> CoalescingModes() const
    {
        return {manualCoalescing, deferredCoalescing, immediateCoalescing};
    }

    QMenu *script = nullptr;
    QAction *saveScript = nullptr;
    QAction *loadScript = nullptr;
    QAction *playScript = nullptr;
    QAction *stopScript = nullptr;
    QAction *clearScript = nullptr;
    QAction *newScript = nullptr;
    QAction *editScript = nullptr;
    QAction *stepScript = nullptr; // F10
    QAction *comparePolicies = nullptr; // the script in four heaps, one for each policy

    QMenu *help = nullptr;
    QAction *about = nullptr;
    QAction *scriptReference = nullptr; // opens the installed script language reference

private:
    void AddTraceCommands();
};
