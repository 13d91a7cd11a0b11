/*
 * Turns menu resources into Qt menus and finds their actions again by command id. BuildPopupMenu
 * and BuildMenuBar both fill menus through AddItems, which stores the id as action data; CommandId
 * reads it back and FindCommand compares by it.
 */
#include "platform/MenuBuilder.h"

#include "resources/Text.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace platform {
namespace {

void AddItems(QMenu &menu, const resources::Popup &popup)
{
    for (const resources::MenuItem &item : popup.items) {
        // Id 0 marks a separator, which leaves 0 free to mean "no command" in CommandId.
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(resources::LoadText(item.text));
        action->setData(item.id);
        if (const std::u16string_view keys = resources::CommandShortcut(item.id); !keys.empty())
            action->setShortcut(QKeySequence(resources::ToQString(keys)));
    }
}

} // namespace

QMenu *BuildPopupMenu(const resources::MenuResource &menu, int index, QWidget *parent)
{
    // The index must lie within the resource's popups.
    const resources::Popup &popup = menu.popups[static_cast<std::size_t>(index)];
    auto *qmenu = new QMenu(resources::LoadText(popup.text), parent);
    AddItems(*qmenu, popup);
    return qmenu;
}

void BuildMenuBar(const resources::MenuResource &menu, QMenuBar &bar)
{
    for (const resources::Popup &popup : menu.popups)
        AddItems(*bar.addMenu(resources::LoadText(popup.text)), popup);
}

unsigned CommandId(const QAction *action)
{
    return action && !action->isSeparator() ? action->data().toUInt() : 0;
}

QAction *FindCommand(const QWidget &menu, unsigned id)
{
    // The search is recursive, so it reaches actions owned by submenus below this widget.
    for (QAction *action : menu.findChildren<QAction *>()) {
        if (CommandId(action) == id)
            return action;
    }
    // Actions listed here but owned by another object are not among the children.
    for (QAction *action : menu.actions()) {
        if (CommandId(action) == id)
            return action;
    }
    return nullptr;
}

} // namespace platform
