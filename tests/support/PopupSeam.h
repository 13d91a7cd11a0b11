// Stands in for the memory map's popup menu while it lives: every popup is counted and answered
// by `choose` (when unset, or when it returns null, the menu is dismissed).
#pragma once

#include "views/MemoryMapView.h"

#include <QAction>
#include <QMenu>

#include <functional>

struct PopupSeam {
    PopupSeam()
    {
        MemoryMapView::SetPopupHandler([this](QMenu &menu, const QPoint &) -> QAction * {
            ++shown;
            return choose ? choose(menu) : nullptr;
        });
    }
    ~PopupSeam() { MemoryMapView::SetPopupHandler({}); }
    PopupSeam(const PopupSeam &) = delete;
    PopupSeam &operator=(const PopupSeam &) = delete;

    std::function<QAction *(QMenu &menu)> choose;
    int shown = 0;
};

namespace hwtest {

// The Free item of a map's popup, or null.
inline QAction *MapPopupFree(QMenu &menu)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == QStringLiteral("&Free"))
            return action;
    }
    return nullptr;
}

} // namespace hwtest
