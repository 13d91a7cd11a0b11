#include "views/SolidRectBatch.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Below this many rectangles the painter is quicker than drawing an image.
constexpr std::size_t kFewRectangles = 48;

// True when `into` grew to cover `r` and stayed a rectangle of the same pixels.
bool Merge(QRect &into, const QRect &r)
{
    if (into.contains(r))
        return true;
    const bool sameRows = r.top() == into.top() && r.bottom() == into.bottom();
    const bool sameColumns = r.left() == into.left() && r.right() == into.right();
    if ((sameRows && r.left() <= into.right() + 1 && r.right() >= into.left() - 1) ||
        (sameColumns && r.top() <= into.bottom() + 1 && r.bottom() >= into.top() - 1)) {
        into = into.united(r);
        return true;
    }
    return false;
}

} // namespace

SolidRectBatch::SolidRectBatch(QPainter &painter, QSize logicalSize)
    : painter_(painter), bounds_(QPoint(0, 0), logicalSize)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    if (ratio >= 1.0 && ratio <= 16.0 && std::floor(ratio) == ratio)
        ratio_ = static_cast<int>(ratio);
}

void SolidRectBatch::Fill(const platform::Rect &rect, QRgb color)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // Clipped here, so that a piece far off the map (the layout saturates, it does not
    // wrap) costs nothing more than one that ends at the edge.
    const QRect r = QRect(QPoint(std::max(rect.left, bounds_.left()), std::max(rect.top, bounds_.top())),
                          QPoint(std::min(rect.right - 1, bounds_.right()), std::min(rect.bottom - 1, bounds_.bottom())));
    if (!r.isValid())
        return;
    // Rectangles of one colour that follow each other merge where their union is a rectangle:
    // a row of outlines side by side becomes a few, and nothing drawn between them is
    // passed over. The last one is complete only once the next arrives (a zero-width
    // piece's two sides make one column), so it is tried against the one before then.
    if (!pending_.empty() && pending_.back().color == color && Merge(pending_.back().rect, r))
        return;
    const std::size_t n = pending_.size();
    if (n >= 2 && pending_[n - 2].color == pending_[n - 1].color && Merge(pending_[n - 2].rect, pending_[n - 1].rect))
        pending_.pop_back();
    pending_.push_back(Solid{r, color});
}

void SolidRectBatch::Flush()
{
    if (ratio_ != 0 && pending_.size() >= kFewRectangles) {
        FlushThroughImage();
    } else {
        for (const Solid &solid : pending_)
            painter_.fillRect(solid.rect, QColor::fromRgb(solid.color));
    }
    pending_.clear();
}

void SolidRectBatch::FlushThroughImage()
{
    if (image_.isNull()) {
        image_ = QImage(bounds_.size() * ratio_, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(ratio_);
        image_.fill(Qt::transparent);
    }
    QRect touched;
    const auto stride = static_cast<std::size_t>(image_.bytesPerLine() / 4);
    auto *const pixels = reinterpret_cast<QRgb *>(image_.bits());
    for (const Solid &solid : pending_) {
        const QRect &r = solid.rect;
        const QRgb opaque = solid.color | 0xFF000000u;
        const auto width = static_cast<std::size_t>(r.width() * ratio_);
        for (int y = r.top() * ratio_; y < (r.bottom() + 1) * ratio_; ++y)
            std::fill_n(pixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(r.left() * ratio_), width, opaque);
        touched |= r;
    }
    const QRect source(touched.topLeft() * ratio_, touched.size() * ratio_);
    painter_.drawImage(QPointF(touched.topLeft()), image_, source);
    // Left transparent for the next batch: only what this one touched needs clearing.
    for (int y = source.top(); y <= source.bottom(); ++y)
        std::fill_n(pixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(source.left()),
                    static_cast<std::size_t>(source.width()), QRgb{0});
}
