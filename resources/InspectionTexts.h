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
inline constexpr std::u16string_view kLegendName = u"Map colours";

// The status bar's figures.
inline constexpr std::u16string_view kFigureLargestFree = u"Largest free block: %1 bytes";
inline constexpr std::u16string_view kFigureFreeBlocks = u"Free blocks: %1";
inline constexpr std::u16string_view kFigureFragmentation = u"External fragmentation: %1 %";
inline constexpr std::u16string_view kFigureUtilisation = u"Utilisation: %1 %";

// File > Export Map.
inline constexpr std::u16string_view kExportMenuItem = u"Export &Map...";
inline constexpr std::u16string_view kExportTitle = u"Export Map";
inline constexpr std::u16string_view kExportFilter = u"PNG image (*.png)|*.png|SVG drawing (*.svg)|*.svg|";
inline constexpr std::u16string_view kExportUnknownType = u"%1\nThe map can be exported only as a .png or .svg file.";

} // namespace resources::inspection
