// A single-selection list box whose items are opaque pointers drawn, compared and deleted by the
// derived class: the owner-drawn, fixed-height list that the log and the allocation list are
// written against. Every item has the same height, asked of MeasureItem once. Only the rows in
// view are painted, so painting costs the same for ten items as for a million. The list keeps
// its own top index and horizontal offset; the scroll bars are brought in line at the next
// pass of the event loop, so that adding many items in a row costs them nothing per item.
//
// Ownership of item data: the list calls DeleteItem for every item that leaves it (DeleteString,
// ResetContent, DestroyWindow). A virtual call from this class's destructor would no longer
// reach the derived class, so a derived class that owns its item data empties the list in its
// own destructor, with ResetContent() or DestroyWindow(); whatever is left when this class's
// destructor runs is dropped without DeleteItem.
#pragma once

#include "platform/Rect.h"

#include <QAbstractScrollArea>
#include <QStringList>

#include <vector>

class QPainter;

namespace platform {

// Item state bits of a draw request.
enum ItemState : unsigned {
    kItemSelected = 0x0001,
    kItemDisabled = 0x0004, // the whole list is disabled
    kItemFocus = 0x0010,    // the item carries the keyboard focus rectangle
};

struct DrawItemStruct {
    QPainter &painter; // on the viewport, in viewport coordinates, the list's font selected
    int itemId;        // -1: an empty list asks for its focus rectangle in the first row
    Rect itemRect;
    unsigned itemState; // ItemState bits
    void *itemData;     // null when itemId is -1
};

struct MeasureItemStruct {
    int itemId;     // 0 with the first item's data, or -1 with null data in an empty list
    void *itemData;
    int itemHeight; // in: the font's line height; out: the height of every item
};

class OwnerDrawListBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Order { Unsorted, Sorted };

    explicit OwnerDrawListBox(Order order = Order::Unsorted, QWidget *parent = nullptr);
    ~OwnerDrawListBox() override;

    // Sorted: placed by binary search with CompareItem, after items that compare equal;
    // unsorted: at the end. Returns the new position, or -1 when the window is destroyed.
    // Neither selects the new item nor moves the selection off the item it marks.
    int AddString(void *itemData);
    // Removes the item through DeleteItem; returns the remaining count, or -1 for a bad index.
    int DeleteString(int index);
    // Removes every item, each through DeleteItem, and clears the selection.
    void ResetContent();
    // Deletes every item through DeleteItem and ends the list: it hides, IsWindow() answers
    // false and AddString refuses items from then on.
    void DestroyWindow();
    bool IsWindow() const { return alive_; }

    int GetCount() const { return static_cast<int>(items_.size()); }
    // The item's data, or null for an index out of range.
    void *GetItemData(int index) const;

    // -1 when nothing is selected.
    int GetCurSel() const { return curSel_; }
    // Selects the item (or nothing with -1) and scrolls it into view, without selectionChanged.
    // Returns the index, or -1 when it selected nothing.
    int SetCurSel(int index);

    int GetTopIndex() const { return topIndex_; }
    // Scrolls so that the item is at the top, as far as the scroll range allows.
    void SetTopIndex(int index);

    // In viewport coordinates; rows above the top index have negative tops. Empty for an
    // index out of range.
    Rect GetItemRect(int index);
    Rect GetClientRect() const;
    int GetItemHeight();

    // Width in pixels the items can be scrolled across; wider than the client it brings the
    // horizontal scroll bar.
    void SetHorizontalExtent(int extent);
    int GetHorizontalExtent() const { return horizontalExtent_; }

    // The texts the item's row draws, column by column, for assistive technology; empty for
    // an index out of range. Default: none.
    virtual QStringList AccessibleItemTexts(int index) const;

signals:
    // The user changed the selection with the mouse or the keyboard. SetCurSel and the
    // list's own adjustments never emit it.
    void selectionChanged();

protected:
    virtual void DrawItem(const DrawItemStruct &item) = 0;
    // Default: leaves the font's line height.
    virtual void MeasureItem(MeasureItemStruct &item);
    // Negative, zero or positive as item1 sorts before, with or after item2. Default: 0.
    virtual int CompareItem(const void *item1, const void *item2) const;
    // Default: nothing; the data is not the list's.
    virtual void DeleteItem(void *itemData);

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

private:
    friend class ListBoxAccessible;

    int FullRowsInView();
    int MaxTopIndex();
    int MaxLeftOffset() const;
    int ItemAt(int y);
    void ClampOffsets();
    void ScheduleScrollBarSync();
    void SyncScrollBars();
    void EnsureVisible(int index);
    void SelectByUser(int index);

    std::vector<void *> items_;
    const Order order_;
    int curSel_ = -1;
    int caret_ = 0; // the item with the focus rectangle
    int itemHeight_ = 0; // 0 until MeasureItem has been asked
    int horizontalExtent_ = 0;
    int topIndex_ = 0;
    int leftOffset_ = 0;
    bool syncPending_ = false;
    bool syncing_ = false; // the scroll bars' moves are ours, not the user's
    bool alive_ = true;
};

} // namespace platform
