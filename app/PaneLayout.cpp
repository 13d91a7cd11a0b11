/*
 * Plain arithmetic on rectangles: both functions read only their arguments and return new
 * rectangles.
 */
#include "app/PaneLayout.h"

#include <algorithm>

namespace {

QRect Sized(int left, int top, int width, int height)
{
    return QRect(left, top, std::max(width, 0), std::max(height, 0));
}

} // namespace

PaneRects LayoutPanes(int cx, int cy, int edge, const QRect &log, const QRect &map, const QRect &list)
{
    // With cy 101 and edge 2, d is 93: the map gets the bottom 46 rows, from y 55, and the log 47
    // from its own top.
    const int d = cy - 4 * edge;
    const int h = d / 2;
    const int odd = d & 1;
    return PaneRects{
        Sized(log.left(), log.top(), cx - log.left(), h + odd),
        Sized(map.left(), cy - h, cx - map.left(), h),
        Sized(list.left(), list.top(), list.width(), cy - list.top()),
    };
}

PaneRects WidenListPane(int listWidth, const PaneRects &panes)
{
    const int added = std::max(0, listWidth - panes.list.width());
    return PaneRects{panes.log.translated(added, 0), panes.map.translated(added, 0),
                     panes.list.adjusted(0, 0, added, 0)};
}
