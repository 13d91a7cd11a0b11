/*
 * Looks each text up in a hash keyed by the string itself, shapes it on a miss, and draws it from
 * the stored entry.
 */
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
        // Tested before the insertion, so the table never holds more than 4096 texts.
        if (shaped_.size() >= kMostTexts)
            shaped_.clear();
        QStaticText shaped(text);
        shaped.setTextFormat(Qt::PlainText);
        shaped.setPerformanceHint(QStaticText::AggressiveCaching);
        shaped.prepare(painter.transform(), font_);
        found = shaped_.insert(text, shaped);
    }
    painter.drawStaticText(QPointF(x, y), *found);
}

void ShapedTextCache::Clear() { shaped_.clear(); }
