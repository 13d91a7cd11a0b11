/*
 * Shows trace events in an owner-drawn list box that holds each event as untyped item data, which
 * the measuring, drawing, saving and deleting code casts back to TraceEvent. AddEvent passes an
 * event to the list, scrolls if the end was in view and widens the horizontal extent. Painting
 * reads the event again on each draw, so it must live as long as its entry. The column widths are
 * static: the first list to draw an entry or an empty row fixes them for all lists of this class.
 */
#include "log/CTraceList.h"

#include "events/TraceEvent.h"
#include "log/LogFile.h"
#include "platform/FileDialog.h"
#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>

#include <memory>

namespace {

// A font's cell height: the text height plus its internal leading, the space above the em
// square that accents use.
int CellHeight(const QFont &font)
{
    const QFontMetrics metrics(font);
    // A height of 16 with a pixel size of 13 gives a leading of 3 and a cell of 19; a height below
    // the pixel size counts as no leading.
    const int internalLeading = std::max(0, metrics.height() - QFontInfo(font).pixelSize());
    return metrics.height() + internalLeading;
}

} // namespace

int CTraceList::tagColumnWidth = 0;
int CTraceList::threadColumnWidth = 0;

CTraceList::CTraceList(QWidget *parent)
    : OwnerDrawListBox(Order::Unsorted, parent), defaultFontMetrics_(QApplication::font(this))
{
}

CTraceList::~CTraceList() { DestroyWindow(); }

int CTraceList::AddEvent(TraceEvent *event)
{
    std::unique_ptr<TraceEvent> owned(event);
    if (!owned || !IsWindow())
        return -1;

    const int count = GetCount();
    // Taken before the insertion, while the last entry is still the old one. Its top edge decides,
    // so a partly visible last row still counts as in view.
    const bool endInView = count == 0 || GetItemRect(count - 1).top < GetClientRect().bottom;

    const int position = AddString(owned.get());
    if (position < 0)
        return -1;
    // From here the list owns the event and DeleteItem destroys it; released any earlier, a failed
    // AddString would leak it. The raw pointer stays usable below.
    owned.release();

    if (endInView && GetItemRect(position).bottom >= GetClientRect().bottom) {
        const int top = GetTopIndex();
        if (top + 1 < GetCount())
            SetTopIndex(top + 1);
    }

    const int width = platform::TextExtent(defaultFontMetrics_, event->GetDisplayText());
    // The sign test comes first because a negative width cast to unsigned would pass as a huge
    // maximum.
    if (width > 0 && static_cast<unsigned>(width) > maxExtent) {
        maxExtent = static_cast<unsigned>(width);
        SetHorizontalExtent(width);
    }
    return position;
}

void CTraceList::ResetContent()
{
    maxExtent = 0;
    OwnerDrawListBox::ResetContent();
}

void CTraceList::SaveLog()
{
    platform::FileDialogRequest request;
    request.save = true;
    request.title = platform::LoadText(resources::StringId::SaveLogTitle);
    request.filter = platform::LoadText(resources::StringId::LogFileFilter);
    request.defaultExtension = QStringLiteral("log");
    const std::optional<QString> path = platform::ChooseFile(this, request);
    if (!path)
        return;

    int position = 0;
    // The writer pulls one line per call until the callback returns false: three entries yield
    // positions 0, 1 and 2, then the end.
    const int error = logfile::WriteLogFile(*path, [this, &position](QString &line) {
        if (position >= GetCount())
            return false;
        line = static_cast<const TraceEvent *>(GetItemData(position++))->GetLogLine();
        return true;
    });
    if (error != 0) {
        platform::ShowErrorMessage(
            this, platform::FormatResource(resources::StringId::FileOpenFailedBox, *path,
                                           platform::SystemErrorText(static_cast<std::uint32_t>(error))));
    }
}

QStringList CTraceList::AccessibleItemTexts(int index) const
{
    const auto *event = static_cast<const TraceEvent *>(GetItemData(index));
    if (!event)
        return {};
    return {event->GetTagText(), event->GetThreadText(), event->GetDisplayText()};
}

void CTraceList::MeasureItem(platform::MeasureItemStruct &item)
{
    if (lineHeight == 0)
        lineHeight = CellHeight(font());
    // The list measures once, possibly before it holds an event; every event has one line.
    const auto *event = static_cast<const TraceEvent *>(item.itemData);
    item.itemHeight = (event ? event->GetLineCount() : 1) * lineHeight;
}

void CTraceList::DrawItem(const platform::DrawItemStruct &item)
{
    using namespace platform;
    QPainter &painter = item.painter;
    // Both widths are set together, so testing one for 0 is enough.
    if (tagColumnWidth == 0) {
        const QFontMetrics metrics = painter.fontMetrics();
        tagColumnWidth = TextExtent(metrics, QStringLiteral("000  "));
        threadColumnWidth = TextExtent(metrics, QStringLiteral("00000000  "));
    }

    const QPalette &colours = palette();
    // An item id of -1 means there is no entry to draw, so this branch must return before the item
    // data is dereferenced.
    if (item.itemId == -1) {
        FillSolidRect(painter, item.itemRect, GetSysColor(kColorWindow, colours));
        if (item.itemState & kItemFocus)
            DrawFocusRect(painter, item.itemRect);
        return;
    }

    const auto *event = static_cast<const TraceEvent *>(item.itemData);
    painter.save();
    QColor background;
    QColor text;
    if ((item.itemState & kItemSelected) && hasFocus()) {
        background = GetSysColor(kColorHighlight, colours);
        text = GetSysColor(kColorHighlightText, colours);
    } else if (item.itemState & kItemSelected) {
        background = GetSysColor(kColorBtnFace, colours);
        text = GetSysColor(kColorBtnText, colours);
    } else {
        background = GetSysColor(kColorWindow, colours);
        text = FromColorRef(event->GetColor());
    }
    // The fill must precede the text, which is drawn transparently and would otherwise land on the
    // old pixels.
    FillSolidRect(painter, item.itemRect, background);
    painter.setPen(text);
    painter.setBackgroundMode(Qt::TransparentMode);
    const int left = item.itemRect.left;
    const int top = item.itemRect.top;
    TextOut(painter, left, top, event->GetTagText());
    // With column widths of 30 and 60 and a left edge of 2, the three texts start at 2, 32 and 92.
    TextOut(painter, left + tagColumnWidth, top, event->GetThreadText());
    TextOut(painter, left + tagColumnWidth + threadColumnWidth, top, event->GetDisplayText());
    if (item.itemState & kItemFocus)
        DrawFocusRect(painter, item.itemRect);
    painter.restore();
}

void CTraceList::DeleteItem(void *itemData)
{
    // The cast is needed for the event's destructor to run; deleting through void * is undefined.
    delete static_cast<TraceEvent *>(itemData);
}
