#include "log/EventLog.h"

#include "log/LogFile.h"
#include "widgets/FileDialog.h"
#include "views/Gdi.h"
#include "widgets/MessageBox.h"
#include "platform/SystemError.h"
#include "resources/Text.h"

#include <QApplication>
#include <QFontInfo>
#include <QPainter>
#include <QResizeEvent>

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

// The first kShownLength characters of a longer text and a mark that it is cut. The cut falls
// between characters, never inside a surrogate pair.
QString CutForDisplay(QString text)
{
    constexpr qsizetype shown = EventLog::kShownLength;
    text.truncate(text.at(shown - 1).isHighSurrogate() ? shown - 1 : shown);
    text += QChar(0x2026); // …
    return text;
}

} // namespace

int EventLog::tagColumnWidth = 0;
int EventLog::threadColumnWidth = 0;

EventLog::EventLog(QWidget *parent) : OwnerDrawListBox(parent), defaultFontMetrics_(QApplication::font(this)) {}

int EventLog::AddEvent(TraceEvent *event)
{
    const std::unique_ptr<TraceEvent> owned(event);
    if (!owned)
        return -1;

    const int count = Count();
    const bool endInView = count == 0 || RowRect(count - 1).top < ClientRect().bottom;
    entries_.Add(*owned);
    const int position = count;
    RowInserted(position);
    if (endInView)
        ShowEnd();

    const int width = TextExtent(defaultFontMetrics_, ShownDisplayText(position));
    if (width > 0 && static_cast<unsigned>(width) > maxExtent) {
        maxExtent = static_cast<unsigned>(width);
        SetHorizontalExtent(width);
    }
    return position;
}

// The newest entry whole at the bottom of the client area, as far as the list reaches.
void EventLog::ShowEnd()
{
    const int count = Count();
    if (count > 0 && RowRect(count - 1).bottom > ClientRect().bottom)
        SetTopRow(std::max(TopRow(), count - FullRowsInView()));
}

void EventLog::Clear()
{
    maxExtent = 0;
    OwnerDrawListBox::Clear();
    entries_.Clear();
    shaped_.Clear();
}

std::optional<LogEntry> EventLog::Entry(int index) const
{
    if (index < 0 || index >= Count())
        return std::nullopt;
    return entries_.At(index);
}

QString EventLog::ShownDisplayText(int index) const
{
    if (index < 0 || index >= Count())
        return {};
    // Only what can be shown is taken from the store: a huge message is not copied to draw it.
    const QString time = entries_.IsTimed(index) ? TraceEvent::TimeText(entries_.Time(index)) : QString();
    QString shown = time + entries_.MessagePrefix(index, kShownLength + 1);
    return shown.size() > kShownLength ? CutForDisplay(std::move(shown)) : shown;
}

void EventLog::SaveLog()
{
    FileDialogRequest request;
    request.save = true;
    request.title = resources::LoadText(resources::StringId::SaveLogTitle);
    request.filter = resources::LoadText(resources::StringId::LogFileFilter);
    request.defaultExtension = QStringLiteral("log");
    const std::optional<QString> path = ChooseFile(this, request);
    if (!path)
        return;

    int position = 0;
    const int error = logfile::WriteLogFile(*path, [this, &position](QString &line) {
        if (position >= Count())
            return false;
        line = entries_.At(position++).GetLogLine();
        return true;
    });
    if (error != 0) {
        ShowErrorMessage(
            this, resources::FormatResource(resources::StringId::FileOpenFailedBox, *path,
                                           platform::SystemErrorText(static_cast<std::uint32_t>(error))));
    }
}

QStringList EventLog::RowTexts(int index) const
{
    const std::optional<LogEntry> entry = Entry(index);
    if (!entry)
        return {};
    return {entry->GetTagText(), entry->GetThreadText(), ShownDisplayText(index)};
}

void EventLog::MeasureRow(RowMeasure &row)
{
    if (lineHeight == 0)
        lineHeight = CellHeight(font());
    // Every event has one line.
    row.height = lineHeight;
}

void EventLog::DrawRow(const RowPaint &row)
{
    QPainter &painter = row.painter;
    if (tagColumnWidth == 0) {
        const QFontMetrics metrics = painter.fontMetrics();
        tagColumnWidth = TextExtent(metrics, QStringLiteral("000  "));
        threadColumnWidth = TextExtent(metrics, QStringLiteral("00000000  "));
    }

    const QPalette &colours = palette();
    if (row.row == -1) {
        FillSolidRect(painter, row.rect, GetSysColor(kColorWindow, colours));
        if (row.state & kRowFocus)
            DrawFocusRect(painter, row.rect);
        return;
    }

    const LogEntry entry = entries_.At(row.row);
    painter.save();
    QColor background;
    QColor text;
    if ((row.state & kRowSelected) && hasFocus()) {
        background = GetSysColor(kColorHighlight, colours);
        text = GetSysColor(kColorHighlightText, colours);
    } else if (row.state & kRowSelected) {
        background = GetSysColor(kColorBtnFace, colours);
        text = GetSysColor(kColorBtnText, colours);
    } else {
        background = GetSysColor(kColorWindow, colours);
        text = FromColorRef(entry.GetColor());
    }
    FillSolidRect(painter, row.rect, background);
    painter.setPen(text);
    painter.setBackgroundMode(Qt::TransparentMode);
    const int left = row.rect.left;
    const int top = row.rect.top;
    shaped_.Draw(painter, left, top, entry.GetTagText());
    shaped_.Draw(painter, left + tagColumnWidth, top, entry.GetThreadText());
    shaped_.Draw(painter, left + tagColumnWidth + threadColumnWidth, top, ShownDisplayText(row.row));
    if (row.state & kRowFocus)
        DrawFocusRect(painter, row.rect);
    painter.restore();
}

// A horizontal scroll bar that comes with a wide entry, or a lower window, takes the bottom of
// the client area: when the end was in view before, the view follows so that it stays in view.
void EventLog::resizeEvent(QResizeEvent *event)
{
    const int count = Count();
    const bool endWasInView = count > 0 && RowRect(count - 1).top < viewportHeight_;
    OwnerDrawListBox::resizeEvent(event);
    viewportHeight_ = ClientRect().bottom;
    if (endWasInView)
        ShowEnd();
}
