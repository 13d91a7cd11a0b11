// The log's rows: one per entry, in the order added, one column (the row's delegate draws the
// tag, the thread and the display text at their stops). Appending tells the view of one row at
// the end, which a table view with fixed row heights takes in without laying out the others.
#pragma once

#include "log/LogEntries.h"

#include <QAbstractTableModel>

class EventLogModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit EventLogModel(QObject *parent = nullptr);

    void Add(const TraceEvent &event);
    void Clear();
    const LogEntries &Entries() const { return entries_; }
    int Count() const { return entries_.Count(); }

    // The display text as the row draws it: whole, or its first kShownLength characters and
    // "…"; empty for a row out of range.
    QString ShownDisplayText(int row) const;
    static constexpr qsizetype kShownLength = 1024;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // The display and accessible text: the tag, thread and shown display texts without the
    // blanks that keep them apart on screen.
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    LogEntries entries_;
};
