#include "views/MemoryMapAccessible.h"

#include "heap/MyHeap.h"
#include "resources/Text.h"
#include "views/AllocationList.h"
#include "views/MemoryMapView.h"
#include "views/MapToolTips.h"

#include <algorithm>
#include <limits>

namespace {

QAccessibleInterface *MemoryMapFactory(const QString &, QObject *object)
{
    auto *map = qobject_cast<MemoryMapView *>(object);
    return map ? new MemoryMapAccessible(map) : nullptr;
}

} // namespace

MemoryMapAccessible::MemoryMapAccessible(MemoryMapView *map)
    : ItemViewAccessible(map, QAccessible::List, QAccessible::ListItem)
{
}

MemoryMapView *MemoryMapAccessible::Map() const { return static_cast<MemoryMapView *>(widget()); }

int MemoryMapAccessible::ItemCount() const
{
    // The map can hold more blocks than an int counts only in theory; say no more than it can.
    return static_cast<int>(std::min<std::size_t>(Map()->blocks.size(), std::numeric_limits<int>::max()));
}

QString MemoryMapAccessible::ItemText(int index) const
{
    const MapBlock &block = Map()->blocks[static_cast<std::size_t>(index)];
    // The label the map draws, then the block as the allocation list shows it.
    QStringList texts{resources::ToQString(MapBlockLabel(static_cast<std::size_t>(index)))};
    for (const QString &text : AllocationList::ItemTexts(BlockInfo{block.block, block.size, block.allocated}))
        texts << text.trimmed();
    return texts.join(QLatin1Char(' '));
}

QString MemoryMapAccessible::ItemDescription(int index) const
{
    return MapSpotText(*Map(), {MapSpotKind::block, static_cast<std::size_t>(index)});
}

QRect MemoryMapAccessible::ItemRect(int index) const
{
    // The pieces of the last paint; a block that spans rows is reported by the rows it covers.
    QRect united;
    for (const Rect &piece : Map()->Locations(static_cast<std::size_t>(index))) {
        // Outlines lie on the right and bottom coordinates: a piece of no width still shows.
        united |= QRect(QPoint(piece.left, piece.top), QPoint(piece.right, piece.bottom));
    }
    return united.intersected(Map()->rect());
}

bool MemoryMapAccessible::IsItemSelected(int index) const
{
    return Map()->IsBlockSelected(static_cast<std::size_t>(index));
}

void MemoryMapAccessible::SelectItem(int index) { Map()->SelectBlock(static_cast<std::size_t>(index)); }

int MemoryMapAccessible::ItemAt(const QPoint &point) const
{
    const std::ptrdiff_t index = BlockFromPoint(*Map(), point.x(), point.y());
    return index >= 0 && index < ItemCount() ? static_cast<int>(index) : -1;
}

void InstallMemoryMapAccessible()
{
    static const bool installed = (QAccessible::installFactory(MemoryMapFactory), true);
    (void)installed;
}
