/*
 * Draws the strip from a cached image of the columns and lays the frames over it afresh at each
 * paint. Painting takes the strip's place from StripRect, the image from StripImage and the frames
 * from FrameRects, all read from the map's current state rather than from a copy. An event filter
 * on the map schedules a repaint here whenever the map paints, moves or resizes. In the other
 * direction, a left press or drag goes through ScrollMapTo to the map's scroll bar, and the map's
 * next paint brings the frames up to date.
 */
#include "views/MapOverview.h"

#include "resources/Text.h"
#include "views/MemoryMapView.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr int kStripHeight = 12; // pixels of columns
constexpr int kMargin = 2;       // above and below them, room for the frames' lines
constexpr int kFrameLine = 2;

} // namespace

MapOverview::MapOverview(MemoryMapView &map, QWidget *parent) : QWidget(parent), map_(map)
{
    setAccessibleName(resources::LoadText(resources::StringId::OverviewName));
    setToolTip(resources::LoadText(resources::StringId::OverviewTip));
    // Whatever changes what the map shows (blocks, zoom, scrolling, its size) makes it paint.
    map_.installEventFilter(this);
}

// No width of its own is asked for; the height is 12 + 2 * 2 = 16 pixels.
QSize MapOverview::sizeHint() const { return QSize(0, kStripHeight + 2 * kMargin); }

QRect MapOverview::StripRect() const
{
    // Going through global coordinates lines the strip up with the map's columns without the two
    // widgets having to share a parent.
    const QPoint mapLeft = mapFromGlobal(map_.mapToGlobal(QPoint(0, 0)));
    return QRect(mapLeft.x(), kMargin, map_.width(), kStripHeight);
}

std::vector<QRect> MapOverview::FrameRects() const
{
    const QRect strip = StripRect();
    std::vector<QRect> rects;
    for (const OverviewSpan &span : OverviewFrames(map_.lastLayout, map_.width(), strip.width())) {
        // At least one column between the frame's sides, so that a frame shows at every zoom.
        int left = static_cast<int>(std::floor(span.left));
        int right = static_cast<int>(std::ceil(span.right));
        // A span from 10.2 to 11.1 rounds outwards to 10 and 12, too narrow for two sides of 2
        // pixels. It is widened around its middle, 11, to run from 9 to 14: 5 pixels, with one
        // open column at 11.
        if (right - left < 2 * kFrameLine + 1) {
            const int middle = (left + right) / 2;
            left = middle - kFrameLine;
            right = middle + kFrameLine + 1;
        }
        rects.push_back(QRect(strip.left() + left, strip.top() - kMargin, right - left, strip.height() + 2 * kMargin));
    }
    return rects;
}

bool MapOverview::eventFilter(QObject *watched, QEvent *event)
{
    // The map's events are only observed: update() queues a paint of this widget, and the base
    // class's answer lets the map handle the event as usual.
    if (watched == &map_ && (event->type() == QEvent::Paint || event->type() == QEvent::Resize || event->type() == QEvent::Move))
        update();
    return QWidget::eventFilter(watched, event);
}

const QImage *MapOverview::StripImage(int width)
{
    const QPalette &colors = map_.palette();
    // Scrolling changes none of these values, so it moves the frames without redrawing the
    // columns. Without a heap the image stays null with width 0, so a strip of any real width
    // comes through here at each paint, which ends quickly because OverviewColumns returns
    // nothing.
    if (stripGeneration_ != map_.BlocksGeneration() || strip_.width() != width || stripBytes_ != map_.scaleBytes ||
        stripBase_ != map_.base || stripPalette_ != colors.cacheKey()) {
        stripGeneration_ = map_.BlocksGeneration();
        stripBytes_ = map_.scaleBytes;
        stripBase_ = map_.base;
        stripPalette_ = colors.cacheKey();
        const std::vector<OverviewColumn> columns = OverviewColumns(map_, width);
        // Cleared first, so that a heap that has gone leaves no old picture behind.
        strip_ = QImage();
        if (!columns.empty()) {
            const QRgb allocated = MapQColor(MapColor::allocatedBlock, colors).rgb();
            const QRgb free = MapQColor(MapColor::freeBlock, colors).rgb();
            const QRgb header = MapQColor(MapColor::heapArea, colors).rgb();
            strip_ = QImage(width, kStripHeight, QImage::Format_RGB32);
            // Where each column's allocated and free parts end, counted from the top.
            std::vector<std::pair<int, int>> ends(columns.size());
            for (std::size_t x = 0; x < columns.size(); ++x) {
                const OverviewColumn &c = columns[x];
                const double total = c.allocated + c.free + c.header;
                // The running sums are rounded, not each part, so the parts meet without gap or
                // overlap. With half of a column allocated and a quarter free, the ends are 6 and
                // 9: rows 0 to 5 are allocated, 6 to 8 free and 9 to 11 header. An empty column
                // keeps 0 and 0 and shows as header.
                if (total > 0)
                    ends[x] = {static_cast<int>(std::lround(kStripHeight * c.allocated / total)),
                               static_cast<int>(std::lround(kStripHeight * (c.allocated + c.free) / total))};
            }
            for (int y = 0; y < kStripHeight; ++y) {
                // Format_RGB32 stores each pixel in 32 bits, which is what lets a scan line be
                // written as QRgb values.
                auto *line = reinterpret_cast<QRgb *>(strip_.scanLine(y));
                for (std::size_t x = 0; x < ends.size(); ++x)
                    line[x] = y < ends[x].first ? allocated : y < ends[x].second ? free : header;
            }
        }
    }
    return strip_.isNull() ? nullptr : &strip_;
}

void MapOverview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect strip = StripRect();
    const QImage *image = StripImage(strip.width());
    if (!image)
        return;
    painter.drawImage(strip.topLeft(), *image);

    const QColor frame = map_.palette().color(QPalette::Active, QPalette::Highlight);
    for (const QRect &rect : FrameRects()) {
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), kFrameLine), frame);
        // QRect's bottom() and right() are the last pixel inside the rectangle, hence the + 1 to
        // get a line of full thickness.
        painter.fillRect(QRect(rect.left(), rect.bottom() - kFrameLine + 1, rect.width(), kFrameLine), frame);
        painter.fillRect(QRect(rect.left(), rect.top(), kFrameLine, rect.height()), frame);
        painter.fillRect(QRect(rect.right() - kFrameLine + 1, rect.top(), kFrameLine, rect.height()), frame);
    }
}

void MapOverview::ScrollMapTo(int x)
{
    // At zoom 1 each row is shown whole, so there is nothing to scroll to.
    if (map_.Zoom() <= 1)
        return;
    const QRect strip = StripRect();
    QScrollBar *bar = map_.HorizontalScrollBar();
    // The half pixel aims at the middle of the column under the pointer. A drag may leave the
    // strip; ScrollToOverviewColumn clamps such positions.
    bar->setValue(static_cast<int>(
        ScrollToOverviewColumn(map_.lastLayout, map_.width(), strip.width(), x - strip.left() + 0.5, bar->maximum())));
}

void MapOverview::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    ScrollMapTo(event->position().toPoint().x());
    event->accept();
}

void MapOverview::mouseMoveEvent(QMouseEvent *event)
{
    // A move event carries no button of its own, so the held buttons are tested instead.
    if (!(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    ScrollMapTo(event->position().toPoint().x());
    event->accept();
}
