// The event log on screen: one entry per TraceEvent in the order added, drawn in three columns
// (tag, thread, time and message) in the event's colour. The list owns its events and deletes
// each one when its entry goes. While the user looks at the end of the log, new entries keep
// it in view.
#pragma once

#include "platform/OwnerDrawListBox.h"

#include <QFontMetrics>

class TraceEvent;

class CTraceList : public platform::OwnerDrawListBox {
    Q_OBJECT

public:
    explicit CTraceList(QWidget *parent = nullptr);
    // Destroys the window here, while DeleteItem is still this class's, so every event goes.
    ~CTraceList() override;

    // Takes ownership of the event in every case. Returns the new entry's position, or -1
    // (the event destroyed at once) when the list window no longer exists.
    int AddEvent(TraceEvent *event);
    // Empties the list, destroying every event, and forgets the widest entry; the horizontal
    // extent stays until a new entry sets it.
    void ResetContent();
    // Asks for a file name and writes every entry's log line, each followed by CR LF. A failure
    // shows string 106 with the path and the system's reason, and leaves an existing file as
    // it was.
    void SaveLog();

    // The entry's tag, thread and display texts, as its row draws them.
    QStringList AccessibleItemTexts(int index) const override;

    int lineHeight = 0;         // one text line of the list's font; 0 until measured
    unsigned int maxExtent = 0; // widest display text since construction or ResetContent

    // Widths of "000  " and "00000000  " in the font of the first entry drawn; 0 until then.
    static int tagColumnWidth;
    static int threadColumnWidth;

protected:
    void MeasureItem(platform::MeasureItemStruct &item) override;
    void DrawItem(const platform::DrawItemStruct &item) override;
    void DeleteItem(void *itemData) override;

private:
    // Measures display texts as a context without a selected font would: in the default font
    // of the widget's class, not the list's own.
    QFontMetrics defaultFontMetrics_;
};
