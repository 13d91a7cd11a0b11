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
    // The columns drawn for a strip this wide; null without a heap. Drawn again only when the
    // blocks, the region, the width or the colours changed.
    const QImage *StripImage(int width);
    void ScrollMapTo(int x);

    MemoryMapView &map_;
    // The strip as last drawn, and what it was drawn from.
    QImage strip_;
    std::uint64_t stripGeneration_ = ~std::uint64_t{0};
    std::uint32_t stripBytes_ = 0;
    const void *stripBase_ = nullptr;
    qint64 stripPalette_ = 0;
};
