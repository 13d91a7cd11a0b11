// Assistive technology's view of a widget that draws its items instead of holding a widget for
// each: the log, the allocation list, the memory map. The items appear as children whose
// names are the texts drawn for them. An item's interface is made only when a client asks
// for it and kept (QAccessible identifies interfaces by id) only until its item moves or
// goes, so a list of a million entries holds interfaces for the few a reader has visited.
#pragma once

#include <QAccessibleWidget>
#include <QRect>

#include <map>

class ItemViewAccessible : public QAccessibleWidget {
public:
    ItemViewAccessible(QWidget *view, QAccessible::Role role, QAccessible::Role itemRole);
    ~ItemViewAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    // The items, for the item interfaces.
    virtual int ItemCount() const = 0;
    virtual QString ItemText(int index) const = 0;
    // A longer account of the item, read after its name; none unless the view gives one.
    virtual QString ItemDescription(int) const { return {}; }
    // In the view widget's coordinates; empty while the item has no place on screen.
    virtual QRect ItemRect(int index) const = 0;
    virtual bool IsItemSelected(int index) const = 0;
    // -1 when no item carries the keyboard focus.
    virtual int FocusedItem() const { return -1; }
    virtual bool ItemsFocusable() const { return false; }
    // Selects the item as a click on it would, with the notifications a click gives.
    virtual void SelectItem(int index) = 0;
    // The item at a point in the view widget's coordinates, or -1.
    virtual int ItemAt(const QPoint &point) const = 0;

    QAccessible::Role ItemRole() const { return itemRole_; }

    // Drops the interfaces of the items from `first` on: those items moved or went.
    void ForgetItemsFrom(int first);

private:
    void DropItems(int first);
    void ScheduleReorder();

    const QAccessible::Role itemRole_;
    mutable std::map<int, QAccessible::Id> items_; // by index, only those asked for
    bool reorderPending_ = false;
};

// Called by the views: the items from `first` on have moved or gone (an insertion, a removal,
// emptying). Nothing happens unless the view's interface exists.
void AccessibleItemsChanged(const QWidget *view, int first);
// A view's notices that its items from some index on moved or went, given at most once per
// pass of the event loop, for the lowest index: a refill of thousands of items tells assistive
// technology once. It forgets at the next pass, so the next change is told again.
class ItemsMovedNotice {
public:
    explicit ItemsMovedNotice(QWidget *view) : view_(view) {}
    ItemsMovedNotice(const ItemsMovedNotice &) = delete;
    ItemsMovedNotice &operator=(const ItemsMovedNotice &) = delete;

    // True when this told of a change not yet told in this pass: the view's repaint, if it
    // needs one, is asked for then, as the items already told of have asked for theirs.
    bool From(int first);

private:
    QWidget *const view_;
    int first_ = -1; // the first item told of in this pass; -1: none
};

// The user's selection moved to the item (or to none with -1).
void AccessibleSelectionChanged(const QWidget *view, int index);
// The keyboard focus came to the view, onto this item: readers follow the item, not the view.
void AccessibleFocusMoved(const QWidget *view, int index);
