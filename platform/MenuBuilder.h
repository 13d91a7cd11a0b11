// Qt menus made from menu resources. Every action carries its command id as data, so handlers
// and enabling rules speak in command ids.
#pragma once

#include "resources/Menus.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace platform {

// A popup menu of the resource's popup at `index`; the caller owns it.
QMenu *BuildPopupMenu(const resources::MenuResource &menu, int index, QWidget *parent);

// Fills the bar with every popup of the resource.
void BuildMenuBar(const resources::MenuResource &menu, QMenuBar &bar);

// The command id of an action made here (0 for a separator or another action).
unsigned CommandId(const QAction *action);

// The action with this command id in the menu or its submenus, or null.
QAction *FindCommand(const QWidget &menu, unsigned id);

} // namespace platform
