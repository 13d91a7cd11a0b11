#include "views/MemoryMapView.h"

#include "heap/MyHeap.h"
#include "resources/Text.h"
#include "views/ChangeMarks.h"
#include "views/Gdi.h"
#include "views/MapToolTips.h"
#include "views/MemoryMapAccessible.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

MapPopupHandler &PopupHandler()
{
    static MapPopupHandler handler;
    return handler;
}

} // namespace

MemoryMapView::MemoryMapView(QWidget *parent) : QWidget(parent), blocksMoved_(this)
{
    // The pixel row between the heap area and the area below is left as the erase leaves it.
    setAutoFillBackground(true);
    // The right button is handled on its press; no context-menu event may reach the parent.
    setContextMenuPolicy(Qt::PreventContextMenu);
    InstallMemoryMapAccessible();
    // The pointer is followed without a button held, for the hover mark.
    setMouseTracking(true);
    scrollBar_ = new QScrollBar(Qt::Horizontal, this);
    // Out of the Tab order, which stays the dialog's; the keyboard scrolls through the zoom keys.
    scrollBar_->setFocusPolicy(Qt::NoFocus);
    scrollBar_->hide();
    connect(scrollBar_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
}

MemoryMapView::~MemoryMapView() = default;

void MemoryMapView::AddBlock(const BlockInfo &info)
{
    MemoryMapState::AddBlock(info);
    ++blocksGeneration_;
    if (blocksMoved_.From(static_cast<int>(std::min<std::size_t>(blocks.size() - 1, INT_MAX))))
        update();
}

void MemoryMapView::SetBlocks(std::span<const BlockInfo> walk)
{
    MemoryMapState::SetBlocks(walk);
    ++blocksGeneration_;
    if (blocksMoved_.From(0))
        update();
}

void MemoryMapView::ResetBlocks()
{
    MemoryMapState::ResetBlocks();
    ++blocksGeneration_;
    if (blocksMoved_.From(0))
        update();
}

bool MemoryMapView::IsBlockSelected(std::size_t index) const
{
    return index < blocks.size() && blocks[index].block == Selected();
}

void MemoryMapView::SelectBlock(std::size_t index)
{
    if (index < blocks.size() && host_)
        host_->Select(blocks[index].block);
}

void MemoryMapView::SetChangeMarks(std::vector<std::size_t> indices)
{
    changeMarks = std::move(indices);
    update();
}

void MemoryMapView::SetPopupHandler(MapPopupHandler handler) { PopupHandler() = std::move(handler); }

void MemoryMapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintMap(painter, false);
}

int MemoryMapView::RowsHeight() const
{
    return zoom_ > 1 && scrollBar_ ? std::max(0, height() - scrollBar_->sizeHint().height()) : height();
}

std::int64_t MemoryMapView::ScrollX() const { return zoom_ > 1 ? scrollBar_->value() : 0; }

void MemoryMapView::UpdateScrollBar()
{
    const int bar = scrollBar_->sizeHint().height();
    scrollBar_->setGeometry(0, height() - bar, width(), bar);
    // The rows are width x zoom pixels wide; the bar ranges over what does not fit.
    const std::int64_t range = std::int64_t{width()} * zoom_ - width();
    scrollBar_->setRange(0, static_cast<int>(std::clamp<std::int64_t>(range, 0, INT_MAX)));
    scrollBar_->setPageStep(std::max(1, width()));
    scrollBar_->setSingleStep(std::max(1, width() / 10));
    scrollBar_->setVisible(zoom_ > 1);
}

void MemoryMapView::ZoomAt(int zoom, const QPoint &anchor)
{
    zoom = std::clamp(zoom, 1, kMaxZoom);
    if (zoom == zoom_)
        return;
    // The byte under the anchor by the layout of the zoom being left (worked out here, as the
    // next paint would: zoom steps may come faster than paints), and where the new layout will
    // put it.
    double byte = -1;
    const std::int64_t oldRows = rowHeight > 0 ? RowsHeight() / rowHeight : 0;
    const std::int64_t oldWidth = std::int64_t{width()} * zoom_;
    if (!blocks.empty() && scaleBytes > 0 && oldRows > 0 && oldWidth > 0) {
        const double oldScale = static_cast<double>(oldWidth * oldRows) / scaleBytes;
        const std::int64_t row = std::clamp<std::int64_t>(anchor.y() / rowHeight, 0, oldRows - 1);
        byte = static_cast<double>(row * oldWidth + anchor.x() + ScrollX()) / oldScale;
    }
    zoom_ = zoom;
    UpdateScrollBar();
    emit zoomChanged(zoom_);
    if (byte >= 0 && scaleBytes > 0 && rowHeight > 0) {
        const std::int64_t newWidth = std::int64_t{width()} * zoom_;
        const std::int64_t rows = RowsHeight() / rowHeight;
        const double scale = static_cast<double>(newWidth * rows) / scaleBytes;
        const double pixel = byte * scale;
        const double column = newWidth > 0 ? std::fmod(pixel, static_cast<double>(newWidth)) : 0;
        scrollBar_->setValue(static_cast<int>(std::clamp<double>(column - anchor.x(), 0, scrollBar_->maximum())));
    }
    update();
}

QPoint MemoryMapView::ZoomAnchor() const
{
    const QPoint pointer = mapFromGlobal(QCursor::pos());
    return rect().contains(pointer) ? pointer : rect().center();
}

void MemoryMapView::ZoomIn() { ZoomAt(zoom_ * 2, ZoomAnchor()); }

void MemoryMapView::ZoomOut() { ZoomAt(zoom_ / 2, ZoomAnchor()); }

void MemoryMapView::ResetZoom() { ZoomAt(1, ZoomAnchor()); }

QString MemoryMapView::ToolTipAt(const QPoint &point) const { return MapSpotText(*this, SpotAt(*this, point.x(), point.y())); }

void MemoryMapView::SetMarkedBlock(const void *block)
{
    if (block == marked_)
        return;
    marked_ = block;
    update();
}

void MemoryMapView::Hover(const QPoint &point)
{
    const std::ptrdiff_t index = BlockFromPoint(*this, point.x(), point.y());
    const void *block = index >= 0 ? blocks[static_cast<std::size_t>(index)].block : nullptr;
    if (block == marked_)
        return;
    SetMarkedBlock(block);
    emit blockHovered(block);
}

bool MemoryMapView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = ToolTipAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void MemoryMapView::mouseMoveEvent(QMouseEvent *event)
{
    Hover(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void MemoryMapView::leaveEvent(QEvent *event)
{
    if (marked_) {
        SetMarkedBlock(nullptr);
        emit blockHovered(nullptr);
    }
    QWidget::leaveEvent(event);
}

void MemoryMapView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        // Without Ctrl the wheel scrolls a zoomed map sideways.
        if (zoom_ > 1)
            QCoreApplication::sendEvent(scrollBar_, event);
        else
            QWidget::wheelEvent(event);
        return;
    }
    const int steps = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    int zoom = zoom_;
    for (int i = 0; i < std::abs(steps); ++i)
        zoom = steps > 0 ? std::min(zoom * 2, kMaxZoom) : std::max(zoom / 2, 1);
    ZoomAt(zoom, event->position().toPoint());
    event->accept();
}

void MemoryMapView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UpdateScrollBar();
    update();
}

std::ptrdiff_t MemoryMapView::HitTest(const QPoint &point)
{
    const std::ptrdiff_t index = BlockFromPoint(*this, point.x(), point.y());
    if (index >= 0)
        SelectBlock(static_cast<std::size_t>(index));
    return index;
}

void MemoryMapView::mousePressEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    switch (event->button()) {
    case Qt::LeftButton:
        HitTest(point);
        break;
    case Qt::RightButton:
        if (const std::ptrdiff_t index = HitTest(point); index >= 0)
            TrackPopup(index, point);
        break;
    default:
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
}

void MemoryMapView::TrackPopup(std::ptrdiff_t index, const QPoint &point)
{
    // The host has answered the selection; a host that refilled the map meanwhile leaves
    // nothing to offer the menu for.
    if (static_cast<std::size_t>(index) >= blocks.size())
        return;
    const QPointer<QMenu> menu = new QMenu(resources::LoadText(resources::StringId::MapPopupName), this);
    QAction *free = menu->addAction(resources::LoadText(resources::StringId::MapFreeItem));
    free->setEnabled(blocks[static_cast<std::size_t>(index)].allocated != 0);
    popupBlock = index;

    const QPoint globalPos = mapToGlobal(point);
    const QPointer<MemoryMapView> self(this);
    QAction *chosen = PopupHandler() ? PopupHandler()(*menu, globalPos) : menu->exec(globalPos);
    if (!self)
        return; // the map went away while its menu was open, and the menu with it
    const bool freeChosen = menu && chosen == free;
    delete menu;
    if (freeChosen)
        OnFree();
}

void MemoryMapView::OnFree()
{
    if (popupBlock < 0 || static_cast<std::size_t>(popupBlock) >= blocks.size())
        return;
    const MapBlock &block = blocks[static_cast<std::size_t>(popupBlock)];
    if (block.allocated == 0 || !host_)
        return;
    // The host refills the map before it returns: nothing of the block is read after.
    host_->Free(block.block);
}
