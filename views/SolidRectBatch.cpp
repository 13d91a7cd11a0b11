#include "views/SolidRectBatch.h"

#include "views/Gdi.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Below this many rectangles the painter is quicker than drawing an image.
constexpr std::size_t kFewRectangles = 48;

// True when `into` grew to cover `r` and stayed a rectangle of the same pixels. Both have
// exclusive right and bottom edges and are not empty.
bool Merge(Rect &into, const Rect &r)
{
    const bool sameRows = r.top == into.top && r.bottom == into.bottom;
    const bool sameColumns = r.left == into.left && r.right == into.right;
    const bool inside = r.left >= into.left && r.right <= into.right && r.top >= into.top && r.bottom <= into.bottom;
    if (inside || (sameRows && r.left <= into.right && r.right >= into.left) ||
        (sameColumns && r.top <= into.bottom && r.bottom >= into.top)) {
        into = {std::min(into.left, r.left), std::min(into.top, r.top), std::max(into.right, r.right),
                std::max(into.bottom, r.bottom)};
        return true;
    }
    return false;
}

} // namespace

SolidRectBatch::SolidRectBatch(QPainter &painter, QSize logicalSize, Output output)
    : painter_(painter), width_(logicalSize.width()), height_(logicalSize.height())
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    if (output == Output::pixels && ratio >= 1.0 && ratio <= 16.0 && std::floor(ratio) == ratio)
        ratio_ = static_cast<int>(ratio);
}

void SolidRectBatch::Fill(const Rect &rect, QRgb color)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    // Clipped here, so that a piece far off the map (the layout saturates, it does not
    // wrap) costs nothing more than one that ends at the edge.
    const Rect r{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, width_),
                           std::min(rect.bottom, height_)};
    if (r.right <= r.left || r.bottom <= r.top)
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
            painter_.fillRect(ToQRect(solid.rect), QColor::fromRgb(solid.color));
    }
    pending_.clear();
}

void SolidRectBatch::FlushThroughImage()
{
    if (image_.isNull()) {
        image_ = QImage(QSize(width_, height_) * ratio_, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(ratio_);
        image_.fill(Qt::transparent);
    }
    Rect touched = pending_.front().rect;
    const auto stride = static_cast<std::size_t>(image_.bytesPerLine() / 4);
    auto *const pixels = reinterpret_cast<QRgb *>(image_.bits());
    for (const Solid &solid : pending_) {
        const Rect &r = solid.rect;
        const QRgb opaque = solid.color | 0xFF000000u;
        const auto width = static_cast<std::size_t>((r.right - r.left) * ratio_);
        for (int y = r.top * ratio_; y < r.bottom * ratio_; ++y)
            std::fill_n(pixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(r.left * ratio_), width, opaque);
        touched = {std::min(touched.left, r.left), std::min(touched.top, r.top), std::max(touched.right, r.right),
                   std::max(touched.bottom, r.bottom)};
    }
    const QRect source(ToQRect(touched).topLeft() * ratio_, ToQRect(touched).size() * ratio_);
    painter_.drawImage(QPointF(touched.left, touched.top), image_, source);
    // Left transparent for the next batch: only what this one touched needs clearing.
    for (int y = source.top(); y <= source.bottom(); ++y)
        std::fill_n(pixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(source.left()),
                    static_cast<std::size_t>(source.width()), QRgb{0});
}
