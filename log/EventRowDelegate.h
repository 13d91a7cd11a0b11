// Paints one row of the event log: the row's colours for its selection and the log's focus
// (the event's own colour otherwise), the tag, thread and display texts at their stops, and
// the focus rectangle.
#pragma once

#include <QAbstractItemDelegate>

class EventLog;

class EventRowDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit EventRowDelegate(EventLog &log);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    EventLog &log_;
};
