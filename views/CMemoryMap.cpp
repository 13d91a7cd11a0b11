#include "views/CMemoryMap.h"

#include "heap/MyHeap.h"
#include "platform/Gdi.h"
#include "platform/MenuBuilder.h"
#include "platform/Text.h"
#include "resources/Menus.h"
#include "views/ChangeMarks.h"
#include "views/MemoryMapAccessible.h"
#include "views/SolidRectBatch.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <climits>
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

// A pen that draws each line as a one-pixel black rectangle into the batch: each line
// covers its start pixel and not its end pixel, as platform::LineCursor draws it; outlines
// are made of horizontal and vertical lines only.
class OutlinePen {
public:
    explicit OutlinePen(SolidRectBatch &batch) : batch_(batch) {}
    void MoveTo(int x, int y) { at_ = QPoint(x, y); }
    void LineTo(int x, int y)
    {
        const int ax = at_.x();
        const int ay = at_.y();
        if (x != ax)
            batch_.Fill(x > ax ? platform::Rect{ax, y, x, y + 1} : platform::Rect{x + 1, y, ax + 1, y + 1}, kBlack);
        else if (y != ay)
            batch_.Fill(y > ay ? platform::Rect{x, ay, x + 1, y} : platform::Rect{x, y + 1, x + 1, ay + 1}, kBlack);
        at_ = QPoint(x, y);
    }

private:
    static constexpr QRgb kBlack = 0xFF000000u;
    SolidRectBatch &batch_;
    QPoint at_;
};

// The outline of a piece: a block that spans rows reads as one shape cut at the row breaks.
void AddOutline(OutlinePen &line, const MapPiece &piece)
{
    const auto [L, T, R, B] = piece.rect;
    switch (piece.kind) {
    case MapPieceKind::whole:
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

CMemoryMap::CMemoryMap(QWidget *parent) : QWidget(parent)
{
    // The pixel row between the heap area and the area below is left as the erase leaves it.
    setAutoFillBackground(true);
    // The right button is handled on its press; no context-menu event may reach the parent.
    setContextMenuPolicy(Qt::PreventContextMenu);
    InstallMemoryMapAccessible();
}

CMemoryMap::~CMemoryMap() = default;

void CMemoryMap::AddBlock(const BlockInfo &info)
{
    MemoryMapState::AddBlock(info);
    platform::AccessibleItemsChanged(this, static_cast<int>(std::min<std::size_t>(blocks.size() - 1, INT_MAX)));
    update(); // merged by Qt: a refresh of many blocks costs one paint
}

void CMemoryMap::ResetBlocks()
{
    MemoryMapState::ResetBlocks();
    platform::AccessibleItemsChanged(this, 0);
    update();
}

bool CMemoryMap::IsBlockSelected(std::size_t index) const
{
    return index < blocks.size() && blocks[index].block == Selected();
}

void CMemoryMap::SelectBlock(std::size_t index)
{
    if (index < blocks.size() && host_)
        host_->Select(blocks[index].block);
}

void CMemoryMap::SetMarkedBlocks(std::vector<std::size_t> indices)
{
    markedBlocks = std::move(indices);
    update();
}

void CMemoryMap::SetPopupHandler(MapPopupHandler handler) { PopupHandler() = std::move(handler); }

void CMemoryMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Characters of rowHeight - 3 pixels, so a label fits inside a row with its outline.
    QFont mapFont = parentWidget() ? parentWidget()->font() : font();
    mapFont.setPixelSize(std::max(1, rowHeight - 3));
    painter.setFont(mapFont);

    const MapLayout &layout = LayoutMemoryMap(*this, width(), height(), Selected());

    const MapPalette colors(palette());
    platform::FillSolidRect(painter, layout.heapArea.rect, colors[layout.heapArea.color]);
    platform::FillSolidRect(painter, layout.belowArea.rect, colors[layout.belowArea.color]);

    const QFontMetrics metrics = painter.fontMetrics();
    // No label is narrower than the narrowest digit: a piece no wider than that can hold none,
    // and its label is never made or measured. On a full map that is nearly every piece.
    int narrowestLabel = INT_MAX;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        narrowestLabel = std::min(narrowestLabel, platform::TextExtent(metrics, QString(QChar(digit))));

    painter.setPen(Qt::black); // the labels' text colour
    painter.setBackgroundMode(Qt::OpaqueMode);
    SolidRectBatch batch(painter, size());
    OutlinePen pen(batch);
    for (std::size_t i = 0; i < layout.blocks.size(); ++i) {
        const QColor &color = colors[layout.blocks[i].color];
        QString label;
        std::optional<int> labelWidth; // made and measured once, and only for a piece that could hold it
        for (const MapPiece &piece : layout.PiecesOf(i)) {
            // A piece wholly outside the client area, outline included (it lies on right and
            // bottom), would draw nothing.
            const platform::Rect &r = piece.rect;
            if (r.left >= width() || r.right < 0 || r.top >= height() || r.bottom < 0)
                continue;
            const int pieceWidth = r.Width();
            // A piece one pixel wide with a left side is all outline: its fill would only
            // stand between outlines that merge.
            const bool allOutline = pieceWidth == 1 && (piece.kind == MapPieceKind::whole || piece.kind == MapPieceKind::first);
            if (!allOutline)
                batch.Fill(piece.rect, color.rgb());
            AddOutline(pen, piece);
            if (pieceWidth <= narrowestLabel)
                continue;
            if (!labelWidth) {
                label = platform::ToQString(MapBlockLabel(i));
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
    DrawChangeMarks(painter, layout, markedBlocks);
}

void CMemoryMap::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

std::ptrdiff_t CMemoryMap::HitTest(const QPoint &point)
{
    const std::ptrdiff_t index = BlockFromPoint(*this, point.x(), point.y());
    if (index >= 0)
        SelectBlock(static_cast<std::size_t>(index));
    return index;
}

void CMemoryMap::mousePressEvent(QMouseEvent *event)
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

void CMemoryMap::TrackPopup(std::ptrdiff_t index, const QPoint &point)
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

    const QPointer<CMemoryMap> self(this);
    QAction *chosen = PopupHandler() ? PopupHandler()(*menu, globalPos) : menu->exec(globalPos);
    if (!self)
        return; // the map went away while its menu was open, and the menu with it
    const unsigned command = menu && chosen ? platform::CommandId(chosen) : 0;
    delete menu;
    if (command)
        OnCommand(command);
}

void CMemoryMap::OnCommand(unsigned id)
{
    if (id == resources::kCmdMapFree)
        OnFree();
}

void CMemoryMap::OnFree()
{
    if (popupBlock < 0 || static_cast<std::size_t>(popupBlock) >= blocks.size())
        return;
    const MapBlock &block = blocks[static_cast<std::size_t>(popupBlock)];
    if (block.allocated == 0 || !host_)
        return;
    // The host refills the map before it returns: nothing of the block is read after.
    host_->Free(block.block);
}
