/*
 * Keeps a line-number gutter in step with the edit box. A change of the block count or a resize
 * fits its width and place again, and the box's update requests scroll or repaint it. The gutter
 * widget hands its painting back to the edit box, which alone can reach the protected block
 * geometry of QPlainTextEdit.
 */
#include "script/LineNumberedEdit.h"

#include <QPainter>
#include <QTextBlock>

// The gutter lies beside the viewport, in the margin the edit box keeps for it, and paints
// whatever part the edit box asks for.
class LineNumberedEdit::Gutter : public QWidget {
public:
    explicit Gutter(LineNumberedEdit &box) : QWidget(&box), edit(box) {}
    QSize sizeHint() const override { return {edit.GutterWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent *event) override { edit.PaintGutter(event); }

private:
    LineNumberedEdit &edit;
};

namespace {

int Margin(const QFontMetrics &metrics) { return metrics.horizontalAdvance(QLatin1Char(' ')); }

} // namespace

LineNumberedEdit::LineNumberedEdit(QWidget *parent) : QPlainTextEdit(parent), gutter(new Gutter(*this))
{
    connect(this, &QPlainTextEdit::blockCountChanged, this, &LineNumberedEdit::FitGutter);
    // A nonzero dy means the text scrolled: the painted numbers are shifted along and only the
    // uncovered strip is drawn anew.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect &rect, int dy) {
        if (dy != 0)
            gutter->scroll(0, dy);
        else
            gutter->update(0, rect.y(), gutter->width(), rect.height());
    });
    // The first fit is made by hand, as no block count change has been signalled yet.
    FitGutter();
}

int LineNumberedEdit::GutterWidth() const
{
    const QFontMetrics metrics(font());
    // Positions count from 0, so 10 blocks end at 9 and need one digit, while 11 end at 10 and
    // need two.
    const int last = std::max(0, blockCount() - 1);
    return metrics.horizontalAdvance(QString::number(last)) + 2 * Margin(metrics);
}

void LineNumberedEdit::FitGutter()
{
    setViewportMargins(GutterWidth(), 0, 0, 0);
    // The contents rectangle leaves out the box's frame, so the gutter sits inside it, over the
    // margin just reserved.
    const QRect area = contentsRect();
    gutter->setGeometry(area.left(), area.top(), GutterWidth(), area.height());
}

void LineNumberedEdit::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    FitGutter();
}

void LineNumberedEdit::PaintGutter(QPaintEvent *event)
{
    QPainter painter(gutter);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const int right = gutter->width() - Margin(metrics);
    QTextBlock block = firstVisibleBlock();
    // Block geometry is in document coordinates; the content offset moves it to the viewport's,
    // whose top the gutter shares.
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        // The empty block after the last line break is no line: OK makes none of it.
        const bool line = !(block == document()->lastBlock() && block.length() == 1 && block.blockNumber() > 0);
        // One line followed by a break makes blocks 0 and 1, of which only 0 is numbered; an empty
        // document still shows 0.
        if (line && block.isVisible() && top + height >= event->rect().top())
            painter.drawText(0, top, right, metrics.height(), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(block.blockNumber()));
        // Advances for blocks without a drawn number too, or the numbers below would slip out of
        // line with their text.
        top += height;
        block = block.next();
    }
}
