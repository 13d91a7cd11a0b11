/*
 * Turns zoom shortcuts into steps for a callback, which can pass each step to ApplyZoomStep for
 * the maps it chooses.
 */
#include "views/MapZoomKeys.h"

#include "views/MemoryMapView.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

void ApplyZoomStep(MemoryMapView &map, ZoomStep step)
{
    switch (step) {
    case ZoomStep::in:
        map.ZoomIn();
        break;
    case ZoomStep::out:
        map.ZoomOut();
        break;
    case ZoomStep::reset:
        map.ResetZoom();
        break;
    }
}

void AddMapZoomKeys(QWidget &window, std::function<void(ZoomStep)> zoom)
{
    const struct {
        QList<QKeySequence> keys;
        ZoomStep step;
    } shortcuts[] = {
        {{QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)}, ZoomStep::in},
        {{QKeySequence(Qt::CTRL | Qt::Key_Minus)}, ZoomStep::out},
        {{QKeySequence(Qt::CTRL | Qt::Key_0)}, ZoomStep::reset},
    };
    for (const auto &shortcut : shortcuts) {
        auto *action = new QAction(&window);
        action->setShortcuts(shortcut.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // The lambda copies the callback and the step, because the parameter and the table are
        // gone once this function returns.
        QObject::connect(action, &QAction::triggered, &window, [zoom, step = shortcut.step] { zoom(step); });
        // A shortcut works only once its action has been added to a widget.
        window.addAction(action);
    }
}
