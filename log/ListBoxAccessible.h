// The owner-drawn list box as assistive technology sees it: a list whose entries are the texts
// each row draws, with the selection, the focused entry and each entry's place on screen.
#pragma once

#include "views/ItemViewAccessible.h"

class OwnerDrawListBox;

class ListBoxAccessible : public ItemViewAccessible {
public:
    explicit ListBoxAccessible(OwnerDrawListBox *list);

    int ItemCount() const override;
    QString ItemText(int index) const override;
    QRect ItemRect(int index) const override;
    bool IsItemSelected(int index) const override;
    int FocusedItem() const override;
    bool ItemsFocusable() const override { return true; }
    void SelectItem(int index) override;
    int ItemAt(const QPoint &point) const override;

private:
    OwnerDrawListBox *List() const;
};

// Makes QAccessible use ListBoxAccessible for every OwnerDrawListBox; the list's constructor
// calls it, so that no program can forget it.
void InstallListBoxAccessible();
