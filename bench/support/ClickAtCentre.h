// A left click where a person clicks: at the control's visible centre, on whatever widget the
// window's own hit testing finds there, sent straight to it so that a benchmark times the
// click and nothing the test library adds.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace benchsupport {

// The widget clicked; null when something else lies over the control's centre.
inline QWidget *ClickAtCentreOf(QWidget &window, QWidget &control)
{
    const QPoint inWindow = control.mapTo(&window, control.rect().center());
    QWidget *hit = window.childAt(inWindow);
    if (hit != &control)
        return nullptr;
    const QPointF local = hit->mapFrom(&window, inWindow);
    const QPointF global = hit->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(hit, &press);
    QApplication::sendEvent(hit, &release);
    return hit;
}

} // namespace benchsupport
