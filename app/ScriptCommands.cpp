// The main window's Script menu, its Size and Capture buttons, what a play asks of the window,
// and how the window follows its session.
#include "app/MainWindow.h"

#include "app/MainMenu.h"
#include "resources/Text.h"
#include "resources/StringId.h"
#include "script/ScriptEditor.h"
#include "script/ScriptFiles.h"
#include "script/ScriptLanguage.h"
#include "script/WindowCapture.h"
#include "views/MemoryMapView.h"

#include <QAction>
#include <QCheckBox>
#include <QMenuBar>

void MainWindow::ConnectSession()
{
    connect(&session, &HeapSession::changed, this, &MainWindow::OnSessionChanged);
    connect(&session, &HeapSession::selectionChanged, this, &MainWindow::OnSessionSelection);
    connect(&session, &HeapSession::recordingChanged, this, [this](bool on) {
        recordBox->setChecked(on);
        UpdateControls();
    });
    connect(recordBox, &QCheckBox::toggled, &session, &HeapSession::SetRecording);
    ScriptPlayer &player = session.Player();
    player.SetHost(this);
    connect(&player, &ScriptPlayer::started, this, [this] {
        UpdateKeyCommands();
        stopKey->setEnabled(true);
    });
    // The player enables the controls only in its pauses; a play that ends on "create" would
    // otherwise leave CreateMyHeap enabled beside the new heap, and a press would lose it.
    connect(&player, &ScriptPlayer::finished, this, [this] {
        UpdateControls();
        stopKey->setEnabled(false);
    });
    // Escape stops a play wherever the focus is, menus closed.
    stopKey = new QAction(this);
    stopKey->setShortcut(QKeySequence(Qt::Key_Escape));
    stopKey->setShortcutContext(Qt::WindowShortcut);
    stopKey->setEnabled(false);
    connect(stopKey, &QAction::triggered, this, &MainWindow::OnStopScript);
    addAction(stopKey);
}

void MainWindow::ShowPause(int)
{
    UpdateControls();
    memoryMap->repaint();
}

void MainWindow::Capture(const QString &path) { CaptureWindow(this, session, path); }

void MainWindow::OnSaveScript() { SaveScript(session, this); }

void MainWindow::OnLoadScript() { LoadScript(session, this); }

bool MainWindow::OpenScriptFile(const QString &path)
{
    return !session.IsPlaying() && LoadScriptFile(session, this, path);
}

void MainWindow::OnEditScript() { EditScript(session, this); }

void MainWindow::OnPlayScript()
{
    if (!session.ScriptBuffer().isEmpty())
        session.Player().Play();
}

void MainWindow::OnStopScript() { session.Player().Stop(); }

void MainWindow::OnStepScript()
{
    if (!session.ScriptBuffer().isEmpty())
        session.Player().Step();
}

QString MainWindow::StepMenuText()
{
    const qsizetype next = session.Player().NextLine();
    const QStringList &buffer = session.ScriptBuffer();
    if (next >= buffer.size())
        return MainMenu::StepText();
    // A line can be megabytes long; the menu shows its start.
    constexpr qsizetype kShown = 40;
    const QString line = script::Trimmed(buffer[next]).toString();
    return resources::FormatResource(resources::StringId::StepMenuItem, static_cast<int>(next),
                                    line.size() > kShown ? line.left(kShown) + QChar(0x2026) : line);
}

void MainWindow::OnSizeButton()
{
    if (!session.IsPlaying())
        ::OnSizeButton(session, *this);
}

void MainWindow::OnCaptureButton()
{
    if (!session.IsPlaying())
        ::OnCaptureButton(session, *this);
}
