#include "views/MapLabels.h"

#include "views/Gdi.h"
#include "resources/Text.h"
#include "views/MemoryMapLayout.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace {

const QString kDigits = QStringLiteral("0123456789");

// The rows of the digits' ink, drawn on a baseline at y = 0: first and one past the last.
struct InkRows {
    int top = 0;
    int bottom = 0;
};

InkRows DigitInk(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(kDigits) + 4;
    const int above = metrics.ascent() + 2;
    QImage image(width, above + metrics.descent() + 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(2, above), kDigits);
    }
    InkRows ink{INT_MAX, INT_MIN};
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (std::any_of(row, row + width, [](QRgb pixel) { return pixel != 0xFFFFFFFFu; })) {
            ink.top = std::min(ink.top, y - above);
            ink.bottom = std::max(ink.bottom, y - above + 1);
        }
    }
    return ink.top <= ink.bottom ? ink : InkRows{};
}

} // namespace

MapLabelStyle MapLabelStyleFor(const QFont &windowFont, int rowHeight)
{
    struct Placed {
        int pixelSize;
        int baseline;
    };
    static QHash<QString, Placed> placed; // by the font's key and the row height
    const QString key = windowFont.key() + QLatin1Char('/') + QString::number(rowHeight);
    auto found = placed.constFind(key);
    if (found == placed.constEnd()) {
        const int characterHeight = std::max(1, rowHeight - 3);
        QFont font = windowFont;
        InkRows ink;
        // Digits' ink is well under the em square: twice the height asked is a safe start.
        int size = 2 * characterHeight;
        for (; size > 1; --size) {
            font.setPixelSize(size);
            ink = DigitInk(font);
            if (ink.bottom - ink.top <= characterHeight)
                break;
        }
        // The ink centred in the row between its outline rows 0 and rowHeight.
        const int inkTop = (rowHeight + 1 - (ink.bottom - ink.top)) / 2;
        found = placed.insert(key, Placed{size, inkTop - ink.top});
    }
    MapLabelStyle style{windowFont, found->baseline};
    style.font.setPixelSize(found->pixelSize);
    return style;
}

void DrawMapLabel(QPainter &painter, const MapLabelStyle &style, const Rect &piece, const QString &label,
                  int labelWidth)
{
    painter.drawText(QPoint(piece.left + (piece.Width() - labelWidth) / 2, piece.top + style.baseline), label);
}

MapLabelWidths::MapLabelWidths(const QFontMetrics &metrics) : metrics_(metrics)
{
    int narrowest = INT_MAX;
    int widest = 0;
    for (const QChar digit : kDigits) {
        const int advance = TextExtent(metrics, QString(digit));
        narrowest = std::min(narrowest, advance);
        widest = std::max(widest, advance);
    }
    narrowest_ = narrowest;
    // Digits of one advance that also measure as that much side by side: no kerning between
    // them changes a label's width.
    uniformDigits_ = narrowest == widest && TextExtent(metrics, kDigits) == 10 * narrowest;
}

int MapLabelWidths::Width(std::size_t index)
{
    const auto measure = [&] { return TextExtent(metrics_, resources::ToQString(MapBlockLabel(index))); };
    if (!uniformDigits_)
        return measure();
    std::size_t digits = 1;
    for (std::size_t rest = index / 10; rest != 0; rest /= 10)
        ++digits;
    if (byDigitCount_.size() <= digits)
        byDigitCount_.resize(digits + 1, 0);
    int &width = byDigitCount_[digits];
    if (width == 0)
        width = measure();
    return width;
}
