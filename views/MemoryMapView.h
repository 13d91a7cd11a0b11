// The memory map window: holds the map's state, lays it out and draws it at every paint, and
// asks its host (the main window) which block is selected, to select one on a click and to
// free one from its context menu.
#pragma once

#include "views/ItemViewAccessible.h"
#include "views/MemoryMapHost.h"
#include "views/MemoryMapLayout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QFontMetrics;
class QPainter;
class QPalette;
class QScrollBar;
class QMenu;
class SolidRectBatch;
class QPoint;

// The colour the map paints for this MapColor with this palette (button face comes from it).
QColor MapQColor(MapColor color, const QPalette &palette);
// The lighter shade of a block's colour in which a zoomed map draws the block's padding.
QColor MapPaddingColor(const QColor &blockColor);

// Shows the popup at the global point and returns the action chosen, or null when the menu
// was dismissed. Tests install one to choose a command without a modal menu.
using MapPopupHandler = std::function<QAction *(QMenu &menu, const QPoint &globalPos)>;

// base and scaleBytes (from MemoryMapState) are public: the main window writes them directly.
class MemoryMapView : public QWidget, public MemoryMapState {
    Q_OBJECT
public:
    explicit MemoryMapView(QWidget *parent = nullptr);
    ~MemoryMapView() override;

    // The window the map asks; without one nothing is selected and clicks change nothing.
    // The host must outlive the map or be unset first.
    void SetHost(MemoryMapHost *host) { host_ = host; }

    // Both repaint the whole map with the background erased. A refresh of many blocks in one
    // pass of the event loop asks once for the repaint and tells assistive technology once.
    void AddBlock(const BlockInfo &info);
    void ResetBlocks();
    // Replaces the blocks with a walk's, in one pass and with one repaint.
    void SetBlocks(std::span<const BlockInfo> walk);
    // Grows with every change of the blocks, for views that keep what they worked out of them.
    std::uint64_t BlocksGeneration() const { return blocksGeneration_; }

    // Whether the host holds the block at this index as the selected one.
    bool IsBlockSelected(std::size_t index) const;
    // Asks the host to select the block at this index, as a click on it does.
    void SelectBlock(std::size_t index);

    // Marks these blocks (indices in walk order) as changed by the last operation, until the
    // next call; an empty list clears the marks.
    void SetChangeMarks(std::vector<std::size_t> indices);
    const std::vector<std::size_t> &ChangeMarks() const { return changeMarks; }

    // Replaces QMenu::exec for every map's popup; an empty handler restores it.
    static void SetPopupHandler(MapPopupHandler handler);

    // Zoom: the blocks laid out over rows `zoom` times as wide as the map, scrolled sideways
    // with a scroll bar along the bottom. ZoomAt keeps the byte under the client point where
    // it is, as far as the scroll range allows; zoom 1 is the whole heap again.
    static constexpr int kMaxZoom = 64;
    int Zoom() const { return zoom_; }
    std::int64_t ScrollX() const;
    void ZoomAt(int zoom, const QPoint &anchor);
    // One step (doubling or halving) around the pointer when it is over the map, else
    // around the map's centre; ResetZoom returns to zoom 1.
    void ZoomIn();
    void ZoomOut();
    void ResetZoom();
    QScrollBar *HorizontalScrollBar() const { return scrollBar_; }

    // What the pointer shows at a point of the last layout (the tooltip's text; empty where
    // nothing is).
    QString ToolTipAt(const QPoint &point) const;
    // The block outlined as the one under the pointer, here or in the allocation list; null
    // for none. Marking never changes the selection. The mark names an address, so it stays
    // on the block at that address through a refill, as the list's does.
    const void *MarkedBlock() const { return marked_; }
    void SetMarkedBlock(const void *block);

    // Paints the map as it is on screen onto any painter (an image, an SVG generator): a
    // vector painter gets each fill and outline line as a shape of its own.
    void PaintMap(QPainter &painter, bool vector);

signals:
    // The pointer came onto a block (its data address) or left every block (null).
    void blockHovered(const void *block);
    // The zoom changed (ZoomAt and the steps and reset that go through it).
    void zoomChanged(int zoom);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

public:
    // The height the rows are laid out in: all of the map, less the scroll bar when zoomed.
    int RowsHeight() const;

private:
    // A label to draw once every fill, outline and mark is down: the piece it is centred in
    // and the colour behind it.
    struct PendingLabel {
        Rect piece;
        std::size_t block;
        int width;
        QColor background;
    };
    // Everything the blocks' fills, outlines and labels follow from; the same key paints the same.
    struct BlocksPaintKey {
        std::uint64_t generation = 0;
        std::uint64_t layouts = 0; // the layout it made is still the last one
        int width = 0;
        int height = 0;
        const void *selected = nullptr;
        int zoom = 0;
        std::int64_t scrollX = 0;
        std::int32_t rowHeight = 0;
        void *base = nullptr;
        std::uint32_t scaleBytes = 0;
        qint64 palette = 0;
        qreal pixelRatio = 0;
        QFont font;
        bool operator==(const BlocksPaintKey &) const = default;
    };
    // The blocks as the last paint on screen drew them, over a transparent image, and their
    // labels: a repaint of a map whose blocks did not change (a click that changed none, a mark
    // or the hover moving) lays out and draws no block again.
    struct PaintedBlocks {
        BlocksPaintKey key;
        QImage image;
        std::vector<PendingLabel> labels;
    };
    // Draws the blocks' fills, outlines and padding into the batch and returns their labels.
    std::vector<PendingLabel> AddBlocks(SolidRectBatch &batch, const MapLayout &layout, const QFontMetrics &metrics, bool vector) const;
    // The blocks of the key, drawn afresh unless the last paint's are still good.
    const PaintedBlocks &BlocksFor(const BlocksPaintKey &key, const QFontMetrics &metrics);
    void UpdateScrollBar();
    void AddHoverFrame(SolidRectBatch &batch, const MapLayout &layout) const;
    void Hover(const QPoint &point);
    QPoint ZoomAnchor() const;
    std::ptrdiff_t HitTest(const QPoint &point);
    void TrackPopup(std::ptrdiff_t index, const QPoint &point);
    void OnFree();
    void *Selected() const { return host_ ? host_->QuerySelected() : nullptr; }

    MemoryMapHost *host_ = nullptr;
    int zoom_ = 1;
    QScrollBar *scrollBar_ = nullptr;
    const void *marked_ = nullptr;
    std::uint64_t blocksGeneration_ = 0;
    ItemsMovedNotice blocksMoved_;
    std::vector<std::size_t> changeMarks; // the blocks the last operation changed
    PaintedBlocks painted_;
};
