// Paints one row of the allocation list: the row's colours for its selection, the list's focus
// and enabling, the hover tint, the three numbers right-aligned at the list's stops in the
// fixed-pitch font with a one-pixel line after the address and the size, the state word, the
// outline of a marked row and the focus rectangle. What it draws is shaped once per text and
// font and kept, so that repainting the rows in view shapes nothing again: a row's numbers are
// kept with their widths by the values the row shows, so that a repaint neither formats nor
// measures them again, whatever row the block has moved to since.
#pragma once

#include "views/ShapedText.h"

#include <QAbstractItemDelegate>
#include <QFont>
#include <QHash>
#include <QStaticText>

#include <array>
#include <cstdint>

class AllocationList;
struct BlockInfo;

class AllocationRowDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    explicit AllocationRowDelegate(AllocationList &list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // What a row shows besides its state word: its shapes depend on this and the fonts alone.
    struct RowKey {
        const void *data;
        std::uint32_t size;
        std::uint32_t requested;
        friend bool operator==(const RowKey &, const RowKey &) = default;
    };

private:
    // A row's address, size and requested size shaped in the number font, each with the
    // advance that puts its right edge at its stop.
    struct RowNumbers {
        std::array<QStaticText, 3> shaped;
        std::array<int, 3> widths;
    };
    const RowNumbers &NumbersOf(const BlockInfo &record, const QPainter &painter) const;

    AllocationList &list_;
    // Enough for several screens of rows; the cache starts again when it holds more.
    static constexpr qsizetype kMostRows = 4096;
    mutable QHash<RowKey, RowNumbers> numbers_;
    mutable QFont numbersFont_;
    mutable ShapedTextCache words_;
};

size_t qHash(const AllocationRowDelegate::RowKey &key, size_t seed = 0) noexcept;
