/*
 * Paints one row of the allocation list, taking the block, fonts, column stops and marks from the
 * list itself at each call, so it keeps no copy that could go stale. The layers go on in a fixed
 * order: background, hover tint, numbers with their column lines, state word, mark outline and
 * last the focus rectangle. A later layer covers an earlier one, so moving a step changes what
 * shows.
 */
#include "views/AllocationRowDelegate.h"

#include "views/Gdi.h"
#include "views/AllocationList.h"

#include <QPainter>

namespace {

struct RowColors {
    QColor fill;
    QColor text;
};

// Selection is tested first: a selected row is highlighted only while the list has the focus,
// turns to the button face without it, and is filled grey when the list is disabled.
RowColors ColorsFor(bool selected, bool enabled, bool focused, const QPalette &palette)
{
    auto sys = [&palette](int index) { return GetSysColor(index, palette); };
    if (selected) {
        if (!enabled)
            return {sys(kColorGrayText), sys(kColorWindowText)};
        return focused ? RowColors{sys(kColorHighlight), sys(kColorHighlightText)}
                       : RowColors{sys(kColorBtnFace), sys(kColorWindowText)};
    }
    return enabled ? RowColors{sys(kColorWindow), sys(kColorWindowText)}
                   : RowColors{sys(kColorBtnFace), sys(kColorGrayText)};
}

} // namespace

// The list is also the QObject parent, so it deletes the delegate, and the reference is not left
// to outlive it.
AllocationRowDelegate::AllocationRowDelegate(AllocationList &list) : QAbstractItemDelegate(&list), list_(list) {}

QSize AllocationRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {list_.ColumnStops().rowWidth, list_.RowHeight()};
}

void AllocationRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const BlockInfo *found = list_.Record(index.row());
    if (!found)
        return;
    const BlockInfo &record = *found;
    const Rect rect = FromQRect(option.rect);
    const QPalette &palette = list_.palette();
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const bool hasFocusRect = list_.HasFocusRect(index);

    painter->save();
    const RowColors colors = ColorsFor(selected, list_.isEnabled(), list_.hasFocus(), palette);
    FillSolidRect(*painter, rect, colors.fill);
    // The null test matters: null stands for no hover, and must not match a record whose data is
    // null. Alpha 64 of 255 lets about three quarters of the fill show through.
    if (list_.HoverAddress() && record.data == list_.HoverAddress()) {
        QColor tint = GetSysColor(kColorHighlight, palette);
        tint.setAlpha(64);
        painter->fillRect(option.rect, tint);
    }
    painter->setBackgroundMode(Qt::TransparentMode);

    // The stops depend on the fonts alone, so every row's columns line up whatever its values.
    const AllocationList::Columns &columns = list_.ColumnStops();
    const int x1 = rect.left + columns.x1;
    const int x2 = rect.left + columns.x2;
    const int x3 = rect.left + columns.x3;
    const int x4 = rect.left + columns.x4;

    const AllocationList::ColumnTexts texts = AllocationList::ItemTexts(record);
    const QPen textPen(colors.text);
    const QPen linePen(Qt::black, 1);
    LineCursor line(*painter);

    painter->setFont(columns.numbers);
    const QFontMetrics digits(columns.numbers);
    // Left edge of a number drawn right-aligned to end at x.
    auto NumberLeft = [&columns, &digits](int x, const QString &text) {
        // With a digit width of 8, a text of 6 characters starts at x - 48. A width of 0 means the
        // characters differ in advance, so the text is measured.
        return x - (columns.digitWidth > 0 ? columns.digitWidth * static_cast<int>(text.size()) : TextExtent(digits, text));
    };
    painter->setPen(textPen);
    numbers_.Draw(*painter, NumberLeft(x1, texts[AllocationList::kAddress]), rect.top, texts[AllocationList::kAddress]);
    painter->setPen(linePen);
    line.MoveTo(x1, rect.top);
    line.LineTo(x1, rect.bottom);

    painter->setPen(textPen);
    numbers_.Draw(*painter, NumberLeft(x2, texts[AllocationList::kSize]), rect.top, texts[AllocationList::kSize]);
    painter->setPen(linePen);
    line.MoveTo(x2, rect.top);
    line.LineTo(x2, rect.bottom);

    painter->setPen(textPen);
    numbers_.Draw(*painter, NumberLeft(x3, texts[AllocationList::kRequested]), rect.top, texts[AllocationList::kRequested]);
    painter->setFont(list_.font());
    words_.Draw(*painter, x4, rect.top, texts[AllocationList::kState]);

    if (list_.IsMarked(record.data)) {
        painter->setPen(QPen(selected ? colors.text : GetSysColor(kColorHighlight, palette), 1));
        painter->setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size;
        // without the -1 they would fall on the neighbouring row and past the row's end.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }

    // The focus rectangle is drawn with the painter's state as it came, free of the pens, brush
    // and fonts set above.
    painter->restore();
    if (hasFocusRect)
        DrawFocusRect(*painter, rect);
}
