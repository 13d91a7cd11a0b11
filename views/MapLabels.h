// The block numbers the map writes into its pieces: the font they are written in, where in a
// row they stand, and their widths.
#pragma once

#include "views/Rect.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <cstddef>
#include <vector>

class QPainter;

// How labels are written in rows of one height: the window's font at the largest pixel size
// whose digits' ink is no taller than the row's character height (the row height less 3: 7
// pixels in a 10-pixel row), and the baseline, from a row's top, that centres that ink
// between the row's outlines. The ink then keeps off the outlines and off the line of the
// block's own colour inside them. Worked out once per font and row height, by drawing the
// digits.
struct MapLabelStyle {
    QFont font;
    int baseline = 0;
};
MapLabelStyle MapLabelStyleFor(const QFont &windowFont, int rowHeight);

// Writes a label of this width centred across the piece, on the style's baseline of the row.
void DrawMapLabel(QPainter &painter, const MapLabelStyle &style, const Rect &piece, const QString &label,
                  int labelWidth);

// The width of each block's label in one font. When every digit has the same advance, a
// label's width depends only on how many digits it has, and is measured once per digit count;
// otherwise each label is measured.
class MapLabelWidths {
public:
    explicit MapLabelWidths(const QFontMetrics &metrics);

    // No label is narrower than this: a piece no wider holds none.
    int Narrowest() const { return narrowest_; }
    // The width of the label of the block at this index (MapBlockLabel).
    int Width(std::size_t index);

private:
    const QFontMetrics &metrics_;
    int narrowest_ = 0;
    bool uniformDigits_ = false;
    std::vector<int> byDigitCount_; // 0 until measured
};
