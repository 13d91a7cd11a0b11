#include "views/TimelineView.h"

#include "resources/Text.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStringList>
#include <QToolTip>

#include <algorithm>
#include <array>

namespace {

constexpr int kMargin = 4;        // around the plot and the legend
constexpr int kLegendSpacing = 12; // between one legend entry and the next

constexpr std::array<TimelineFigure, kTimelineFigureCount> kFigures{
    TimelineFigure::utilisation, TimelineFigure::fragmentation, TimelineFigure::largestFree, TimelineFigure::freeBlocks};

std::size_t Index(TimelineFigure figure) { return static_cast<std::size_t>(figure); }

// The step number and the four figures as the status bar writes them, in its order.
QString FiguresTip(int step, const HeapFigures &figures)
{
    const auto percent = [](double value) { return QString::number(value, 'f', 1); };
    return QStringList{resources::FormatResource(resources::StringId::TimelineStep, step),
                       resources::LoadText(resources::StringId::FigureLargestFree).arg(figures.largestFree),
                       resources::LoadText(resources::StringId::FigureFreeBlocks).arg(figures.freeBlocks),
                       resources::LoadText(resources::StringId::FigureFragmentation).arg(percent(figures.ExternalFragmentationPercent())),
                       resources::LoadText(resources::StringId::FigureUtilisation).arg(percent(figures.UtilisationPercent()))}
        .join(QLatin1Char('\n'));
}

} // namespace

TimelineView::TimelineView(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(resources::LoadText(resources::StringId::TimelineName));
    setFocusPolicy(Qt::StrongFocus);
    // Every paint fills what it exposes, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TimelineView::AppendStep(const HeapFigures &figures)
{
    series_.Append(figures);
    if (current_ == StepCount() - 1)
        DescribeCurrentStep();
    Relayout();
}

void TimelineView::SetSteps(const std::vector<HeapFigures> &figures)
{
    series_.Assign(figures);
    DescribeCurrentStep();
    Relayout();
}

void TimelineView::DropStepsAfter(int step)
{
    series_.Truncate(static_cast<std::size_t>(std::max(step + 1, 0)));
    DescribeCurrentStep();
    Relayout();
}

void TimelineView::Relayout()
{
    laidOut_ = false;
    update();
}

void TimelineView::SetCurrentStep(int step)
{
    if (step == current_)
        return;
    const int old = current_;
    current_ = step;
    DescribeCurrentStep();
    // Only the two cursor columns change: a jump repaints them, not the whole chart.
    UpdateCursorAt(old);
    UpdateCursorAt(current_);
}

void TimelineView::DescribeCurrentStep()
{
    // What a screen reader says of the view as the keys move its cursor: the tooltip's text.
    const bool shown = current_ >= 0 && current_ < StepCount();
    setAccessibleDescription(shown ? FiguresTip(current_, series_.At(static_cast<std::size_t>(current_))) : QString());
}

void TimelineView::UpdateCursorAt(int step)
{
    if (step < 0 || step >= StepCount())
        return;
    const QRect plot = PlotRect();
    update(QRect(StepX(step), plot.top(), 1, plot.height()));
}

void TimelineView::LayOut() const
{
    if (laidOut_)
        return;
    using resources::StringId;
    const std::array<QString, kTimelineFigureCount> names{
        resources::LoadText(StringId::TimelineUtilisation), resources::LoadText(StringId::TimelineFragmentation),
        resources::FormatResource(StringId::TimelineLargestFree, series_.LargestRegion()),
        resources::FormatResource(StringId::TimelineFreeBlocks, series_.MostFreeBlocks())};
    // Entries left to right, onto a new row where the next would pass the right margin.
    const QFontMetrics metrics = fontMetrics();
    const int side = metrics.height() - 4;
    QPoint at(kMargin, kMargin / 2);
    legend_.clear();
    for (const TimelineFigure figure : kFigures) {
        const QString &name = names[Index(figure)];
        const int textWidth = metrics.horizontalAdvance(name);
        if (at.x() > kMargin && at.x() + side + kMargin + textWidth > width() - kMargin)
            at = QPoint(kMargin, at.y() + metrics.height());
        const QRect swatch(at.x(), at.y() + 2, side, side);
        const QRect text(swatch.right() + 1 + kMargin, at.y(), textWidth, metrics.height());
        legend_.push_back({figure, swatch, text, name});
        at.setX(text.right() + 1 + kLegendSpacing);
    }
    legendHeight_ = at.y() + metrics.height() + kMargin / 2;
    columns_ = ReduceToColumns(series_, std::max(width() - 2 * kMargin, 0));
    laidOut_ = true;
}

QRect TimelineView::PlotRect() const
{
    LayOut();
    const int top = legendHeight_ + 1;
    return QRect(kMargin, top, std::max(width() - 2 * kMargin, 0), std::max(height() - top - kMargin, 0));
}

int TimelineView::StepX(int step) const
{
    const QRect plot = PlotRect();
    const int clamped = std::clamp(step, 0, std::max(StepCount() - 1, 0));
    return plot.left() + TimelineAxis(series_.Steps(), plot.width()).ColumnOf(static_cast<std::size_t>(clamped));
}

int TimelineView::StepAtX(int x) const
{
    const QRect plot = PlotRect();
    return static_cast<int>(TimelineAxis(series_.Steps(), plot.width()).StepAt(x - plot.left()));
}

QColor TimelineView::FigureColor(TimelineFigure figure)
{
    // Mid-tone hues that stay apart from each other and read on a light or a dark base.
    switch (figure) {
    case TimelineFigure::utilisation:
        return QColor(0x1f, 0x77, 0xb4);
    case TimelineFigure::fragmentation:
        return QColor(0xd6, 0x27, 0x28);
    case TimelineFigure::largestFree:
        return QColor(0x2c, 0xa0, 0x2c);
    case TimelineFigure::freeBlocks:
        break;
    }
    return QColor(0xff, 0x7f, 0x0e);
}

QColor TimelineView::CursorColor() const { return palette().color(QPalette::Text); }

void TimelineView::PaintChart(QPainter &painter, const QRect &exposed) const
{
    painter.save();
    // Hard pixels: a one-step spike is one column, and the colours are the legend's exactly.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(exposed, palette().color(QPalette::Base));
    const QRect plot = PlotRect();
    if (exposed.top() < plot.top())
        PaintLegend(painter);
    painter.setPen(palette().color(hasFocus() ? QPalette::Highlight : QPalette::Mid));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot.adjusted(-1, -1, 0, 0));
    if (!plot.isEmpty()) {
        PaintFigures(painter, exposed);
        if (current_ >= 0 && current_ < StepCount()) {
            painter.setPen(CursorColor());
            const int x = StepX(current_);
            painter.drawLine(x, plot.top(), x, plot.bottom());
        }
    }
    painter.restore();
}

void TimelineView::PaintLegend(QPainter &painter) const
{
    painter.setPen(palette().color(QPalette::Text));
    for (const LegendEntry &entry : legend_) {
        painter.fillRect(entry.swatch, FigureColor(entry.figure));
        painter.drawText(entry.text, Qt::AlignLeft | Qt::AlignVCenter, entry.name);
    }
}

void TimelineView::PaintFigures(QPainter &painter, const QRect &exposed) const
{
    const QRect plot = PlotRect();
    const std::vector<ColumnSpan> &columns = columns_;
    if (columns.empty())
        return;
    const int from = exposed.left() - plot.left();
    const int to = exposed.right() - plot.left();
    // The first column at or right of the exposed area; the line into it from the column
    // before may cross the area, so it is drawn too.
    const auto first = std::lower_bound(columns.begin(), columns.end(), from,
                                        [](const ColumnSpan &column, int x) { return column.column < x; });
    const auto yOf = [&](double value, double top) {
        return plot.bottom() - qRound(std::clamp(value / top, 0.0, 1.0) * (plot.height() - 1));
    };
    std::vector<QLine> lines;
    lines.reserve(2 * static_cast<std::size_t>(std::min<qsizetype>(columns.end() - first, plot.width() + 1)));
    for (const TimelineFigure figure : kFigures) {
        const std::size_t f = Index(figure);
        const double top = series_.ScaleTop(figure);
        lines.clear();
        for (auto column = first; column != columns.end(); ++column) {
            const int x = plot.left() + column->column;
            double low = column->span.low[f];
            double high = column->span.high[f];
            if (column != columns.begin()) {
                // From the last figure of the column before: by a line across the columns
                // between, or, from the column just left, by reaching up or down to it.
                const ColumnSpan &before = *(column - 1);
                const double last = before.span.last[f];
                if (before.column + 1 == column->column) {
                    low = std::min(low, last);
                    high = std::max(high, last);
                } else {
                    lines.emplace_back(plot.left() + before.column, yOf(last, top), x, yOf(column->span.first[f], top));
                }
            }
            lines.emplace_back(x, yOf(low, top), x, yOf(high, top));
            if (column->column > to)
                break;
        }
        painter.setPen(FigureColor(figure));
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
}

QSize TimelineView::sizeHint() const { return QSize(600, 150); }

QSize TimelineView::minimumSizeHint() const { return QSize(120, 2 * fontMetrics().height() + 40); }

bool TimelineView::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QRect plot = PlotRect();
    if (StepCount() == 0 || !plot.adjusted(-1, -1, 1, 1).contains(help->pos())) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    const int step = StepAtX(help->pos().x());
    // The tip stays while the pointer is on the column it describes.
    QToolTip::showText(help->globalPos(), FiguresTip(step, series_.At(static_cast<std::size_t>(step))), this,
                       QRect(help->pos().x(), plot.top() - 1, 1, plot.height() + 2));
    return true;
}

void TimelineView::paintEvent(QPaintEvent *event)
{
    // Each rectangle of the region on its own: a jump of the cursor exposes two thin columns
    // whose bounding rectangle may be the whole chart.
    QPainter painter(this);
    for (const QRect &exposed : event->region())
        PaintChart(painter, exposed);
}

void TimelineView::resizeEvent(QResizeEvent *event)
{
    laidOut_ = false;
    QWidget::resizeEvent(event);
}

void TimelineView::changeEvent(QEvent *event)
{
    // A new font gives the legend other widths and heights, and the plot another top.
    if (event->type() == QEvent::FontChange)
        laidOut_ = false;
    QWidget::changeEvent(event);
}

void TimelineView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || StepCount() == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    lastChosen_ = -1;
    Choose(StepAtX(event->position().toPoint().x()));
}

void TimelineView::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_ || StepCount() == 0) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    Choose(StepAtX(event->position().toPoint().x()));
}

void TimelineView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

void TimelineView::Choose(int step)
{
    // A drag asks once for each step it reaches, not again for every pixel on the same step.
    if (step == lastChosen_)
        return;
    lastChosen_ = step;
    emit stepChosen(step);
}

void TimelineView::keyPressEvent(QKeyEvent *event)
{
    const int last = StepCount() - 1;
    const int from = std::clamp(current_, 0, std::max(last, 0));
    int target = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        target = from - 1;
        break;
    case Qt::Key_Right:
        target = from + 1;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = last;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    if (last < 0)
        return;
    target = std::clamp(target, 0, last);
    if (target != current_)
        emit stepChosen(target);
}
