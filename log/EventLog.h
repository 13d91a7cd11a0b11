// The event log on screen: one row per event in the order added, drawn in three columns (tag,
// thread, time and message) in the event's colour. The log keeps each event's fields and text
// compactly (LogEntries) and lets the event go. While the user looks at the end of the log, new
// entries keep it in view, the newest row whole, also when a wide entry brings up the horizontal
// scroll bar. An entry is measured and drawn by at most kShownLength characters of its display
// text, so that one huge line cannot freeze the window; the saved log keeps every character.
//
// A table view of uniform rows (platform::RowTable): adding a row lays out nothing but that row,
// and painting draws the rows in view only, at any length of the log
// (bench/views/list_choice_bench compares it with the other views).
#pragma once

#include "log/EventLogModel.h"
#include "platform/RowTable.h"

#include <QFontMetrics>

#include <optional>

class EventLog : public platform::RowTable {
    Q_OBJECT

public:
    explicit EventLog(QWidget *parent = nullptr);

    // Takes ownership of the event and keeps what it shows and saves; the event is destroyed
    // at once. Returns the new entry's position, or -1 for no event.
    int AddEvent(TraceEvent *event);
    // Empties the log and forgets the widest entry; the horizontal extent stays until a new
    // entry sets it.
    void Clear();
    int Count() const { return model_.Count(); }
    // Asks for a file name and writes every entry's log line, each followed by CR LF. A failure
    // shows string 106 ("Cannot open file …" with the path and the system's reason) and leaves
    // an existing file as it was.
    void SaveLog();

    // The entry, or nothing for an index out of range.
    std::optional<LogEntry> Entry(int index) const;
    // The entry's display text as its row draws it: whole, or its first kShownLength
    // characters and "…"; empty for an index out of range.
    QString ShownDisplayText(int index) const { return model_.ShownDisplayText(index); }

    int HorizontalExtent() const { return horizontalExtent_; }

    static constexpr qsizetype kShownLength = EventLogModel::kShownLength;

    int lineHeight = 0;         // one text line of the list's font; 0 until measured
    unsigned int maxExtent = 0; // widest display text since construction or Clear

    // Widths of "000  " and "00000000  " in the font of the first entry drawn; 0 until then.
    static int tagColumnWidth;
    static int threadColumnWidth;

protected:
    void changeEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void MeasureRows();
    void SetHorizontalExtent(int extent);
    bool EndInView(int viewportHeight) const;
    void ShowEnd();

    EventLogModel model_;
    int horizontalExtent_ = 0;
    int viewportHeight_ = 0; // before the latest resize
    // Measures display texts as a context without a selected font would: in the default font
    // of the widget's class, not the list's own.
    QFontMetrics defaultFontMetrics_;
};
