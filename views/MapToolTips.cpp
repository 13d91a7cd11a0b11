/*
 * Turns a hit-test result on the memory map into text: only a block spot reads the state, while
 * header spots need just their index and the heap's fixed header sizes.
 */
#include "views/MapToolTips.h"

#include "heap/MyHeap.h"
#include "heap/MyHeapLayout.h"
#include "resources/Text.h"
#include "views/AllocationList.h"

#include <cstdint>

namespace {

using resources::LoadText;
using resources::StringId;

QString BlockText(const MemoryMapState &state, std::size_t index)
{
    const MapBlock &block = state.blocks[index];
    // The address as the allocation list shows it; the offset from the region start.
    const QString address = AllocationList::ItemTexts(BlockInfo{block.block, block.size, block.allocated})
                                [AllocationList::kAddress]
                                .trimmed();
    // Unsigned subtraction converted to signed lets a block 16 bytes below the base show as -16.
    const auto offset = static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(block.block) -
                                                  reinterpret_cast<std::uintptr_t>(state.base));
    // Each arg fills the lowest-numbered marker left, so this order must match the text's
    // numbering.
    QString text = LoadText(StringId::TipBlock)
                       .arg(index)
                       .arg(address)
                       .arg(offset)
                       .arg(block.size)
                       .append(QLatin1Char('\n'));
    if (block.allocated == 0)
        return text + LoadText(StringId::Free);
    // Padding as the block holds it: a hand-made state may claim more than the block has.
    const std::int64_t padding = std::int64_t{block.size} - std::int64_t{block.allocated};
    // With size 32 and 20 requested the padding is 12; with size 16 and 20 requested it is -4.
    return text + LoadText(StringId::TipRequested).arg(block.allocated).arg(padding) + QLatin1Char('\n')
        + LoadText(StringId::Allocated);
}

} // namespace

QString MapSpotText(const MemoryMapState &state, const MapSpot &spot)
{
    switch (spot.kind) {
    case MapSpotKind::block:
        // BlockText indexes without a check, so a spot that outlived its blocks gets an empty text
        // here.
        return spot.block < state.blocks.size() ? BlockText(state, spot.block) : QString();
    case MapSpotKind::blockHeader:
        return LoadText(StringId::TipHeaderGap).arg(spot.block).arg(heap_layout::kBlockHeaderSize);
    case MapSpotKind::regionHeader:
        return LoadText(StringId::TipRegionHeader).arg(heap_layout::kRegionHeaderSize);
    case MapSpotKind::nothing:
        break;
    }
    return {};
}
