#include "views/CMemoryMap.h"

#include "heap/MyHeap.h"
#include "platform/Gdi.h"
#include "platform/MenuBuilder.h"
#include "platform/Text.h"
#include "resources/Menus.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <optional>

constinit const platform::RegisteredMessage UWM_QUERY_SELECTED{
    u"UWM_QUERY_SELECTED{E9E5934A-38FD-463f-B87B-197AE7D59364}"};
constinit const platform::RegisteredMessage UWM_SELECT{u"UWM_SELECT{E9E5934A-38FD-463f-B87B-197AE7D59364}"};
constinit const platform::RegisteredMessage UWM_FREE{u"UWM_FREE{E9E5934A-38FD-463f-B87B-197AE7D59364}"};

HW_IMPLEMENT_RUNTIME_CLASS(CMemoryMap, nullptr)

namespace {

// Registered at program start, before any window exists, so the three ids are settled
// before anything is sent.
[[maybe_unused]] const bool registeredAtStart = (UWM_QUERY_SELECTED.id(), UWM_SELECT.id(), UWM_FREE.id(), true);

MapPopupHandler &PopupHandler()
{
    static MapPopupHandler handler;
    return handler;
}

QColor ToQColor(MapColor color, const QPalette &palette)
{
    return color == MapColor::buttonFace ? platform::GetSysColor(platform::kColorBtnFace, palette)
                                         : platform::FromColorRef(MapColorRef(color));
}

// The outline of a piece: a block that spans rows reads as one shape cut at the row breaks.
void DrawOutline(QPainter &painter, const MapPiece &piece)
{
    const auto [L, T, R, B] = piece.rect;
    platform::LineCursor line(painter);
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

CMemoryMap::CMemoryMap(QWidget *parent) : QWidget(parent)
{
    // The pixel row between the heap area and the area below is left as the erase leaves it.
    setAutoFillBackground(true);
    // The right button is handled on its press; no context-menu event may reach the parent.
    setContextMenuPolicy(Qt::PreventContextMenu);
}

CMemoryMap::~CMemoryMap() = default;

void CMemoryMap::AddBlock(const BlockInfo &info)
{
    MemoryMapState::AddBlock(info);
    update(); // merged by Qt: a refresh of many blocks costs one paint
}

void CMemoryMap::ResetBlocks()
{
    MemoryMapState::ResetBlocks();
    update();
}

void CMemoryMap::SetPopupHandler(MapPopupHandler handler) { PopupHandler() = std::move(handler); }

platform::LResult CMemoryMap::SendToParent(unsigned message, void *block)
{
    return platform::SendRegisteredMessage(parentWidget(), message, reinterpret_cast<platform::WParam>(block), 0);
}

void CMemoryMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Characters of rowHeight - 3 pixels, so a label fits inside a row with its outline.
    QFont mapFont = parentWidget() ? parentWidget()->font() : font();
    mapFont.setPixelSize(std::max(1, rowHeight - 3));
    painter.setFont(mapFont);

    const MapLayout layout = LayoutMemoryMap(*this, width(), height(), [this](void *block) {
        return SendToParent(UWM_QUERY_SELECTED, block) != 0;
    });

    const QPalette &pal = palette();
    platform::FillSolidRect(painter, layout.heapArea.rect, ToQColor(layout.heapArea.color, pal));
    platform::FillSolidRect(painter, layout.belowArea.rect, ToQColor(layout.belowArea.color, pal));

    const QFontMetrics metrics = painter.fontMetrics();
    painter.setPen(QPen(Qt::black, 1));
    painter.setBackgroundMode(Qt::OpaqueMode);
    for (const MapBlockLayout &block : layout.blocks) {
        const QColor color = ToQColor(block.color, pal);
        const QString label = platform::ToQString(block.label);
        std::optional<int> labelWidth; // measured once, and only for a piece that could hold it
        painter.setBackground(color);
        for (const MapPiece &piece : block.pieces) {
            platform::FillSolidRect(painter, piece.rect, color);
            DrawOutline(painter, piece);
            const int pieceWidth = piece.rect.Width();
            if (pieceWidth <= 0)
                continue;
            if (!labelWidth)
                labelWidth = platform::TextExtent(metrics, label);
            if (pieceWidth > *labelWidth)
                platform::DrawTextCentered(painter, piece.rect, label);
        }
    }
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
        SendToParent(UWM_SELECT, blocks[static_cast<std::size_t>(index)].block);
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
    // The parent answered UWM_SELECT; a parent that refilled the map meanwhile leaves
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
    if (block.allocated == 0)
        return;
    // The parent refills the map before the send returns: nothing of the block is read after.
    SendToParent(UWM_FREE, block.block);
}
