// A single-selection, owner-drawn, fixed-height list box: the event log is written against it.
// It holds no items: the derived class keeps its own, typed and owned as it likes, draws row i
// from them, and tells the list when rows come or go. Every row has the same height, asked of
// MeasureRow once. Only the rows in view are painted, so painting costs the same for ten rows as
// for a million. The list keeps its own top index and horizontal offset; the scroll bars are
// brought in line at the next pass of the event loop, and assistive technology hears of moved
// rows once per pass, so that adding many rows in a row costs them nothing per row.
//
// Why the log is not on one of Qt's item views: bench/views/list_choice_bench builds the log and
// the allocation list on each (CPU time; a pass of the event loop and a paint included where the
// user would see the change; 15-core 2.6 GHz machine, loaded):
//                               list box      QListView     QTreeView     QTableView
//   log: add one event + show
//        at 10^3 / 10^6 entries  0.87/0.71 ms  0.56/22.5 ms  0.91/17.7 ms  0.73/1.13 ms
//   log: repaint, 10^3 / 10^6    0.25/0.26 ms  0.29/0.31 ms  0.32/0.32 ms  0.24/0.23 ms
//   log: heap bytes per event    71            193           184           193
// (QTableView with a hidden vertical header of fixed row height; the list box's bytes are the
// log's compact entries.) QListView and QTreeView lay the whole list out again after every
// insertion; QTableView does not, but its vertical header works out every row's position again
// after each insertion, so an add costs 0.4 ms more per million entries and grows without bound:
// a script of 512K failing lines took 43 s under --render on the table against 3 s here. Only
// the list box adds at the same cost at any length, so the log stays on it. The allocation list
// is refilled, never added to, and the table view serves it (views/AllocationList).
#pragma once

#include "views/ItemViewAccessible.h"
#include "views/Gdi.h"
#include "views/Rect.h"

#include <QAbstractScrollArea>
#include <QStringList>

class QPainter;

// Item state bits of a draw request.
enum RowState : unsigned {
    kRowSelected = 0x0001,
    kRowDisabled = 0x0004, // the whole list is disabled
    kRowFocus = 0x0010,    // the item carries the keyboard focus rectangle
};

struct RowPaint {
    QPainter &painter; // on the viewport, in viewport coordinates, the list's font selected
    int row;        // the row; -1: an empty list asks for its focus rectangle in the first row
    Rect rect;
    unsigned state; // RowState bits
};

struct RowMeasure {
    int row;     // 0 for the first row, or -1 in an empty list
    int height; // in: the font's line height; out: the height of every row
};

class OwnerDrawListBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit OwnerDrawListBox(QWidget *parent = nullptr);
    ~OwnerDrawListBox() override;

    // Removes every row and clears the selection. A derived class that holds rows empties its
    // own store and calls this.
    virtual void Clear();

    int Count() const { return count_; }

    // -1 when nothing is selected.
    int Selected() const { return curSel_; }
    // Selects the row (or nothing with -1) and scrolls it into view, without selectionChanged.
    // Returns the index, or -1 when it selected nothing.
    int Select(int index);

    int TopRow() const { return topIndex_; }
    // Scrolls so that the row is at the top, as far as the scroll range allows.
    void SetTopRow(int index);

    // In viewport coordinates; rows above the top index have negative tops. Empty for an
    // index out of range.
    Rect RowRect(int index);
    // The same in Qt's terms, for the list's users.
    QRect RowGeometry(int index) { return ToQRect(RowRect(index)); }
    Rect ClientRect() const;
    int RowHeight();
    // Rows that fit whole in the client area, at least one.
    int FullRowsInView();

    // Width in pixels the rows can be scrolled across; wider than the client it brings the
    // horizontal scroll bar.
    void SetHorizontalExtent(int extent);
    int HorizontalExtent() const { return horizontalExtent_; }

    // The texts the row draws, column by column, for assistive technology; empty for an index
    // out of range. Default: none.
    virtual QStringList RowTexts(int index) const;

signals:
    // The user changed the selection with the mouse or the keyboard. SetCurSel and the
    // list's own adjustments never emit it.
    void selectionChanged();

protected:
    // The derived class has put a row at `position` in its store (0..Count()). The selection
    // and the focus stay on the rows they marked; nothing is selected.
    void RowInserted(int position);

    virtual void DrawRow(const RowPaint &item) = 0;
    // Default: leaves the font's line height.
    virtual void MeasureRow(RowMeasure &item);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

    // The row at this height of the viewport, or -1 where there is none.
    int RowAt(int y);

private:
    friend class ListBoxAccessible;

    int MaxTopIndex();
    int MaxLeftOffset() const;
    void ClampOffsets();
    void ScheduleSync();
    void Sync();
    void EnsureVisible(int index);
    void SelectByUser(int index);

    int count_ = 0;
    int curSel_ = -1;
    int caret_ = 0; // the row with the focus rectangle
    int height_ = 0; // 0 until MeasureItem has been asked
    int horizontalExtent_ = 0;
    int topIndex_ = 0;
    int leftOffset_ = 0;
    // Assistive technology hears once per pass of the event loop that rows moved: a refill of
    // thousands of rows tells it of the first.
    ItemsMovedNotice rowsMoved_;
    bool syncPending_ = false;
    bool syncing_ = false; // the scroll bars' moves are ours, not the user's
};
