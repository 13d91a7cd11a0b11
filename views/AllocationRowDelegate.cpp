#include "views/AllocationRowDelegate.h"

#include "views/Gdi.h"
#include "views/AllocationList.h"

#include <QPainter>

namespace {

struct RowColors {
    QColor fill;
    QColor text;
};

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

size_t qHash(const AllocationRowDelegate::RowKey &key, size_t seed) noexcept
{
    return qHashMulti(seed, key.data, key.size, key.requested);
}

AllocationRowDelegate::AllocationRowDelegate(AllocationList &list) : QAbstractItemDelegate(&list), list_(list) {}

QSize AllocationRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {list_.ColumnStops().rowWidth, list_.RowHeight()};
}

const AllocationRowDelegate::RowNumbers &AllocationRowDelegate::NumbersOf(const BlockInfo &record,
                                                                          const QPainter &painter) const
{
    if (painter.font() != numbersFont_) {
        numbers_.clear();
        numbersFont_ = painter.font();
    }
    const RowKey key{record.data, record.size, record.requested};
    auto found = numbers_.find(key);
    if (found != numbers_.end())
        return *found;
    if (numbers_.size() >= kMostRows)
        numbers_.clear();
    const AllocationList::ColumnTexts texts = AllocationList::ItemTexts(record);
    const int digitWidth = list_.ColumnStops().digitWidth;
    const QFontMetrics digits(numbersFont_);
    RowNumbers row;
    for (const int column : {AllocationList::kAddress, AllocationList::kSize, AllocationList::kRequested}) {
        const QString &text = texts[column];
        row.shaped[column] = ShapedTextCache::Shape(text, numbersFont_, painter.transform());
        row.widths[column] = digitWidth > 0 ? digitWidth * static_cast<int>(text.size()) : TextExtent(digits, text);
    }
    return *numbers_.insert(key, row);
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

    const QPen textPen(colors.text);
    const QPen linePen(Qt::black, 1);
    LineCursor line(*painter);

    painter->setFont(columns.numbers);
    const RowNumbers &numbers = NumbersOf(record, *painter);
    // Draws a number right-aligned to end at x.
    auto DrawNumber = [&](int x, AllocationList::Column column) {
        painter->drawStaticText(QPointF(x - numbers.widths[column], rect.top), numbers.shaped[column]);
    };
    painter->setPen(textPen);
    DrawNumber(x1, AllocationList::kAddress);
    painter->setPen(linePen);
    line.MoveTo(x1, rect.top);
    line.LineTo(x1, rect.bottom);

    painter->setPen(textPen);
    DrawNumber(x2, AllocationList::kSize);
    painter->setPen(linePen);
    line.MoveTo(x2, rect.top);
    line.LineTo(x2, rect.bottom);

    painter->setPen(textPen);
    DrawNumber(x3, AllocationList::kRequested);
    painter->setFont(list_.font());
    words_.Draw(*painter, x4, rect.top, BlockListModel::StateText(record));

    if (list_.IsMarked(record.data)) {
        painter->setPen(QPen(selected ? colors.text : GetSysColor(kColorHighlight, palette), 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }

    painter->restore();
    if (hasFocusRect)
        DrawFocusRect(*painter, rect);
}
