/*
 * Draws and orders the rows of an owner-drawn list whose item pointers are BlockInfo records.
 * CompareItem supplies the sort order, DrawItem paints one row from its record, and DeleteItem
 * frees the record. The static ItemTexts feeds both the painting and the accessible texts, so the
 * two agree. SetMarkedRows sorts its rows because DrawItem looks them up by binary search.
 */
#include "views/CAllocationDisplay.h"

#include "heap/MyHeap.h"
#include "platform/Gdi.h"
#include "platform/Text.h"
#include "views/ChangeMarks.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>

namespace {

// Needs a non-null item: callers whose index may be out of range test the pointer first.
const BlockInfo &Record(const void *item) { return *static_cast<const BlockInfo *>(item); }

struct ItemColors {
    QColor fill;
    QColor text;
};

// Enabling outranks focus: a disabled selected row is grey whether or not the list has the focus,
// and the highlight colours need both.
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

} // namespace

CAllocationDisplay::CAllocationDisplay(QWidget *parent) : OwnerDrawListBox(Order::Sorted, parent) {}

CAllocationDisplay::~CAllocationDisplay() { ResetContent(); }

int CAllocationDisplay::SelectByAddress(const void *address)
{
    for (int i = 0; i < GetCount(); ++i) {
        if (Record(GetItemData(i)).data == address) {
            SetCurSel(i);
            return i;
        }
    }
    SetCurSel(-1);
    return -1;
}

CAllocationDisplay::ColumnTexts CAllocationDisplay::ItemTexts(const BlockInfo &record)
{
    return {platform::FormatText(QStringLiteral("%p "), record.data),
            platform::FormatText(QStringLiteral("%Id "), record.size),
            platform::FormatText(QStringLiteral("%Id "), record.requested),
            platform::LoadText(record.requested != 0 ? resources::StringId::Allocated : resources::StringId::Free)};
}

CAllocationDisplay::ColumnTexts CAllocationDisplay::ItemTexts(int index) const
{
    const void *item = GetItemData(index);
    return item ? ItemTexts(Record(item)) : ColumnTexts{};
}

QStringList CAllocationDisplay::AccessibleItemTexts(int index) const
{
    // ItemTexts would return four empty strings for such an index; a reader gets an empty list
    // instead.
    if (!GetItemData(index))
        return {};
    const ColumnTexts texts = ItemTexts(index);
    return QStringList(texts.begin(), texts.end());
}

void CAllocationDisplay::DrawItem(const platform::DrawItemStruct &item)
{
    using namespace platform;
    QPainter &painter = item.painter;
    const Rect &rect = item.itemRect;
    const bool hasFocusRect = (item.itemState & kItemFocus) != 0;

    // An id of -1 carries no record, so itemData must not be read: only background and focus
    // rectangle are painted.
    if (item.itemId == -1) {
        FillSolidRect(painter, rect, GetSysColor(kColorWindow, palette()));
        if (hasFocusRect)
            DrawFocusRect(painter, rect);
        return;
    }

    // The matching restore comes before the focus rectangle, which is thus drawn without the pen
    // and background mode set here.
    painter.save();
    const ItemColors colors =
        ColorsFor((item.itemState & kItemSelected) != 0, isEnabled(), hasFocus(), palette());
    FillSolidRect(painter, rect, colors.fill);
    painter.setBackgroundMode(Qt::TransparentMode);

    // The stops depend on the font alone, so every row's columns line up whatever its values.
    const QFontMetrics metrics = painter.fontMetrics();
    const int w1 = TextExtent(metrics, FormatText(QStringLiteral("%p  "), nullptr));
    // With characters 8 pixels wide this is 64 pixels; a six-digit size and its one trailing blank
    // take 56, leaving a blank's width free on the left.
    const int w2 = TextExtent(metrics, QStringLiteral("000000  "));
    const int ws = TextExtent(metrics, QStringLiteral(" "));
    // The first three stops are right edges of numbers, and x4 is the left edge of the state word.
    // With rect.left 0, w1 144, w2 64 and ws 8 they fall at 144, 208, 272 and 280.
    const int x1 = rect.left + w1;
    const int x2 = x1 + w2;
    const int x3 = x2 + w2;
    const int x4 = x3 + ws;

    const ColumnTexts texts = ItemTexts(Record(item.itemData));
    const QPen textPen(colors.text);
    const QPen linePen(Qt::black, 1);
    LineCursor line(painter);

    // Text and lines share the painter's pen, so it is switched before each; the lines stay black
    // even where a selected row has another text colour.
    painter.setPen(textPen);
    TextOut(painter, x1, rect.top, texts[kAddress], TextAlign::Right);
    painter.setPen(linePen);
    line.MoveTo(x1, rect.top);
    // The end pixel is not drawn, so the line stops at rect.bottom - 1 and stays inside the row.
    line.LineTo(x1, rect.bottom);

    painter.setPen(textPen);
    TextOut(painter, x2, rect.top, texts[kSize], TextAlign::Right);
    painter.setPen(linePen);
    line.MoveTo(x2, rect.top);
    line.LineTo(x2, rect.bottom);

    painter.setPen(textPen);
    TextOut(painter, x3, rect.top, texts[kRequested], TextAlign::Right);
    TextOut(painter, x4, rect.top, texts[kState], TextAlign::Left);

    // Drawn after the fill, texts and lines so that the mark lies on top of them.
    if (std::binary_search(markedRows.begin(), markedRows.end(), static_cast<std::size_t>(item.itemId)))
        DrawRowChangeMark(painter, rect);
    painter.restore();
    if (hasFocusRect)
        DrawFocusRect(painter, rect);
}

void CAllocationDisplay::SetMarkedRows(std::vector<std::size_t> rows)
{
    std::sort(rows.begin(), rows.end());
    markedRows = std::move(rows);
    viewport()->update();
}

int CAllocationDisplay::CompareItem(const void *item1, const void *item2) const
{
    // Compared as integers and not subtracted, since the difference of two addresses may not fit
    // in an int.
    const auto a = reinterpret_cast<std::uintptr_t>(Record(item1).data);
    const auto b = reinterpret_cast<std::uintptr_t>(Record(item2).data);
    return a < b ? -1 : a > b ? 1 : 0;
}

// The cast restores the real type, without which delete would be undefined; records must therefore
// be created with plain new.
void CAllocationDisplay::DeleteItem(void *item) { delete static_cast<BlockInfo *>(item); }
