#include "widgets/LayoutUnits.h"

#include <QFontDatabase>
#include <QFontMetrics>

QFont LayoutUnits::Font(int pointSize)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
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
