// A timeline shown on its own, as the host would drive it: every step it asks for is recorded
// and, when `follows` is set, made current, as the host does once the heap is there.
#pragma once

#include "views/TimelineView.h"

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <vector>

struct TimelineHost {
    explicit TimelineHost(QSize size = QSize(320, 150))
    {
        view.resize(size);
        QObject::connect(&view, &TimelineView::stepChosen, [this](int step) {
            chosen.push_back(step);
            if (follows)
                view.SetCurrentStep(step);
        });
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
    }

    // What the window shows now: the pending repaints done, then the screen's pixels of it, so
    // that a repaint of part of the view is judged by what it left on screen.
    QImage Shown()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return view.screen()->grabWindow(view.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }
    // The view painted whole, afresh.
    QImage Painted() { return view.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The x of every plot column drawn wholly in the cursor's colour.
    std::vector<int> CursorColumns(const QImage &image) const
    {
        const QRect plot = view.PlotRect();
        const QRgb cursor = view.CursorColor().rgb();
        std::vector<int> columns;
        for (int x = plot.left(); x <= plot.right(); ++x) {
            bool whole = true;
            for (int y = plot.top(); y <= plot.bottom() && whole; ++y)
                whole = image.pixel(x, y) == cursor;
            if (whole)
                columns.push_back(x);
        }
        return columns;
    }

    void Click(int x) { QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(x, view.PlotRect().center().y())); }

    TimelineView view;
    std::vector<int> chosen;
    bool follows = false;
};
