// The list of heap blocks: one row per block, free ones included, in address order, showing
// the data address, the size, the size asked for and "Allocated" or "Free", under a row of
// column headings. It is a QTableView over a BlockListModel, which shares the walk's block list
// without copying it; every row has the height of one line, fixed in the vertical header, so
// that a refill of a million blocks lays out nothing per row (bench/views/list_choice_bench:
// refill and show of 16,381 / 10^6 blocks 0.57 / 2.1 ms, against 0.87 / 10.2 ms for the
// owner-drawn list box copying each record, and 1.0 / 22 ms for QListView). Assistive
// technology reads it through Qt's own table interface: a cell per row, named by the row's
// four texts.
//
// The three numbers are drawn in the system's fixed-pitch font at the list font's size, so
// that every digit, hex letters included, has the same width: the column stops, measured on
// zeros (six digits, or as many as the widest size shown has), hold any value of their width,
// and the digits of the rows line up. A column whose heading needs more room than its numbers
// is as wide as the heading, so that every heading shows whole in every language.
// WidthForColumns() is the width that shows every column and heading of a heap of up to 256K
// whole; the window gives the list at least that, and wider numbers widen the rows and bring
// the horizontal scroll bar.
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

#include "heap/BlockList.h"
#include "views/RowTable.h"
#include "views/BlockListModel.h"

#include <QFont>

#include <optional>
#include <vector>

class QHeaderView;
class QStandardItemModel;

class AllocationList : public RowTable {
    Q_OBJECT
public:
    using Column = BlockListModel::Column;
    using ColumnTexts = BlockListModel::ColumnTexts;
    static constexpr Column kAddress = BlockListModel::kAddress;
    static constexpr Column kSize = BlockListModel::kSize;
    static constexpr Column kRequested = BlockListModel::kRequested;
    static constexpr Column kState = BlockListModel::kState;

    explicit AllocationList(QWidget *parent = nullptr);
    ~AllocationList() override;

    // Shows these blocks (shared, not copied), in address order; the selection goes.
    void SetBlocks(BlockList blocks);
    void Clear();
    const BlockList &Blocks() const { return model_.Blocks(); }
    int Count() const { return model_.Count(); }
    // The row's record, or null for an index out of range.
    const BlockInfo *Record(int index) const { return model_.Record(index); }

    // The index of the first row whose record's data equals the address, or -1 when none does.
    int IndexOfAddress(const void *address) const { return model_.RowOfAddress(address); }
    // Selects the first row whose record's data equals the address, without notifying, and
    // returns its index; clears the selection and returns -1 when none does.
    int SelectByAddress(const void *address);

    // The four column texts as the list draws them ("%p ", "%Id ", "%Id ", state word).
    static ColumnTexts ItemTexts(const BlockInfo &record) { return BlockListModel::Texts(record); }
    // The same for row index; all empty when the index is out of range.
    ColumnTexts ItemTexts(int index) const;

    // The hover mark: the row of the block at this data address (none with null).
    void SetHoverAddress(const void *address);
    const void *HoverAddress() const { return hoverAddress_; }
    // The marked rows: those of the blocks at these data addresses (none with an empty list).
    void SetMarkedAddresses(std::vector<const void *> addresses);
    bool IsMarked(const void *address) const;

    // The widget width at which every column of every row of a heap of up to 256K shows
    // whole: the frame, the vertical scroll bar, the columns and the wider state word, in the
    // current fonts.
    int WidthForColumns() const;

    // Where the columns go, from the row's left edge, in the fonts they are drawn in.
    struct Columns {
        QFont numbers;
        int x1, x2, x3, x4; // the stops
        int digitWidth;     // every character's advance in the number font, 0 when they differ
        int stateWidth;     // the wider of the two state words
        int rowWidth;       // the stops, the wider state word and one blank after it
    };
    const Columns &ColumnStops() const;

signals:
    // The mouse came onto the row of the block at this data address, or left every row (null).
    void rowHovered(const void *address);

protected:
    void changeEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void updateGeometries() override;

private:
    Columns Measure(int digitsShown) const;
    void HoverRow(const void *address);
    void FontsChanged();
    void PlaceHeadings();

    BlockListModel model_;
    QHeaderView *headings_;
    QStandardItemModel *headingTexts_;
    const void *hoverAddress_ = nullptr;
    const void *pointerRow_ = nullptr; // the block of the row under the mouse, null for none
    std::vector<const void *> marked_; // sorted
    mutable std::optional<Columns> columns_; // measured at first use, again after a font change
};
