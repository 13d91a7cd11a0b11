#include "log/EventLog.h"

#include "log/EventRowDelegate.h"
#include "log/LogFile.h"
#include "platform/FileDialog.h"
#include "platform/Gdi.h"
#include "platform/MessageBox.h"
#include "platform/SystemError.h"
#include "platform/Text.h"

#include <QApplication>
#include <QFontInfo>
#include <QScrollBar>

#include <memory>

namespace {

// A font's cell height: the text height plus its internal leading, the space above the em
// square that accents use.
int CellHeight(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int internalLeading = std::max(0, metrics.height() - QFontInfo(font).pixelSize());
    return metrics.height() + internalLeading;
}

} // namespace

int EventLog::tagColumnWidth = 0;
int EventLog::threadColumnWidth = 0;

EventLog::EventLog(QWidget *parent) : RowTable(parent), defaultFontMetrics_(QApplication::font(this))
{
    SetRowModel(&model_);
    setItemDelegate(new EventRowDelegate(*this));
    MeasureRows();
}

void EventLog::MeasureRows()
{
    lineHeight = CellHeight(font());
    // Every event has one line.
    SetRowHeight(lineHeight);
}

int EventLog::AddEvent(TraceEvent *event)
{
    const std::unique_ptr<TraceEvent> owned(event);
    if (!owned)
        return -1;

    const bool endInView = EndInView(viewport()->height());
    const int position = Count();
    model_.Add(*owned);
    if (endInView)
        ShowEnd();

    const int width = platform::TextExtent(defaultFontMetrics_, ShownDisplayText(position));
    if (width > 0 && static_cast<unsigned>(width) > maxExtent) {
        maxExtent = static_cast<unsigned>(width);
        SetHorizontalExtent(width);
    }
    return position;
}

void EventLog::Clear()
{
    maxExtent = 0;
    model_.Clear();
}

void EventLog::SaveLog()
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
    const int error = logfile::WriteLogFile(*path, [this, &position](QString &line) {
        if (position >= Count())
            return false;
        line = model_.Entries().At(position++).GetLogLine();
        return true;
    });
    if (error != 0) {
        platform::ShowErrorMessage(
            this, platform::FormatResource(resources::StringId::FileOpenFailedBox, *path,
                                           platform::SystemErrorText(static_cast<std::uint32_t>(error))));
    }
}

std::optional<LogEntry> EventLog::Entry(int index) const
{
    if (index < 0 || index >= Count())
        return std::nullopt;
    return model_.Entries().At(index);
}

void EventLog::SetHorizontalExtent(int extent)
{
    horizontalExtent_ = std::max(0, extent);
    SetRowWidth(horizontalExtent_);
}

// The end is in view while the last row's top is above the viewport's bottom edge.
bool EventLog::EndInView(int viewportHeight) const
{
    return Count() == 0 || RowRect(Count() - 1).top() < viewportHeight;
}

// The last row whole at the bottom, or the list from its top when it is shorter than the view.
void EventLog::ShowEnd()
{
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(std::max(TopRow(), std::max(0, Count() - FullRowsInView())));
}

void EventLog::changeEvent(QEvent *event)
{
    RowTable::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        MeasureRows();
}

// A horizontal scroll bar that comes with a wide entry, or a lower window, takes the bottom of
// the viewport: when the end was in view before, the view follows so that it stays in view.
bool EventLog::viewportEvent(QEvent *event)
{
    const bool resized = event->type() == QEvent::Resize;
    const bool endWasInView = resized && Count() > 0 && EndInView(viewportHeight_);
    const bool handled = RowTable::viewportEvent(event);
    if (resized) {
        viewportHeight_ = viewport()->height();
        if (endWasInView && RowRect(Count() - 1).bottom() + 1 > viewportHeight_)
            ShowEnd();
    }
    return handled;
}
