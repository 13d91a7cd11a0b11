// Texts shaped once and drawn again from the shapes: the rows of a list are repainted far more
// often than their texts change, and shaping is most of a text's drawing. Each text is laid out
// as a QStaticText in the painter's font the first time it is drawn, and drawn from that
// afterwards, pixel for pixel as TextOut draws it. The cache forgets everything when the font
// changes, and when it holds more texts than a screen of rows shows.
#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QString>

class QPainter;

class ShapedTextCache {
public:
    // Draws the text with its top edge at y, starting at x, in the painter's font and pen.
    void Draw(QPainter &painter, int x, int y, const QString &text);
    void Clear();

private:
    static constexpr qsizetype kMostTexts = 4096;
    QHash<QString, QStaticText> shaped_;
    QFont font_;
};
