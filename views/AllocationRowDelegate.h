// Paints one row of the allocation list: the row's colours for its selection, the list's focus
// and enabling, the hover tint, the three numbers right-aligned at the list's stops in the
// fixed-pitch font with a one-pixel line after the address and the size, the state word, the
// outline of a marked row and the focus rectangle. What it draws is shaped once per text and
// font and kept, so that repainting the rows in view shapes nothing again.
#pragma once

#include "views/ShapedText.h"

#include <QAbstractItemDelegate>

class AllocationList;

class AllocationRowDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit AllocationRowDelegate(AllocationList &list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    AllocationList &list_;
    // The numbers and the state words, each in its own font.
    mutable ShapedTextCache numbers_;
    mutable ShapedTextCache words_;
};
