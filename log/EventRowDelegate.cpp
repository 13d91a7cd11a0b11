/*
 * Draws each row from the log's own entry rather than from the model's data. The two column widths
 * are statics of EventLog, measured once by the first row painted and then read for every row's
 * text stops.
 */
#include "log/EventRowDelegate.h"

#include "log/EventLog.h"
#include "platform/Gdi.h"

#include <QPainter>

EventRowDelegate::EventRowDelegate(EventLog &log) : QAbstractItemDelegate(&log), log_(log) {}

QSize EventRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {log_.HorizontalExtent(), log_.RowHeight()};
}

void EventRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    using namespace platform;
    const std::optional<LogEntry> entry = log_.Entry(index.row());
    // Leaves before the painter's state is saved, so save and restore stay paired.
    if (!entry)
        return;
    // Zero means not measured yet. The two blanks that end each sample are the gap between the
    // columns.
    if (EventLog::tagColumnWidth == 0) {
        const QFontMetrics metrics = painter->fontMetrics();
        EventLog::tagColumnWidth = TextExtent(metrics, QStringLiteral("000  "));
        EventLog::threadColumnWidth = TextExtent(metrics, QStringLiteral("00000000  "));
    }

    const QPalette &colours = log_.palette();
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const Rect rect = FromQRect(option.rect);
    painter->save();
    QColor background;
    QColor text;
    if (selected && log_.hasFocus()) {
        background = GetSysColor(kColorHighlight, colours);
        text = GetSysColor(kColorHighlightText, colours);
    } else if (selected) {
        background = GetSysColor(kColorBtnFace, colours);
        text = GetSysColor(kColorBtnText, colours);
    } else {
        background = GetSysColor(kColorWindow, colours);
        // The event's own colour shows only on an unselected row; a selected one takes the
        // palette's text colour, to go with its background.
        text = FromColorRef(entry->GetColor());
    }
    FillSolidRect(*painter, rect, background);
    painter->setPen(text);
    painter->setBackgroundMode(Qt::TransparentMode);
    const int left = rect.left;
    const int top = rect.top;
    TextOut(*painter, left, top, entry->GetTagText());
    TextOut(*painter, left + EventLog::tagColumnWidth, top, entry->GetThreadText());
    // With widths of 30 and 70 and the row at 0, the three texts start at 0, 30 and 100.
    TextOut(*painter, left + EventLog::tagColumnWidth + EventLog::threadColumnWidth, top, log_.ShownDisplayText(index.row()));
    if (log_.HasFocusRect(index))
        DrawFocusRect(*painter, rect);
    painter->restore();
}
