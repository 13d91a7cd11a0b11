#include "views/MemoryMapView.h"

#include "heap/MyHeap.h"
#include "platform/Gdi.h"
#include "platform/MenuBuilder.h"
#include "resources/Text.h"
#include "resources/Menus.h"
#include "views/ChangeMarks.h"
#include "views/MapToolTips.h"
#include "views/MemoryMapAccessible.h"
#include "views/SolidRectBatch.h"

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
#include <optional>
#include <vector>

namespace {

MapPopupHandler &PopupHandler()
{
    static MapPopupHandler handler;
    return handler;
}

// The map's colours for one paint, looked up by MapColor.
class MapPalette {
public:
    explicit MapPalette(const QPalette &palette)
    {
        for (int c = 0; c < kCount; ++c)
            colors_[c] = MapQColor(static_cast<MapColor>(c), palette);
    }
    const QColor &operator[](MapColor color) const { return colors_[static_cast<int>(color)]; }

private:
    static constexpr int kCount = static_cast<int>(MapColor::allocatedSelected) + 1;
    QColor colors_[kCount];
};

// A pen that draws each line as a one-pixel rectangle (black for the map's outlines) into the batch: each line
// covers its start pixel and not its end pixel, as platform::LineCursor draws it; outlines
// are made of horizontal and vertical lines only. The edges are worked out in 64 bits: a
// piece that reaches the map from far off ends at the limit of 32-bit coordinates, one
// pixel short of overflowing.
class OutlinePen {
public:
    explicit OutlinePen(SolidRectBatch &batch, QRgb color = 0xFF000000u) : batch_(batch), color_(color) {}
    void MoveTo(int x, int y) { at_ = QPoint(x, y); }
    // The pixels top..bottom-1 of column x.
    void Column(std::int64_t x, std::int64_t top, std::int64_t bottom) { Fill(x, top, x + 1, bottom); }
    void LineTo(int x, int y)
    {
        const std::int64_t ax = at_.x();
        const std::int64_t ay = at_.y();
        if (x != ax)
            x > ax ? Fill(ax, y, x, std::int64_t{y} + 1) : Fill(std::int64_t{x} + 1, y, ax + 1, std::int64_t{y} + 1);
        else if (y != ay)
            y > ay ? Column(x, ay, y) : Column(x, std::int64_t{y} + 1, ay + 1);
        at_ = QPoint(x, y);
    }

private:
    void Fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
    {
        const auto clamp = [](std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); };
        batch_.Fill(platform::Rect{clamp(left), clamp(top), clamp(right), clamp(bottom)}, color_);
    }

    SolidRectBatch &batch_;
    QRgb color_;
    QPoint at_;
};

// The outline of a piece: a block that spans rows reads as one shape cut at the row breaks.
void AddOutline(OutlinePen &line, const MapPiece &piece)
{
    const auto [L, T, R, B] = piece.rect;
    switch (piece.kind) {
    case MapPieceKind::whole:
        if (L == R) {
            // A block of no width, as most are on a full map: its sides are one column.
            line.Column(L, T, std::int64_t{B} + 1);
            break;
        }
        line.MoveTo(L, T);
        line.LineTo(R, T);
        line.LineTo(R, B);
        line.LineTo(L, B);
        line.LineTo(L, T);
        break;
    case MapPieceKind::first:
        line.MoveTo(R, T);
        line.LineTo(L, T);
        line.LineTo(L, B);
        line.LineTo(R, B);
        break;
    case MapPieceKind::middle:
        line.MoveTo(L, T);
        line.LineTo(R, T);
        line.MoveTo(L, B);
        line.LineTo(R, B);
        break;
    case MapPieceKind::last:
        line.MoveTo(L, T);
        line.LineTo(R, T);
        line.LineTo(R, B);
        line.LineTo(L, B);
        break;
    }
}

} // namespace

QColor MapQColor(MapColor color, const QPalette &palette)
{
    return color == MapColor::buttonFace ? platform::GetSysColor(platform::kColorBtnFace, palette)
                                         : platform::FromColorRef(MapColorRef(color));
}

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
    if (blocksMoved_.From(static_cast<int>(std::min<std::size_t>(blocks.size() - 1, INT_MAX))))
        update();
}

void MemoryMapView::ResetBlocks()
{
    MemoryMapState::ResetBlocks();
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

void MemoryMapView::PaintMap(QPainter &painter, bool vector)
{
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Characters of rowHeight - 3 pixels, so a label fits inside a row with its outline.
    QFont mapFont = parentWidget() ? parentWidget()->font() : font();
    mapFont.setPixelSize(std::max(1, rowHeight - 3));
    painter.setFont(mapFont);

    const int areaHeight = RowsHeight();
    const MapLayout &layout = LayoutMemoryMap(*this, width(), areaHeight, Selected(), {zoom_, ScrollX()});

    const MapPalette colors(palette());
    platform::FillSolidRect(painter, layout.heapArea.rect, colors[layout.heapArea.color]);
    platform::FillSolidRect(painter, layout.belowArea.rect, colors[layout.belowArea.color]);

    const QFontMetrics metrics = painter.fontMetrics();
    // No label is narrower than the narrowest digit: a piece no wider than that can hold none,
    // and its label is never made or measured. On a full map that is nearly every piece.
    // Without blocks (the window before a heap is made) there is nothing to measure for.
    int narrowestLabel = INT_MAX;
    if (!layout.blocks.empty())
        for (char16_t digit = u'0'; digit <= u'9'; ++digit)
            narrowestLabel = std::min(narrowestLabel, platform::TextExtent(metrics, QString(QChar(digit))));

    painter.setPen(Qt::black); // the labels' text colour
    // On screen a label clears the box behind it; a vector copy keeps the text alone, so that
    // every shape in it is a piece, an outline line or a label.
    painter.setBackgroundMode(vector ? Qt::TransparentMode : Qt::OpaqueMode);
    SolidRectBatch batch(painter, QSize(width(), areaHeight),
                         vector ? SolidRectBatch::Output::vector : SolidRectBatch::Output::pixels);
    OutlinePen pen(batch);
    for (std::size_t i = 0; i < layout.blocks.size(); ++i) {
        const QColor &color = colors[layout.blocks[i].color];
        QString label;
        std::optional<int> labelWidth; // made and measured once, and only for a piece that could hold it
        for (const MapPiece &piece : layout.PiecesOf(i)) {
            // A piece wholly outside the client area, outline included (it lies on right and
            // bottom), would draw nothing.
            const platform::Rect &r = piece.rect;
            if (r.left >= width() || r.right < 0 || r.top >= areaHeight || r.bottom < 0)
                continue;
            const int pieceWidth = r.Width();
            // A piece one pixel wide with a left side is all outline: its fill would only
            // stand between outlines that merge. A vector copy keeps a shape for every piece.
            const bool allOutline = pieceWidth == 1 && (piece.kind == MapPieceKind::whole || piece.kind == MapPieceKind::first);
            if (vector || !allOutline)
                batch.Fill(piece.rect, color.rgb());
            AddOutline(pen, piece);
            if (pieceWidth <= narrowestLabel)
                continue;
            if (!labelWidth) {
                label = resources::ToQString(MapBlockLabel(i));
                labelWidth = platform::TextExtent(metrics, label);
            }
            if (pieceWidth > *labelWidth) {
                // The label's box may reach over outlines drawn before it: those go first.
                batch.Flush();
                painter.setBackground(color);
                platform::DrawTextCentered(painter, piece.rect, label);
            }
        }
    }
    batch.Flush();
    DrawChangeMarks(painter, layout, changeMarks);
    PaintHoverMark(painter, layout, vector);
}

// The hovered block's outline drawn again in the highlight colour: the block stands out
// whatever its width, and no pixel of its fill or label changes.
void MemoryMapView::PaintHoverMark(QPainter &painter, const MapLayout &layout, bool vector) const
{
    if (!marked_)
        return;
    SolidRectBatch batch(painter, QSize(width(), RowsHeight()),
                         vector ? SolidRectBatch::Output::vector : SolidRectBatch::Output::pixels);
    OutlinePen pen(batch, palette().color(QPalette::Active, QPalette::Highlight).rgb());
    for (std::size_t i = 0; i < layout.blocks.size(); ++i) {
        if (blocks[i].block != marked_)
            continue;
        for (const MapPiece &piece : layout.PiecesOf(i))
            AddOutline(pen, piece);
        break;
    }
    batch.Flush();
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
    // The byte under the anchor by the last layout, and where the new layout will put it.
    const MapLayout &last = lastLayout;
    double byte = -1;
    if (last.scale > 0 && last.rowHeight > 0 && last.rows > 0) {
        const std::int64_t row = std::clamp<std::int64_t>(anchor.y() / last.rowHeight, 0, last.rows - 1);
        byte = static_cast<double>(row * last.layoutWidth + anchor.x() + last.scrollX) / last.scale;
    }
    zoom_ = zoom;
    UpdateScrollBar();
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
    const resources::MenuResource *resource = resources::FindMenu(resources::kMemoryMapPopupMenu);
    if (!resource || resource->popups.empty())
        return;

    const QPoint globalPos = mapToGlobal(point);
    QPointer<QMenu> menu = platform::BuildPopupMenu(*resource, 0, this);
    if (QAction *free = platform::FindCommand(*menu, resources::kCmdMapFree))
        free->setEnabled(blocks[static_cast<std::size_t>(index)].allocated != 0);
    popupBlock = index;

    const QPointer<MemoryMapView> self(this);
    QAction *chosen = PopupHandler() ? PopupHandler()(*menu, globalPos) : menu->exec(globalPos);
    if (!self)
        return; // the map went away while its menu was open, and the menu with it
    const unsigned command = menu && chosen ? platform::CommandId(chosen) : 0;
    delete menu;
    if (command)
        OnCommand(command);
}

void MemoryMapView::OnCommand(unsigned id)
{
    if (id == resources::kCmdMapFree)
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
