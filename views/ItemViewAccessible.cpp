/*
 * Gives accessibility clients an interface for each item they ask about, and tells them when items
 * move, are selected or take the focus. The registry leads from a view to its live
 * ItemViewAccessible, whose child method makes item interfaces on demand and keeps their
 * QAccessible ids by index. The free functions that views call look the view up there and do
 * nothing if it has no interface. Nothing here takes a lock, so all of it belongs on the GUI
 * thread.
 */
#include "views/ItemViewAccessible.h"

#include <QPointer>
#include <QWidget>

#include <unordered_map>

namespace {

// The views whose interface exists, so that a view's changes reach it without asking
// QAccessible, which would make one.
std::unordered_map<const QWidget *, ItemViewAccessible *> &Registry()
{
    static std::unordered_map<const QWidget *, ItemViewAccessible *> views;
    return views;
}

ItemViewAccessible *Registered(const QWidget *view)
{
    const auto &views = Registry();
    const auto found = views.find(view);
    return found == views.end() ? nullptr : found->second;
}

// One item of a view. It lives in QAccessible's cache; its view's interface removes it when
// the item moves or goes, and with itself.
class ItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The owner is held by a plain pointer, which stays good because the owner's destructor
    // deletes its items. The view is held by a QPointer, which turns null when the widget is
    // destroyed.
    ItemAccessible(ItemViewAccessible *owner, int index) : owner_(owner), view_(qobject_cast<QWidget *>(owner->object())), index_(index) {}

    // The view is tested first, so that ItemCount is not asked once the widget is gone. The index
    // needs no test for negative values, since child refuses them before making an item.
    bool isValid() const override { return view_ && index_ < owner_->ItemCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return owner_->window(); }

    QAccessibleInterface *parent() const override { return owner_; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name: return owner_->ItemText(index_);
        case QAccessible::Description: return owner_->ItemDescription(index_);
        default: return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = owner_->ItemRect(index_);
        // Clients work in screen coordinates, the view in its own. An item without a place on
        // screen keeps an empty rectangle instead of a mapped one.
        return local.isEmpty() ? QRect() : QRect(view_->mapToGlobal(local.topLeft()), local.size());
    }

    QAccessible::Role role() const override { return owner_->ItemRole(); }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.selected = owner_->IsItemSelected(index_);
        s.focusable = owner_->ItemsFocusable();
        // The view's current item counts as focused only while the view itself has the keyboard
        // focus.
        s.focused = owner_->FocusedItem() == index_ && view_->hasFocus();
        s.disabled = !view_->isEnabled();
        const QRect local = owner_->ItemRect(index_);
        s.invisible = !view_->isVisible();
        // A hidden view puts its items offscreen too, and so does a null rectangle, which
        // intersects nothing.
        s.offscreen = s.invisible || !local.intersects(view_->rect());
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The caller gets a void pointer, so the cast to the action base has to happen here: that
        // base lies at another address than the start of the object.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    // Pressing an item does what a click on it does: it selects it.
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        // Checked at the time of the press, because a client may hold the item while the list
        // shrinks or the view is disabled.
        if (name == pressAction() && isValid() && view_->isEnabled())
            owner_->SelectItem(index_);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    ItemViewAccessible *const owner_;
    const QPointer<QWidget> view_;
    const int index_;
};

} // namespace

ItemViewAccessible::ItemViewAccessible(QWidget *view, QAccessible::Role role, QAccessible::Role itemRole)
    : QAccessibleWidget(view, role), itemRole_(itemRole)
{
    Registry()[view] = this;
}

ItemViewAccessible::~ItemViewAccessible()
{
    // Found by value: when the view is being destroyed, its pointer here is already null.
    std::erase_if(Registry(), [this](const auto &entry) { return entry.second == this; });
    // The items point back to this object and must go with it. ForgetItemsFrom would also queue a
    // reorder event, which has no use here.
    DropItems(0);
}

int ItemViewAccessible::childCount() const { return ItemCount(); }

QAccessibleInterface *ItemViewAccessible::child(int index) const
{
    if (index < 0 || index >= ItemCount())
        return nullptr;
    // An id may outlive its interface when a client has deleted it; then a new item is made and
    // its id replaces the old one.
    if (const auto found = items_.find(index); found != items_.end()) {
        if (QAccessibleInterface *cached = QAccessible::accessibleInterface(found->second))
            return cached;
    }
    // The item needs a non-const owner to select through. Registering it hands it to QAccessible's
    // cache, which deletes it, so only the id is kept here.
    auto *item = new ItemAccessible(const_cast<ItemViewAccessible *>(this), index);
    items_[index] = QAccessible::registerAccessibleInterface(item);
    return item;
}

int ItemViewAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child || child->parent() != this)
        return -1;
    // Searches only the items that were asked for, not the whole list, so the cost does not grow
    // with ItemCount.
    for (const auto &[index, id] : items_) {
        if (QAccessible::accessibleInterface(id) == child)
            return index;
    }
    return -1;
}

QAccessibleInterface *ItemViewAccessible::childAt(int x, int y) const
{
    const int index = ItemAt(widget()->mapFromGlobal(QPoint(x, y)));
    return index >= 0 ? child(index) : nullptr;
}

QAccessibleInterface *ItemViewAccessible::focusChild() const
{
    const int index = widget()->hasFocus() ? FocusedItem() : -1;
    return index >= 0 ? child(index) : nullptr;
}

void ItemViewAccessible::ForgetItemsFrom(int first)
{
    // The interfaces are dropped even with no client active, since a kept one would answer for
    // whichever item now has its index.
    DropItems(first);
    if (QAccessible::isActive())
        ScheduleReorder();
}

void ItemViewAccessible::DropItems(int first)
{
    // The map is ordered by index, so with items 2, 7 and 9 known and first 7, items 7 and 9 go
    // and 2 stays.
    for (auto it = items_.lower_bound(first); it != items_.end(); it = items_.erase(it)) {
        // A client may have removed it already.
        if (QAccessible::accessibleInterface(it->second))
            QAccessible::deleteAccessibleInterface(it->second);
    }
}

// A refresh adds thousands of items in a row; clients hear of it once, when it is over.
void ItemViewAccessible::ScheduleReorder()
{
    if (reorderPending_ || !object())
        return;
    reorderPending_ = true;
    QPointer<QWidget> view = widget();
    // The view is the context object, so its destruction cancels the queued call.
    QMetaObject::invokeMethod(
        view,
        [view] {
            // Looked up again instead of capturing this, because the interface may have been
            // deleted before the event loop gets here.
            if (ItemViewAccessible *self = Registered(view)) {
                self->reorderPending_ = false;
                QAccessibleEvent event(self, QAccessible::ObjectReorder);
                QAccessible::updateAccessibility(&event);
            }
        },
        Qt::QueuedConnection);
}

void AccessibleItemsChanged(const QWidget *view, int first)
{
    if (ItemViewAccessible *accessible = Registered(view))
        accessible->ForgetItemsFrom(first);
}

bool ItemsMovedNotice::From(int first)
{
    // After From(5), From(8) in the same pass returns false, as item 8 is already covered, while
    // From(3) is told and lowers the mark to 3.
    if (first_ >= 0 && first >= first_)
        return false;
    // Only the first notice of a pass queues the reset; a lower index later in the pass relies on
    // the same one.
    if (first_ < 0) // the view owns the notice, so the call goes with it
        QMetaObject::invokeMethod(view_, [this] { first_ = -1; }, Qt::QueuedConnection);
    first_ = first;
    AccessibleItemsChanged(view_, first);
    return true;
}

namespace {

void SendItemEvent(const QWidget *view, int index, QAccessible::Event type)
{
    // Only a view that a client has asked about has an interface to speak for it.
    ItemViewAccessible *accessible = Registered(view);
    if (!accessible || !QAccessible::isActive())
        return;
    // For -1 or an index past the end child returns null, so a cleared selection sends no event.
    if (QAccessibleInterface *item = accessible->child(index)) {
        QAccessibleEvent event(item, type);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

void AccessibleSelectionChanged(const QWidget *view, int index)
{
    SendItemEvent(view, index, QAccessible::Selection);
    // In a focused view the selected item is also reported as the focused one, so that readers
    // move on to it.
    if (view->hasFocus())
        SendItemEvent(view, index, QAccessible::Focus);
}

void AccessibleFocusMoved(const QWidget *view, int index) { SendItemEvent(view, index, QAccessible::Focus); }
