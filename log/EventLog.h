// The event log on screen: one entry per event in the order added, drawn in three columns (tag,
// thread, time and message) in the event's colour. The log keeps each event's fields and text
// compactly (LogEntries) and lets the event go. While the user looks at the end of the log, new
// entries keep it in view with the newest entry whole, also when a wide entry brings up the
// horizontal scroll bar. An entry is measured and drawn by at most kShownLength characters of
// its display text, so that one huge line cannot freeze the window; the saved log keeps every
// character.
//
// The log stays on the owner-drawn list box, not on Qt's QTableView as the allocation list is:
// the table's vertical header works out every row's position again after each insertion, so an
// add costs 0.4 ms more per million entries (add and show at 10^3 / 10^6 entries: table 0.73 /
// 1.13 ms, list box 0.87 / 0.71 ms; a script of 512K failing lines took 43 s under --render on
// the table, 3 s on the list box). log/OwnerDrawListBox.h has the whole comparison.
#pragma once

#include "log/LogEntries.h"
#include "log/OwnerDrawListBox.h"
#include "views/ShapedText.h"

#include <QFontMetrics>

#include <optional>

class EventLog : public OwnerDrawListBox {
    Q_OBJECT

public:
    explicit EventLog(QWidget *parent = nullptr);

    // Takes ownership of the event and keeps what it shows and saves; the event is destroyed
    // at once. Returns the new entry's position, or -1 for no event.
    int AddEvent(TraceEvent *event);
    // Empties the list and forgets the widest entry; the horizontal extent stays until a new
    // entry sets it.
    void Clear() override;
    // Asks for a file name and writes every entry's log line, each followed by CR LF. A failure
    // shows string 106 ("Cannot open file …" with the path and the system's reason) and leaves
    // an existing file as it was.
    void SaveLog();

    // The entry, or nothing for an index out of range.
    std::optional<LogEntry> Entry(int index) const;
    // The entry's display text as its row draws it: whole, or its first kShownLength
    // characters and "…"; empty for an index out of range.
    QString ShownDisplayText(int index) const;
    // The entry's tag, thread and display texts, as its row draws them.
    QStringList RowTexts(int index) const override;

    static constexpr qsizetype kShownLength = 1024;

    int lineHeight = 0;         // one text line of the list's font; 0 until measured
    unsigned int maxExtent = 0; // widest display text since construction or Clear

    // Widths of "000  " and "00000000  " in the font of the first entry drawn; 0 until then.
    static int tagColumnWidth;
    static int threadColumnWidth;

protected:
    void MeasureRow(RowMeasure &row) override;
    void DrawRow(const RowPaint &row) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void ShowEnd();

    LogEntries entries_;
    // The rows' texts, shaped once: a repaint of the rows in view shapes nothing again.
    ShapedTextCache shaped_;
    int viewportHeight_ = 0; // before the latest resize
    // Measures display texts as a context without a selected font would: in the default font
    // of the widget's class, not the list's own.
    QFontMetrics defaultFontMetrics_;
};
