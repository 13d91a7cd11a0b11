// The texts of the heap inspection: the map's tooltips (read by assistive technology too),
// the colour legend, the fragmentation figures of the status bar and the map's export. They
// are the program's own additions, not string-table texts; %1, %2... are QString::arg places.
#pragma once

#include <string_view>

namespace resources::inspection {

// Tooltips: a block (index, data address, offset from the region start, size, then the
// state line), the requested size and padding of an allocated block, a header gap, the
// region's header.
inline constexpr std::u16string_view kTipBlock = u"Block %1\nAddress %2, offset %3 from the region start\nSize %4 bytes";
inline constexpr std::u16string_view kTipAllocated = u"Requested %1 bytes, padding %2 bytes\nAllocated";
inline constexpr std::u16string_view kTipFree = u"Free";
inline constexpr std::u16string_view kTipHeaderGap = u"header of block %1, %2 bytes";
inline constexpr std::u16string_view kTipRegionHeader = u"heap header, %1 bytes";

// The legend, in the order it shows the map's colours.
inline constexpr std::u16string_view kLegendAllocated = u"Allocated";
inline constexpr std::u16string_view kLegendFree = u"Free";
inline constexpr std::u16string_view kLegendSelected = u"Selected";
inline constexpr std::u16string_view kLegendHeader = u"Header and gap";
inline constexpr std::u16string_view kLegendPadding = u"Padding";
inline constexpr std::u16string_view kLegendChanged = u"Changed";
inline constexpr std::u16string_view kLegendPointer = u"Pointer";
inline constexpr std::u16string_view kLegendName = u"Map colours";
// The legend entries' tooltips: what the padding shade and the two marks stand for.
inline constexpr std::u16string_view kLegendPaddingTip = u"The padding of an allocated block (its size less the bytes asked for), shown when the map is zoomed";
inline constexpr std::u16string_view kLegendChangedTip = u"Blocks that the last operation, undo or redo made or changed";
inline constexpr std::u16string_view kLegendPointerTip = u"The block under the pointer, in the map or in the allocation list";

// The overview strip above the legend, and the zoom level in the status bar.
inline constexpr std::u16string_view kOverviewName = u"Map overview";
inline constexpr std::u16string_view kOverviewTip = u"The whole heap: allocated, free and header bytes from the top of each column. When the map is zoomed, the frames show what it shows; press or drag to scroll it";
inline constexpr std::u16string_view kZoomLevel = u"Zoom %1\u00D7";
inline constexpr std::u16string_view kZoomLevelTip = u"Zoom: how many times the map is magnified; Ctrl+wheel, Ctrl+= and Ctrl+- change it, Ctrl+0 shows the whole heap again";

// The status bar's figures, short enough that all four and a change text fit the window's
// opening width; each figure's tooltip names it in full and says how it is counted.
inline constexpr std::u16string_view kFigureLargestFree = u"Largest free: %1 bytes";
inline constexpr std::u16string_view kFigureFreeBlocks = u"Free blocks: %1";
inline constexpr std::u16string_view kFigureFragmentation = u"Fragmentation: %1 %";
inline constexpr std::u16string_view kFigureUtilisation = u"Utilisation: %1 %";
inline constexpr std::u16string_view kPlacementStatus = u"%1, %2";
inline constexpr std::u16string_view kPlacementStatusTip = u"How the heap places its blocks: the free block an allocation takes, and when free neighbours merge without Coalesce; the Heap menu chooses both for the next heap created";
inline constexpr std::u16string_view kFigureLargestFreeTip = u"Largest free block: the largest request that can succeed without a coalesce";
inline constexpr std::u16string_view kFigureFreeBlocksTip = u"Free blocks: how many blocks are free";
inline constexpr std::u16string_view kFigureFragmentationTip = u"External fragmentation: 1 - largest free block / free bytes, the share of the free space that no single request can use";
inline constexpr std::u16string_view kFigureUtilisationTip = u"Utilisation: the bytes asked for by every allocated block, over the size of the heap region";

// File > Export Map.
inline constexpr std::u16string_view kExportMenuItem = u"Export &Map...";
inline constexpr std::u16string_view kExportTitle = u"Export Map";
inline constexpr std::u16string_view kExportFilter = u"PNG image (*.png)|*.png|SVG drawing (*.svg)|*.svg|";
inline constexpr std::u16string_view kExportUnknownType = u"%1\nThe map can be exported only as a .png or .svg file.";
// The log line and status message of a written export; the SVG drawing's title (the heap's
// size in bytes), or its title without a heap.
inline constexpr std::u16string_view kExportWritten = u"Exported the map to %1";
inline constexpr std::u16string_view kExportSvgTitle = u"Heapwright memory map of a heap of %1 bytes";
inline constexpr std::u16string_view kExportSvgTitleNoHeap = u"Heapwright memory map, no heap";

} // namespace resources::inspection
