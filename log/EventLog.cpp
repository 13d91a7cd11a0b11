#include "log/EventLog.h"

#include "events/TraceEvent.h"
#include "log/LogFile.h"
#include "platform/FileDialog.h"
#include "views/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/SystemError.h"
#include "resources/Text.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QResizeEvent>

namespace {

// A font's cell height: the text height plus its internal leading, the space above the em
// square that accents use.
int CellHeight(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int internalLeading = std::max(0, metrics.height() - QFontInfo(font).pixelSize());
    return metrics.height() + internalLeading;
}

// The first kShownLength characters of a longer text and a mark that it is cut. The cut falls
// between characters, never inside a surrogate pair.
QString CutForDisplay(QString text)
{
    const qsizetype length =
        text.at(EventLog::kShownLength - 1).isHighSurrogate() ? EventLog::kShownLength - 1 : EventLog::kShownLength;
    text.truncate(length);
    text += QChar(0x2026); // …
    text.squeeze();
    return text;
}

} // namespace

int EventLog::tagColumnWidth = 0;
int EventLog::threadColumnWidth = 0;

EventLog::EventLog(QWidget *parent) : OwnerDrawListBox(parent), defaultFontMetrics_(QApplication::font(this)) {}

int EventLog::AddEvent(TraceEvent *event)
{
    std::unique_ptr<TraceEvent> owned(event);
    if (!owned || !IsWindow())
        return -1;

    const int count = GetCount();
    const bool endInView = count == 0 || GetItemRect(count - 1).top < GetClientRect().bottom;

    QString shown = owned->GetDisplayText();
    if (shown.size() > kShownLength) {
        shown = CutForDisplay(std::move(shown));
        cutTexts_.emplace(owned.get(), shown);
    }
    const int position = count;
    events_.push_back(std::move(owned));
    RowInserted(position);

    if (endInView && GetItemRect(position).bottom >= GetClientRect().bottom) {
        const int top = GetTopIndex();
        if (top + 1 < GetCount())
            SetTopIndex(top + 1);
    }

    const int width = platform::TextExtent(defaultFontMetrics_, shown);
    if (width > 0 && static_cast<unsigned>(width) > maxExtent) {
        maxExtent = static_cast<unsigned>(width);
        SetHorizontalExtent(width);
    }
    return position;
}

void EventLog::ResetContent()
{
    maxExtent = 0;
    OwnerDrawListBox::ResetContent();
    cutTexts_.clear();
    events_.clear();
}

const TraceEvent *EventLog::GetItemData(int index) const
{
    return index >= 0 && index < GetCount() ? events_[static_cast<std::size_t>(index)].get() : nullptr;
}

QString EventLog::ShownDisplayText(int index) const
{
    const TraceEvent *event = GetItemData(index);
    if (!event)
        return {};
    const auto cut = cutTexts_.find(event);
    return cut != cutTexts_.end() ? cut->second : event->GetDisplayText();
}

void EventLog::SaveLog()
{
    platform::FileDialogRequest request;
    request.save = true;
    request.title = resources::LoadText(resources::StringId::SaveLogTitle);
    request.filter = resources::LoadText(resources::StringId::LogFileFilter);
    request.defaultExtension = QStringLiteral("log");
    const std::optional<QString> path = platform::ChooseFile(this, request);
    if (!path)
        return;

    int position = 0;
    const int error = logfile::WriteLogFile(*path, [this, &position](QString &line) {
        if (position >= GetCount())
            return false;
        line = events_[static_cast<std::size_t>(position++)]->GetLogLine();
        return true;
    });
    if (error != 0) {
        platform::ShowErrorMessage(
            this, resources::FormatResource(resources::StringId::FileOpenFailedBox, *path,
                                           platform::SystemErrorText(static_cast<std::uint32_t>(error))));
    }
}

QStringList EventLog::AccessibleItemTexts(int index) const
{
    const TraceEvent *event = GetItemData(index);
    if (!event)
        return {};
    return {event->GetTagText(), event->GetThreadText(), ShownDisplayText(index)};
}

void EventLog::MeasureItem(platform::MeasureItemStruct &item)
{
    if (lineHeight == 0)
        lineHeight = CellHeight(font());
    // The list measures once, possibly before it holds an event; every event has one line.
    const TraceEvent *event = GetItemData(item.itemId);
    item.itemHeight = (event ? event->GetLineCount() : 1) * lineHeight;
}

void EventLog::DrawItem(const platform::DrawItemStruct &item)
{
    using namespace platform;
    QPainter &painter = item.painter;
    if (tagColumnWidth == 0) {
        const QFontMetrics metrics = painter.fontMetrics();
        tagColumnWidth = TextExtent(metrics, QStringLiteral("000  "));
        threadColumnWidth = TextExtent(metrics, QStringLiteral("00000000  "));
    }

    const QPalette &colours = palette();
    if (item.itemId == -1) {
        FillSolidRect(painter, item.itemRect, GetSysColor(kColorWindow, colours));
        if (item.itemState & kItemFocus)
            DrawFocusRect(painter, item.itemRect);
        return;
    }

    const TraceEvent &event = *events_[static_cast<std::size_t>(item.itemId)];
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
        text = FromColorRef(event.GetColor());
    }
    FillSolidRect(painter, item.itemRect, background);
    painter.setPen(text);
    painter.setBackgroundMode(Qt::TransparentMode);
    const int left = item.itemRect.left;
    const int top = item.itemRect.top;
    TextOut(painter, left, top, event.GetTagText());
    TextOut(painter, left + tagColumnWidth, top, event.GetThreadText());
    TextOut(painter, left + tagColumnWidth + threadColumnWidth, top, ShownDisplayText(item.itemId));
    if (item.itemState & kItemFocus)
        DrawFocusRect(painter, item.itemRect);
    painter.restore();
}

// A horizontal scroll bar that comes with a wide entry, or a lower window, takes the bottom of
// the client area: when the end was in view before, the view follows so that it stays in view.
void EventLog::resizeEvent(QResizeEvent *event)
{
    const int count = GetCount();
    const bool endWasInView = count > 0 && GetItemRect(count - 1).top < viewportHeight_;
    OwnerDrawListBox::resizeEvent(event);
    viewportHeight_ = GetClientRect().bottom;
    if (endWasInView && GetItemRect(count - 1).bottom > viewportHeight_)
        SetTopIndex(std::max(GetTopIndex(), count - FullRowsInView()));
}
