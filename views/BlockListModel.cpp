/*
 * Holds a shared list of blocks and answers a view's questions about it by row. SetBlocks alone
 * replaces the list: it puts the records in address order and measures the widest number before
 * the reset swaps both in. RowOfAddress relies on that order for its binary search, while data
 * builds its strings from a record at every call.
 */
#include "views/BlockListModel.h"

#include "resources/Text.h"

#include <algorithm>
#include <cstdint>

namespace {

bool AddressBelow(const BlockInfo &record, const void *address)
{
    return reinterpret_cast<std::uintptr_t>(record.data) < reinterpret_cast<std::uintptr_t>(address);
}

bool InListOrder(const BlockInfo &a, const BlockInfo &b) { return BlockListModel::CompareAddresses(a, b) < 0; }

int Digits(std::uint64_t value)
{
    // Starting at one gives zero its single digit; 1234 is divided three times and gives 4.
    int digits = 1;
    for (; value >= 10; value /= 10)
        ++digits;
    return digits;
}

} // namespace

// Starts with an empty list rather than a null one, since Count and the lookups dereference
// blocks_ unchecked.
BlockListModel::BlockListModel(QObject *parent)
    : QAbstractTableModel(parent), blocks_(std::make_shared<const std::vector<BlockInfo>>())
{
}

void BlockListModel::SetBlocks(BlockList blocks)
{
    if (!blocks)
        blocks = std::make_shared<const std::vector<BlockInfo>>();
    // One pass for both: a million blocks are read once.
    std::uint32_t widest = 0;
    bool inOrder = true;
    const BlockInfo *previous = nullptr;
    for (const BlockInfo &record : *blocks) {
        widest = std::max({widest, record.size, record.requested});
        // Only a record strictly below its predecessor breaks the order, so neighbours at equal
        // addresses cause no copy.
        inOrder = inOrder && (!previous || !InListOrder(record, *previous));
        previous = &record;
    }
    if (!inOrder) {
        auto sorted = std::make_shared<std::vector<BlockInfo>>(*blocks);
        // Blocks at one address keep the order they came in.
        std::stable_sort(sorted->begin(), sorted->end(), InListOrder);
        blocks = std::move(sorted);
    }
    beginResetModel();
    blocks_ = std::move(blocks);
    widestNumber_ = Digits(widest);
    endResetModel();
}

const BlockInfo *BlockListModel::Record(int row) const
{
    // The pointer reaches into the shared list, so it must not be kept across SetBlocks, which may
    // release that list.
    return row >= 0 && row < Count() ? &(*blocks_)[static_cast<std::size_t>(row)] : nullptr;
}

int BlockListModel::RowOfAddress(const void *address) const
{
    // The blocks are in address order: the first match is where the address would go.
    const auto found = std::lower_bound(blocks_->begin(), blocks_->end(), address, AddressBelow);
    // The search may stop at the next higher block: with data at 0x1000 and 0x3000, 0x2000 lands
    // on row 1, whose data differs, and gives -1.
    return found == blocks_->end() || found->data != address ? -1 : static_cast<int>(found - blocks_->begin());
}

int BlockListModel::CompareAddresses(const BlockInfo &a, const BlockInfo &b)
{
    const auto x = reinterpret_cast<std::uintptr_t>(a.data);
    const auto y = reinterpret_cast<std::uintptr_t>(b.data);
    return x < y ? -1 : x > y ? 1 : 0;
}

BlockListModel::ColumnTexts BlockListModel::Texts(const BlockInfo &record)
{
    return {resources::FormatText(QStringLiteral("%p "), record.data),
            resources::FormatText(QStringLiteral("%Id "), record.size),
            resources::FormatText(QStringLiteral("%Id "), record.requested),
            StateText(record)};
}

QString BlockListModel::StateText(const BlockInfo &record)
{
    return resources::LoadText(record.requested != 0 ? resources::StringId::Allocated : resources::StringId::Free);
}

int BlockListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Count(); }

int BlockListModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : 1; }

QVariant BlockListModel::data(const QModelIndex &index, int role) const
{
    const BlockInfo *record = index.isValid() ? Record(index.row()) : nullptr;
    if (!record || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    QStringList texts;
    // The number texts end in a blank meant for drawing; trimming keeps the join from doubling it.
    for (const QString &text : Texts(*record))
        texts << text.trimmed();
    return texts.join(u' ');
}

Qt::ItemFlags BlockListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}
