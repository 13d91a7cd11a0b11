#include "log/EventLogModel.h"

namespace {

// The first kShownLength characters of a longer text and a mark that it is cut. The cut falls
// between characters, never inside a surrogate pair.
QString CutForDisplay(QString text)
{
    constexpr qsizetype shown = EventLogModel::kShownLength;
    text.truncate(text.at(shown - 1).isHighSurrogate() ? shown - 1 : shown);
    text += QChar(0x2026); // …
    return text;
}

} // namespace

EventLogModel::EventLogModel(QObject *parent) : QAbstractTableModel(parent) {}

void EventLogModel::Add(const TraceEvent &event)
{
    const int row = entries_.Count();
    beginInsertRows({}, row, row);
    entries_.Add(event);
    endInsertRows();
}

void EventLogModel::Clear()
{
    beginResetModel();
    entries_.Clear();
    endResetModel();
}

QString EventLogModel::ShownDisplayText(int row) const
{
    if (row < 0 || row >= Count())
        return {};
    const LogEntry entry = entries_.At(row);
    // Only what can be shown is taken from the store: a huge message is not copied to draw it.
    const QString time = entry.timed ? TraceEvent::TimeText(entry.time) : QString();
    QString shown = time + entries_.MessagePrefix(row, kShownLength + 1);
    return shown.size() > kShownLength ? CutForDisplay(std::move(shown)) : shown;
}

int EventLogModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Count(); }

int EventLogModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 1; }

QVariant EventLogModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= Count() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    const LogEntry entry = entries_.At(index.row());
    QStringList texts;
    for (const QString &text : {entry.GetTagText(), entry.GetThreadText(), ShownDisplayText(index.row())}) {
        if (const QString trimmed = text.trimmed(); !trimmed.isEmpty())
            texts << trimmed;
    }
    return texts.join(u' ');
}

Qt::ItemFlags EventLogModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}
