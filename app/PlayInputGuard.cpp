#include "app/PlayInputGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

bool IsMenu(const QObject *object) { return qobject_cast<const QMenu *>(object) || qobject_cast<const QMenuBar *>(object); }

} // namespace

PlayInputGuard::PlayInputGuard(std::function<void()> escape) : onEscape(std::move(escape))
{
    QCoreApplication::instance()->installEventFilter(this);
}

PlayInputGuard::~PlayInputGuard() { QCoreApplication::instance()->removeEventFilter(this); }

bool PlayInputGuard::eventFilter(QObject *watched, QEvent *event)
{
    // Input reaches the window system's window first and its widget after; judge it at the widget.
    if (!watched->isWidgetType() || IsMenu(watched))
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Taken here, so that no button's shortcut fires and the key comes as a key press.
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            onEscape();
        return true;
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}
