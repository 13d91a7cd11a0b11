// The allocation list's rows: one per block of a BlockList, in the list's order (ascending data
// addresses, compared as unsigned numbers). The model shares the walk's list rather than copying
// it, so a refresh of a million blocks costs one model reset. One column: the row's delegate
// draws the address, the sizes and the state at the list's own stops.
#pragma once

#include "heap/BlockList.h"

#include <QAbstractTableModel>
#include <QString>

#include <array>

class BlockListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kAddress, kSize, kRequested, kState, kColumnCount };
    using ColumnTexts = std::array<QString, kColumnCount>;

    explicit BlockListModel(QObject *parent = nullptr);

    // Shows these blocks, sorted into the list's order first when they are not in it (a copy
    // only then: a heap walk gives them in order).
    void SetBlocks(BlockList blocks);
    const BlockList &Blocks() const { return blocks_; }
    int Count() const { return static_cast<int>(blocks_->size()); }
    // Null for a row out of range.
    const BlockInfo *Record(int row) const;
    // The first row whose block's data is at the address, or -1.
    int RowOfAddress(const void *address) const;

    // -1, 0 or 1 as the first block's data address is below, equal to or above the second's,
    // compared as unsigned numbers: the list's order.
    static int CompareAddresses(const BlockInfo &a, const BlockInfo &b);
    // The four column texts as the list draws them ("%p ", "%Id ", "%Id ", state word).
    static ColumnTexts Texts(const BlockInfo &record);
    // The state word alone: "Allocated" or "Free".
    static QString StateText(const BlockInfo &record);
    // The digits of the widest size or requested size among the blocks shown.
    int WidestNumber() const { return widestNumber_; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    // The display role gives the four texts as a reader hears them, one blank between each.
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    BlockList blocks_;
    int widestNumber_ = 1;
};
