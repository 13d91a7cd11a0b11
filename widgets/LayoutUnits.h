// Window layouts are written in layout units, which scale with the window's font: the system's
// sans-serif UI font at the layout's point size. Its base width is the average width of A-Z
// a-z, its base height the font's height; x units across are x * width / 4 pixels, y units
// down y * height / 8.
#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

struct LayoutUnits {
    int cx = 0;
    int cy = 0;

    // The font the layout is written for, and its base units.
    static QFont Font(int pointSize);
    static LayoutUnits Of(const QFont &font);

    QRect ToPixels(int x, int y, int width, int height) const;
    QSize ToPixels(int width, int height) const;
};

// A rectangle in layout units.
struct UnitRect {
    int x, y, width, height;
};
