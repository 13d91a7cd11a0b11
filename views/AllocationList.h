// The list of heap blocks: one line per block, free ones included, in address order, showing
// the data address, the size, the size asked for and "Allocated" or "Free". The list keeps a
// copy of each block's record, by value, in one vector, and draws the rows in view from it.
//
// The three numbers are drawn in the system's fixed-pitch font at the list font's size, so
// that every digit, hex letters included, has the same width: the column stops, measured on
// zeros, hold any value of their width, and the digits of the rows line up. WidthForColumns()
// is the width that shows every column whole; the window gives the list at least that.
//
// Marks that other parts of the window put on rows, by block data address, painted over the
// row's colours and under its focus rectangle:
//   - the hover mark (SetHoverAddress): one row at most, tinted with the highlight colour, for
//     the block under the mouse elsewhere (the memory map);
//   - marked rows (SetMarkedAddresses): any number, each outlined with a one-pixel line in the
//     highlight colour (in the highlighted text colour on a highlighted row), for blocks that
//     something set apart (the latest change, a search).
// Both survive a refill: they name addresses, not rows, so a block keeps its mark at whatever
// index it moves to, and a mark whose block is gone simply shows nowhere.
#pragma once

#include "heap/MyHeap.h"
#include "platform/OwnerDrawListBox.h"

#include <QFont>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class AllocationList : public platform::OwnerDrawListBox {
    Q_OBJECT
public:
    enum Column { kAddress, kSize, kRequested, kState, kColumnCount };
    using ColumnTexts = std::array<QString, kColumnCount>;

    explicit AllocationList(QWidget *parent = nullptr);

    // Adds a copy of the record where CompareItem places it, after records that compare equal,
    // and returns its index (-1 once the window is destroyed). Neither selects it nor moves the
    // selection off the record it marks. Records added in address order, as a heap walk gives
    // them, go to the end without a search.
    int AddString(const BlockInfo &record);
    void ResetContent() override;
    // The row's record, or null for an index out of range.
    const BlockInfo *GetItemData(int index) const;

    // The index of the first item whose record's data equals the address, or -1 when none does.
    int IndexOfAddress(const void *address) const;
    // Selects the first item whose record's data equals the address, without notifying, and
    // returns its index; clears the selection and returns -1 when none does.
    int SelectByAddress(const void *address);

    // -1, 0 or 1 as the first record's data address is below, equal to or above the second's,
    // compared as unsigned numbers: the list's order.
    static int CompareItem(const BlockInfo &item1, const BlockInfo &item2);

    // The four column texts as the list draws them ("%p ", "%Id ", "%Id ", state word).
    static ColumnTexts ItemTexts(const BlockInfo &record);
    // The same for item index; all empty when the index is out of range.
    ColumnTexts ItemTexts(int index) const;
    // The same four texts, for assistive technology.
    QStringList AccessibleItemTexts(int index) const override;

    // The hover mark: the row of the block at this data address (none with null).
    void SetHoverAddress(const void *address);
    const void *HoverAddress() const { return hoverAddress_; }
    // The marked rows: those of the blocks at these data addresses (none with an empty list).
    void SetMarkedAddresses(std::vector<const void *> addresses);
    bool IsMarked(const void *address) const;

signals:
    // The mouse came onto the row of the block at this data address, or left every row (null).
    void rowHovered(const void *address);

public:
    // The widget width at which every column of every row shows whole: the frame, the vertical
    // scroll bar, the columns and the wider state word, in the current fonts.
    int WidthForColumns() const;

protected:
    void DrawItem(const platform::DrawItemStruct &item) override;
    void MeasureItem(platform::MeasureItemStruct &item) override;
    void changeEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void HoverRow(const void *address);

    // Where the columns go, from the row's left edge, in the fonts they are drawn in.
    struct Columns {
        QFont numbers;
        int x1, x2, x3, x4; // the stops
        int digitWidth;     // every character's advance in the number font, 0 when they differ
        int stateWidth;     // the wider of the two state words
    };
    const Columns &ColumnStops() const;

    std::vector<BlockInfo> records_;
    const void *hoverAddress_ = nullptr;
    const void *pointerRow_ = nullptr; // the block of the row under the mouse, null for none
    std::vector<const void *> marked_; // sorted
    mutable std::optional<Columns> columns_; // measured at first use, again after a font change
};
