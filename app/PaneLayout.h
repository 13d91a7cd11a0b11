// Where the three resizable panes go for a client size: the log and the memory map share the
// right-hand side one above the other, the allocation list reaches the bottom. Kept apart from
// the window so that the arithmetic can be checked on its own.
#pragma once

#include <QRect>

// The width of a 3-D border, which the layout keeps between the panes.
inline constexpr int kEdgeWidth = 2;

struct PaneRects {
    QRect log;
    QRect map;
    QRect list;
};

// cx, cy: the new client size; edge: the 3-D border width; the rectangles: the panes' current
// places in client coordinates. Each pane keeps its left edge (the log and the list their top
// too); d = cy - 4 * edge is split in half, the log taking the odd pixel. Sizes that would be
// negative (a minimized window) become 0.
PaneRects LayoutPanes(int cx, int cy, int edge, const QRect &log, const QRect &map, const QRect &list);

// The panes with the allocation list widened to listWidth where it is narrower (never
// narrowed): the log and the map, right of it, move right by as much and keep their widths.
PaneRects WidenListPane(int listWidth, const PaneRects &panes);
