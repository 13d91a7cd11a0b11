#include "app/MainWindow.h"

#include "app/AboutDialog.h"
#include "app/MainMenu.h"
#include "log/EventLog.h"
#include "platform/FileName.h"
#include "platform/WindowSystem.h"
#include "views/AllocationList.h"
#include "views/MemoryMapView.h"
#include "views/HeapStatusBar.h"
#include "widgets/ProgramIcons.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

// How long a resize may take to come back from the window manager before we stop waiting.
constexpr int kResizeWaitMs = 2000;

// How often it looks whether the window system has applied a resize.
constexpr int kResizePollMs = 10;

// The first local file of a drag, or an empty text when it brings none.
QString DroppedFile(const QMimeData *data)
{
    if (!data)
        return {};
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            return platform::LocalFileOfUrl(url);
    }
    return {};
}

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QDialog(parent), session(*this), mapHost(session, [this] { UpdateControls(); }), icon(LoadProgramIcon(ProgramIcon::Main))
{
    resizeTimer.setSingleShot(true);
    connect(&resizeTimer, &QTimer::timeout, this, &MainWindow::WaitForResize);
    BuildWindow();
}

// The controls go with the client widget, the heap with the session.
MainWindow::~MainWindow()
{
    // The map outlives this part of the window (it goes with the client widget) and must
    // not ask it anything on the way out; nor may a play.
    memoryMap->SetHost(nullptr);
    session.Player().SetHost(nullptr);
    session.Player().Stop();
}

void MainWindow::ShowChangeText(const QString &text) { statusBar->ShowChangeText(text); }

void MainWindow::OnAllocationSelChange()
{
    session.Select(allocationList->Selected());
    UpdateControls();
    memoryMap->update();
}

void MainWindow::OnClearLog() { log->Clear(); }

void MainWindow::OnSaveLog() { log->SaveLog(); }

void MainWindow::OnClearScript() { session.ClearScript(); }

void MainWindow::OnAbout()
{
    AboutDialog about(this);
    about.exec();
}

void MainWindow::OnExit() { close(); }

// A close stops a play that is running, and the window ends; the same for the close box,
// Alt+F4 and Exit. (The base would reject.)
void MainWindow::closeEvent(QCloseEvent *event)
{
    session.Player().Stop();
    event->accept();
    done(QDialog::Accepted);
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    // Enter and Escape never end the window. A push button with the focus takes Enter itself
    // and is pressed before the window sees the key. Escape stops a play also when no shortcut
    // can see it (no window is active once a menu has closed).
    switch (event->key()) {
    case Qt::Key_Escape:
        session.Player().Stop();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

int MainWindow::AddEvent(TraceEvent *event) { return log->AddEvent(event); }

void MainWindow::SetOuterSize(int width, int height, std::function<void()> applied)
{
    // The frame as the X server has it: Qt's idea of it can lag behind the window manager.
    const std::optional<QSize> serverSize = windowHandle() ? platform::AppliedWindowSize(*windowHandle()) : std::nullopt;
    const QSize frameExtra = platform::OuterGeometry(*this).size() - serverSize.value_or(size());
    // The window system's own limit: no larger than the desktop with the frame around it.
    QSize largest = maximumSize();
    if (const QScreen *desktop = screen())
        largest = largest.boundedTo(desktop->virtualSize());
    const QSize target =
        (QSize(width, height) - frameExtra).boundedTo(largest).expandedTo(minimumSize());
    // A resize asked for while another is waiting replaces it; the earlier one is done.
    if (resizeApplied)
        std::exchange(resizeApplied, {})();
    resize(target);
    resizeTarget = target;
    resizeDeadline = QDeadlineTimer(kResizeWaitMs);
    resizeApplied = std::move(applied);
    WaitForResize();
}

void MainWindow::WaitForResize()
{
    const std::optional<QSize> server = windowHandle() ? platform::AppliedWindowSize(*windowHandle()) : std::nullopt;
    const bool applied = size() == resizeTarget && (!server || *server == resizeTarget);
    if (!applied && !resizeDeadline.hasExpired()) {
        resizeTimer.start(kResizePollMs);
        return;
    }
    resizeTimer.stop();
    if (resizeApplied)
        std::exchange(resizeApplied, {})();
}

void MainWindow::Resize(int width, int height, std::function<void()> applied)
{
    SetOuterSize(width, height, std::move(applied));
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!session.IsPlaying() && !DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty() || session.IsPlaying())
        return;
    event->acceptProposedAction();
    OpenFile(path);
}

