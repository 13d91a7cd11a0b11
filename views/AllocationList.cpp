#include "views/AllocationList.h"

#include "views/Gdi.h"
#include "resources/Text.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cstdint>

namespace {

struct ItemColors {
    QColor fill;
    QColor text;
};

ItemColors ColorsFor(bool selected, bool enabled, bool focused, const QPalette &palette)
{
    using namespace platform;
    auto sys = [&palette](int index) { return GetSysColor(index, palette); };
    if (selected) {
        if (!enabled)
            return {sys(kColorGrayText), sys(kColorWindowText)};
        return focused ? ItemColors{sys(kColorHighlight), sys(kColorHighlightText)}
                       : ItemColors{sys(kColorBtnFace), sys(kColorWindowText)};
    }
    return enabled ? ItemColors{sys(kColorWindow), sys(kColorWindowText)}
                   : ItemColors{sys(kColorBtnFace), sys(kColorGrayText)};
}

// The fixed-pitch font at the size of the list's own.
QFont NumberFont(const QFont &listFont)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (listFont.pixelSize() > 0)
        font.setPixelSize(listFont.pixelSize());
    else
        font.setPointSizeF(listFont.pointSizeF());
    font.setStyleStrategy(listFont.styleStrategy());
    return font;
}

bool AddressBelow(const BlockInfo &record, const void *address)
{
    return reinterpret_cast<std::uintptr_t>(record.data) < reinterpret_cast<std::uintptr_t>(address);
}

} // namespace

AllocationList::AllocationList(QWidget *parent) : OwnerDrawListBox(parent)
{
    // The pointer is followed without a button held, so that the map can mark its block.
    viewport()->setMouseTracking(true);
}

int AllocationList::AddString(const BlockInfo &record)
{
    if (!IsWindow())
        return -1;
    auto at = records_.end();
    if (!records_.empty() && CompareItem(record, records_.back()) < 0) {
        at = std::upper_bound(records_.begin(), records_.end(), record,
                              [](const BlockInfo &a, const BlockInfo &b) { return CompareItem(a, b) < 0; });
    }
    const int position = static_cast<int>(at - records_.begin());
    records_.insert(at, record);
    RowInserted(position);
    return position;
}

void AllocationList::ResetContent()
{
    OwnerDrawListBox::ResetContent();
    records_.clear(); // keeps its capacity for the next refill
}

const BlockInfo *AllocationList::GetItemData(int index) const
{
    return index >= 0 && index < GetCount() ? &records_[static_cast<std::size_t>(index)] : nullptr;
}

int AllocationList::IndexOfAddress(const void *address) const
{
    // The records are in address order: the first match is where the address would go.
    const auto found = std::lower_bound(records_.begin(), records_.end(), address, AddressBelow);
    return found == records_.end() || found->data != address ? -1 : static_cast<int>(found - records_.begin());
}

int AllocationList::SelectByAddress(const void *address)
{
    const int index = IndexOfAddress(address);
    SetCurSel(index);
    return index;
}

int AllocationList::CompareItem(const BlockInfo &item1, const BlockInfo &item2)
{
    const auto a = reinterpret_cast<std::uintptr_t>(item1.data);
    const auto b = reinterpret_cast<std::uintptr_t>(item2.data);
    return a < b ? -1 : a > b ? 1 : 0;
}

AllocationList::ColumnTexts AllocationList::ItemTexts(const BlockInfo &record)
{
    return {resources::FormatText(QStringLiteral("%p "), record.data),
            resources::FormatText(QStringLiteral("%Id "), record.size),
            resources::FormatText(QStringLiteral("%Id "), record.requested),
            resources::LoadText(record.requested != 0 ? resources::StringId::Allocated : resources::StringId::Free)};
}

AllocationList::ColumnTexts AllocationList::ItemTexts(int index) const
{
    const BlockInfo *record = GetItemData(index);
    return record ? ItemTexts(*record) : ColumnTexts{};
}

QStringList AllocationList::AccessibleItemTexts(int index) const
{
    if (!GetItemData(index))
        return {};
    const ColumnTexts texts = ItemTexts(index);
    return QStringList(texts.begin(), texts.end());
}

void AllocationList::SetHoverAddress(const void *address)
{
    if (address == hoverAddress_)
        return;
    hoverAddress_ = address;
    viewport()->update();
}

void AllocationList::SetMarkedAddresses(std::vector<const void *> addresses)
{
    std::sort(addresses.begin(), addresses.end(), std::less<>());
    marked_ = std::move(addresses);
    viewport()->update();
}

bool AllocationList::IsMarked(const void *address) const
{
    return std::binary_search(marked_.begin(), marked_.end(), address, std::less<>());
}

int AllocationList::WidthForColumns() const
{
    const Columns &columns = ColumnStops();
    // One blank after the state word, as before the others, keeps it off the frame.
    const int blank = fontMetrics().horizontalAdvance(u' ');
    return columns.x4 + columns.stateWidth + blank + verticalScrollBar()->sizeHint().width() + 2 * frameWidth();
}

const AllocationList::Columns &AllocationList::ColumnStops() const
{
    if (columns_)
        return *columns_;
    using platform::TextExtent;
    const QFont numbers = NumberFont(font());
    const QFontMetrics digits(numbers);
    const QFontMetrics words = fontMetrics();
    const int w1 = TextExtent(digits, resources::FormatText(QStringLiteral("%p  "), nullptr));
    const int w2 = TextExtent(digits, QStringLiteral("000000  "));
    const int ws = TextExtent(words, QStringLiteral(" "));
    // A fixed-pitch font gives every character the same advance: numbers need no measuring.
    const QString all = QStringLiteral("0123456789ABCDEF ");
    const int advance = TextExtent(digits, QStringLiteral("0"));
    const int digitWidth = TextExtent(digits, all) == advance * all.size() ? advance : 0;
    const int stateWidth = std::max(TextExtent(words, resources::LoadText(resources::StringId::Allocated)),
                                    TextExtent(words, resources::LoadText(resources::StringId::Free)));
    columns_ = Columns{numbers, w1, w1 + w2, w1 + 2 * w2, w1 + 2 * w2 + ws, digitWidth, stateWidth};
    return *columns_;
}

void AllocationList::MeasureItem(platform::MeasureItemStruct &item)
{
    // Rows hold the numbers' font and the list's: the taller decides.
    item.itemHeight = std::max(item.itemHeight, QFontMetrics(ColumnStops().numbers).height());
}

void AllocationList::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        columns_.reset();
    OwnerDrawListBox::changeEvent(event);
}

void AllocationList::DrawItem(const platform::DrawItemStruct &item)
{
    using namespace platform;
    QPainter &painter = item.painter;
    const Rect &rect = item.itemRect;
    const bool hasFocusRect = (item.itemState & kItemFocus) != 0;

    if (item.itemId == -1) {
        FillSolidRect(painter, rect, GetSysColor(kColorWindow, palette()));
        if (hasFocusRect)
            DrawFocusRect(painter, rect);
        return;
    }

    const BlockInfo &record = records_[static_cast<std::size_t>(item.itemId)];
    const bool selected = (item.itemState & kItemSelected) != 0;
    painter.save();
    const ItemColors colors = ColorsFor(selected, isEnabled(), hasFocus(), palette());
    FillSolidRect(painter, rect, colors.fill);
    if (hoverAddress_ && record.data == hoverAddress_) {
        QColor tint = GetSysColor(kColorHighlight, palette());
        tint.setAlpha(64);
        painter.fillRect(ToQRect(rect), tint);
    }
    painter.setBackgroundMode(Qt::TransparentMode);

    // The stops depend on the fonts alone, so every row's columns line up whatever its values.
    const Columns &columns = ColumnStops();
    const int x1 = rect.left + columns.x1;
    const int x2 = rect.left + columns.x2;
    const int x3 = rect.left + columns.x3;
    const int x4 = rect.left + columns.x4;

    const ColumnTexts texts = ItemTexts(record);
    const QPen textPen(colors.text);
    const QPen linePen(Qt::black, 1);
    LineCursor line(painter);

    painter.setFont(columns.numbers);
    const QFontMetrics digits(columns.numbers);
    // Left edge of a number drawn right-aligned to end at x.
    auto NumberLeft = [&columns, &digits](int x, const QString &text) {
        return x - (columns.digitWidth > 0 ? columns.digitWidth * static_cast<int>(text.size()) : TextExtent(digits, text));
    };
    painter.setPen(textPen);
    TextOut(painter, NumberLeft(x1, texts[kAddress]), rect.top, texts[kAddress]);
    painter.setPen(linePen);
    line.MoveTo(x1, rect.top);
    line.LineTo(x1, rect.bottom);

    painter.setPen(textPen);
    TextOut(painter, NumberLeft(x2, texts[kSize]), rect.top, texts[kSize]);
    painter.setPen(linePen);
    line.MoveTo(x2, rect.top);
    line.LineTo(x2, rect.bottom);

    painter.setPen(textPen);
    TextOut(painter, NumberLeft(x3, texts[kRequested]), rect.top, texts[kRequested]);
    painter.setFont(font());
    TextOut(painter, x4, rect.top, texts[kState]);

    if (IsMarked(record.data)) {
        painter.setPen(QPen(selected ? colors.text : GetSysColor(kColorHighlight, palette()), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(ToQRect(rect).adjusted(0, 0, -1, -1));
    }

    painter.restore();
    if (hasFocusRect)
        DrawFocusRect(painter, rect);
}

void AllocationList::mouseMoveEvent(QMouseEvent *event)
{
    OwnerDrawListBox::mouseMoveEvent(event);
    const BlockInfo *record = GetItemData(ItemAt(event->position().toPoint().y()));
    HoverRow(record ? record->data : nullptr);
}

bool AllocationList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Leave)
        HoverRow(nullptr);
    return OwnerDrawListBox::viewportEvent(event);
}

void AllocationList::HoverRow(const void *address)
{
    if (address == pointerRow_)
        return;
    pointerRow_ = address;
    emit rowHovered(address);
}
