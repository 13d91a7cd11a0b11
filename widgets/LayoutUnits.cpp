#include "widgets/LayoutUnits.h"

#include <QFontDatabase>
#include <QFontMetrics>

QFont LayoutUnits::Font(int pointSize)
{
    // No style hint of its own: fontconfig already falls back to sans-serif for a family it
    // lacks, and Qt keys the fallbacks it looks up by the hint, so a hint the application's
    // font does not carry would have them looked up (a sort of every installed font) once more
    // at each start.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(pointSize);
    return font;
}

LayoutUnits LayoutUnits::Of(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The average of the 52 letters, rounded to the nearest pixel.
    return LayoutUnits{(letters + 26) / 52, metrics.height()};
}

QRect LayoutUnits::ToPixels(int x, int y, int width, int height) const
{
    return QRect(x * cx / 4, y * cy / 8, width * cx / 4, height * cy / 8);
}

QSize LayoutUnits::ToPixels(int width, int height) const { return QSize(width * cx / 4, height * cy / 8); }
