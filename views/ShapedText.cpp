#include "views/ShapedText.h"

#include <QPainter>

void ShapedTextCache::Draw(QPainter &painter, int x, int y, const QString &text)
{
    if (text.isEmpty())
        return;
    if (painter.font() != font_) {
        shaped_.clear();
        font_ = painter.font();
    }
    auto found = shaped_.find(text);
    if (found == shaped_.end()) {
        if (shaped_.size() >= kMostTexts)
            shaped_.clear();
        found = shaped_.insert(text, Shape(text, font_, painter.transform()));
    }
    painter.drawStaticText(QPointF(x, y), *found);
}

void ShapedTextCache::Clear() { shaped_.clear(); }

QStaticText ShapedTextCache::Shape(const QString &text, const QFont &font, const QTransform &transform)
{
    QStaticText shaped(text);
    shaped.setTextFormat(Qt::PlainText);
    shaped.setPerformanceHint(QStaticText::AggressiveCaching);
    shaped.prepare(transform, font);
    return shaped;
}
