// The main window's traces, fast plays and timeline: File > Open Trace..., Script > Play fast,
// View > Timeline and the timeline's exports, and how the timeline follows the history.
#include "app/MainWindow.h"

#include "app/MainMenu.h"
#include "app/TraceFiles.h"
#include "app/TraceOpenDialog.h"
#include "widgets/FileDialog.h"
#include "resources/Text.h"
#include "views/HeapStatusBar.h"
#include "views/TimelineExport.h"
#include "views/TimelineView.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QVBoxLayout>

#include <memory>
#include <string>

using resources::StringId;

// `statusBar` must already be in `rows`: indexOf() gives -1 for a widget the layout does not hold,
// and insertWidget() would then append the timeline at the end.
void MainWindow::BuildTimelineRow(QVBoxLayout &rows)
{
    timeline = new TimelineView(this);
    timeline->setObjectName(QStringLiteral("timeline"));
    timeline->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    timeline->hide();
    // Under the map's own rows, above the status bar.
    rows.insertWidget(rows.indexOf(statusBar), timeline);
    playProgress = new QProgressBar(statusBar);
    playProgress->setMaximumWidth(160);
    playProgress->hide();
    statusBar->addPermanentWidget(playProgress);
    ConnectTraceCommands();
}

void MainWindow::ConnectTraceCommands()
{
    const MainMenu &m = *menu;
    connect(m.openTrace, &QAction::triggered, this, &MainWindow::OnOpenTrace);
    connect(m.playFast, &QAction::triggered, this, &MainWindow::OnPlayFast);
    connect(m.showTimeline, &QAction::toggled, this, [this](bool shown) { ShowRow(timeline, shown); });
    connect(m.exportTimeline, &QAction::triggered, this, [this] { ExportTimeline(*timeline, this); });
    connect(m.exportFigures, &QAction::triggered, this, [this] {
        // Each row's command lives until the next row is asked for, as the writer takes them.
        auto command = std::make_shared<std::string>();
        ExportTimelineFigures(*timeline, [this, command](std::int64_t step) {
            const auto index = static_cast<std::size_t>(step);
            const StepMeasure measure = session.MeasureAt(index);
            *command = session.StepCommandAt(index).toStdString();
            FiguresRow row;
            row.step = step;
            row.command = *command;
            row.heap = {measure.blocks, measure.figures};
            row.failedRequests = measure.failedRequests;
            return row;
        }, this);
    });
    connect(timeline, &TimelineView::stepChosen, this, &MainWindow::OnStepChosen);
    connect(&session, &HeapSession::changed, this, &MainWindow::FollowTimeline);
    ScriptPlayer &player = session.Player();
    connect(&player, &ScriptPlayer::progressed, this, &MainWindow::ShowFastProgress);
    connect(&player, &ScriptPlayer::finished, this, &MainWindow::EndFastPlay);
}

// The export actions depend on the timeline's own step count, so the timeline has to be synced
// with the history before this runs.
void MainWindow::UpdateTraceCommands()
{
    const MainMenu &m = *menu;
    const bool idle = !session.IsPlaying();
    m.openTrace->setEnabled(idle);
    m.playFast->setEnabled(idle && !session.ScriptBuffer().isEmpty());
    m.exportTimeline->setEnabled(idle && timeline->StepCount() > 0);
    m.exportFigures->setEnabled(idle && timeline->StepCount() > 0);
}

// Nothing reaches the session until both dialogs are accepted; cancelling either one leaves the
// script as it was.
void MainWindow::OnOpenTrace()
{
    if (session.IsPlaying())
        return;
    const std::optional<QString> path = ChooseFile(
        this, {false, resources::LoadText(StringId::OpenTraceTitle), resources::LoadText(StringId::TraceFileFilter), QStringLiteral("rep")});
    if (!path)
        return;
    TraceOpenDialog dialog(*path, this);
    if (dialog.exec() == QDialog::Accepted)
        OpenTrace(*path, dialog.HeapSize());
}

// False covers both a refused trace and a session that is playing, since each comes back without a
// reason. The controls are updated in either case.
bool MainWindow::OpenTrace(const QString &path, std::optional<std::uint32_t> heapSize, trace::Trace *opened)
{
    const std::optional<QString> reason = OpenTraceFile(session, this, path, heapSize, opened);
    if (reason)
        ShowChangeText(*reason);
    UpdateControls();
    return reason.has_value();
}

// The name alone decides: a file not ending in .rep is opened as a script, for which `heapSize` is
// ignored and `opened` is left as it was.
bool MainWindow::OpenFile(const QString &path, std::optional<std::uint32_t> heapSize, trace::Trace *opened)
{
    return IsTraceFileName(path) ? OpenTrace(path, heapSize, opened) : OpenScriptFile(path);
}

void MainWindow::OnPlayFast()
{
    if (session.IsPlaying() || session.ScriptBuffer().isEmpty())
        return;
    // The views catch up once a slice of lines has run, not after every line.
    SetFollowsSession(false);
    fastPlayFrom = session.Player().NextLine();
    fastPlayClock.start();
    playProgress->setRange(0, static_cast<int>(std::min<qsizetype>(session.ScriptBuffer().size(), INT_MAX)));
    playProgress->setValue(static_cast<int>(fastPlayFrom));
    // Shown before PlayFast() because EndFastPlay() takes a hidden bar to mean that no fast play
    // is under way.
    playProgress->show();
    session.Player().PlayFast();
}

void MainWindow::ShowFastProgress(qsizetype next, qsizetype total)
{
    ShowSession();
    SyncTimeline();
    // The time left at the pace of the lines played so far.
    const qsizetype done = std::max<qsizetype>(next - fastPlayFrom, 1);
    // With a start at 100, `next` 300, `total` 700 and 4 s elapsed, 200 lines are done and 400
    // remain, so 4 * 400 / 200 = 8 s. The floor of 1 on `done` avoids a division by zero when no
    // line has been played yet.
    const double secondsLeft = static_cast<double>(fastPlayClock.elapsed()) / 1000.0 * static_cast<double>(total - next) / static_cast<double>(done);
    playProgress->setValue(static_cast<int>(std::min<qsizetype>(next, playProgress->maximum())));
    ShowChangeText(resources::LoadText(StringId::PlayFastProgress).arg(next).arg(total).arg(static_cast<int>(secondsLeft + 0.5)));
}

void MainWindow::EndFastPlay()
{
    // With the bar hidden there is no fast play to end, so no following was suspended and nothing
    // has to be restored.
    if (playProgress->isHidden())
        return;
    playProgress->hide();
    SetFollowsSession(true);
    ShowSession();
    SyncTimeline();
}

void MainWindow::FollowTimeline()
{
    // A fast play draws the timeline again once a slice of lines has run, not after every line.
    if (followsSession)
        SyncTimeline();
}

// Does the least work that brings the timeline up to the history: one added step is appended,
// other changes rebuild all steps, and an unchanged history with steps only moves the current
// step. `timelineRevision` and `timelineDropped` record what was last drawn, so they must be
// stored after each redraw for a change.
void MainWindow::SyncTimeline()
{
    const HeapHistory &history = session.History();
    const auto position = static_cast<int>(history.Position());
    if (history.Revision() != timelineRevision || history.Dropped() != timelineDropped) {
        // With revision 7 drawn and 9 steps shown, a history now at revision 8 and position 5 has
        // the steps after 4 cut and step 5 appended. A changed Dropped() shifts the positions and
        // so forces a rebuild, as does a jump of more than one revision.
        const bool oneStepAdded = history.Revision() == timelineRevision + 1 && history.Dropped() == timelineDropped
                                  && position >= 1 && timeline->StepCount() >= position;
        if (oneStepAdded) {
            timeline->DropStepsAfter(position - 1);
            timeline->AppendStep(session.MeasureAt(static_cast<std::size_t>(position)).figures);
        } else {
            timeline->SetSteps(session.StepFigures());
        }
        timelineRevision = history.Revision();
        timelineDropped = history.Dropped();
    } else if (history.StepCount() == 0) {
        // No steps: the timeline shows the heap as it is, or nothing without one.
        timeline->SetSteps(session.StepFigures());
    }
    timeline->SetCurrentStep(position);
}

// A negative step selects nothing, and a step chosen during a play is ignored.
void MainWindow::OnStepChosen(int step)
{
    if (session.IsPlaying() || step < 0)
        return;
    session.GoToStep(static_cast<std::size_t>(step));
    UpdateControls();
}
