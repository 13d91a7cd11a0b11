// The event log on screen: one entry per TraceEvent in the order added, drawn in three columns
// (tag, thread, time and message) in the event's colour. The list owns its events; each goes
// with its entry. While the user looks at the end of the log, new entries keep it in view, also
// when a wide entry brings up the horizontal scroll bar. An entry is measured and drawn by at
// most kShownLength characters of its display text, so that one huge line cannot freeze the
// window; the saved log keeps every character.
#pragma once

#include "platform/OwnerDrawListBox.h"

#include "events/TraceEvent.h"

#include <QFontMetrics>

#include <memory>
#include <unordered_map>
#include <vector>

class EventLog : public platform::OwnerDrawListBox {
    Q_OBJECT

public:
    explicit EventLog(QWidget *parent = nullptr);

    // Takes ownership of the event in every case. Returns the new entry's position, or -1
    // (the event destroyed at once) when the list window no longer exists.
    int AddEvent(TraceEvent *event);
    // Empties the list, destroying every event, and forgets the widest entry; the horizontal
    // extent stays until a new entry sets it.
    void ResetContent() override;
    // Asks for a file name and writes every entry's log line, each followed by CR LF. A failure
    // shows string 106 with the path and the system's reason, and leaves an existing file as
    // it was.
    void SaveLog();

    // The entry's event, or null for an index out of range.
    const TraceEvent *GetItemData(int index) const;
    // The entry's display text as its row draws it: whole, or its first kShownLength
    // characters and "…"; empty for an index out of range.
    QString ShownDisplayText(int index) const;
    // The entry's tag, thread and display texts, as its row draws them.
    QStringList AccessibleItemTexts(int index) const override;

    static constexpr qsizetype kShownLength = 1024;

    int lineHeight = 0;         // one text line of the list's font; 0 until measured
    unsigned int maxExtent = 0; // widest display text since construction or ResetContent

    // Widths of "000  " and "00000000  " in the font of the first entry drawn; 0 until then.
    static int tagColumnWidth;
    static int threadColumnWidth;

protected:
    void MeasureItem(platform::MeasureItemStruct &item) override;
    void DrawItem(const platform::DrawItemStruct &item) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::vector<std::unique_ptr<TraceEvent>> events_;
    // The display texts that were too long to show whole, as shown; the others are asked of
    // their event at each draw.
    std::unordered_map<const TraceEvent *, QString> cutTexts_;
    int viewportHeight_ = 0; // before the latest resize
    // Measures display texts as a context without a selected font would: in the default font
    // of the widget's class, not the list's own.
    QFontMetrics defaultFontMetrics_;
};
