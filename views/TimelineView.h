// The timeline: the utilisation, external fragmentation, largest free block and free blocks of
// every step of the history against the step number, each on its own scale, with a legend
// naming them in their colours and a cursor at the current step. A click or a drag asks for
// the step under the pointer; Left, Right, Home and End ask for the step beside the cursor,
// the first and the last. The view only asks: the host moves the heap and then sets the
// current step, so the cursor always shows the step the heap is at.
#pragma once

#include "views/TimelineSeries.h"

#include <QColor>
#include <QWidget>

#include <vector>

class TimelineView : public QWidget {
    Q_OBJECT

public:
    explicit TimelineView(QWidget *parent = nullptr);

    // The figures of each step, step 0 being the heap before the first operation.
    void AppendStep(const HeapFigures &figures);
    void SetSteps(const std::vector<HeapFigures> &figures);
    // Keeps steps 0..step: a new operation after an undo drops the steps that were undone.
    void DropStepsAfter(int step);
    int StepCount() const { return static_cast<int>(series_.Steps()); }
    const TimelineSeries &Series() const { return series_; }

    // A step outside 0..StepCount() − 1 (no heap, or set before its figures) shows no cursor.
    void SetCurrentStep(int step);
    int CurrentStep() const { return current_; }

    // Where the figures are drawn, and the column of a step in it and the step at an x.
    QRect PlotRect() const;
    int StepX(int step) const;
    int StepAtX(int x) const;

    static QColor FigureColor(TimelineFigure figure);
    QColor CursorColor() const;

    // The whole chart on any painter: the view's own paint and its exports.
    void PaintChart(QPainter &painter, const QRect &exposed) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void stepChosen(int step);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct LegendEntry {
        TimelineFigure figure;
        QRect swatch;
        QRect text;
        QString name;
    };

    // Lays the legend out for the view's width, one row or more, and reduces the steps to the
    // plot's columns; kept until the steps, the size or the font change, so that moving the
    // cursor repaints without either.
    void LayOut() const;
    void Relayout();
    void PaintLegend(QPainter &painter) const;
    void PaintFigures(QPainter &painter, const QRect &exposed) const;
    void UpdateCursorAt(int step);
    void DescribeCurrentStep();
    void Choose(int step);

    TimelineSeries series_;
    int current_ = -1;
    bool dragging_ = false;
    int lastChosen_ = -1;
    mutable bool laidOut_ = false;
    mutable std::vector<LegendEntry> legend_;
    mutable int legendHeight_ = 0;
    mutable std::vector<ColumnSpan> columns_;
};
