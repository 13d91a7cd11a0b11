// The overview strip under the panes: the whole heap region in one row of columns across the
// memory map's width, each column a slice of the region's bytes, shaded from the top by how much
// of it is allocated (the allocated colour), free (the free colour) and header (the heap
// colour). A zoomed map shows the same part of each of its rows; those parts are framed in the
// strip, and pressing or dragging in the strip scrolls the map to put the bytes under the
// pointer in the middle of its view.
#pragma once

#include "views/MapOverviewLayout.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <vector>

class MemoryMapView;

class MapOverview : public QWidget {
    Q_OBJECT

public:
    explicit MapOverview(MemoryMapView &map, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Where the columns are drawn, in this widget: the map's columns, one strip row high.
    QRect StripRect() const;
    // The frames of the part the zoomed map shows, in this widget; none at zoom 1.
    std::vector<QRect> FrameRects() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    const std::vector<OverviewColumn> &Columns(int width);
    void ScrollMapTo(int x);

    MemoryMapView &map_;
    // The columns as last worked out, and what they were worked out from.
    std::vector<OverviewColumn> columns_;
    std::uint64_t columnsGeneration_ = ~std::uint64_t{0};
    int columnsWidth_ = -1;
    std::uint32_t columnsBytes_ = 0;
    const void *columnsBase_ = nullptr;
};
