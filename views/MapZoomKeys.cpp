#include "views/MapZoomKeys.h"

#include "views/MemoryMapView.h"

#include <QAction>
#include <QWidget>

void AddMapZoomKeys(QWidget &window, const std::function<void(MapZoom)> &zoom)
{
    const struct {
        QList<QKeySequence> keys;
        MapZoom zoom;
    } shortcuts[] = {
        {{QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)}, &MemoryMapView::ZoomIn},
        {{QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &MemoryMapView::ZoomOut},
        {{QKeySequence(Qt::CTRL | Qt::Key_0)}, &MemoryMapView::ResetZoom},
    };
    for (const auto &shortcut : shortcuts) {
        auto *action = new QAction(&window);
        action->setShortcuts(shortcut.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(action, &QAction::triggered, &window, [zoom, which = shortcut.zoom] { zoom(which); });
        window.addAction(action);
    }
}
