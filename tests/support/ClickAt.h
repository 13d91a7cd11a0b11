// Clicks where a person clicks: at a point of a control as the window shows it, on whatever
// widget the top-level window's own hit testing finds there. A control covered by another
// widget therefore gets no click, as it would get none from the mouse.
#pragma once

#include <QPoint>
#include <QRect>
#include <QTest>
#include <QWidget>

// The part of the control that its parents leave in view, in the control's coordinates.
inline QRect VisibleRect(const QWidget &control)
{
    QRect visible = control.rect();
    for (const QWidget *inner = &control; !inner->isWindow(); inner = inner->parentWidget()) {
        const QWidget *outer = inner->parentWidget();
        visible &= QRect(control.mapFrom(outer, QPoint(0, 0)), outer->size());
    }
    return visible;
}

// The widget that the top-level window finds at `point` of the control (the window itself
// where no child lies there).
inline QWidget *WidgetAt(QWidget &control, QPoint point)
{
    QWidget *top = control.window();
    QWidget *found = top->childAt(control.mapTo(top, point));
    return found ? found : top;
}

// Whether the click at `point` of the control reaches the control (or a part of it, such as a
// list's viewport).
inline bool Reaches(QWidget &control, QPoint point)
{
    QWidget *found = WidgetAt(control, point);
    return found == &control || control.isAncestorOf(found);
}

// Clicks at `point` of the control, on the widget found there; returns that widget.
inline QWidget *ClickAt(QWidget &control, QPoint point, Qt::MouseButton button = Qt::LeftButton)
{
    QWidget *found = WidgetAt(control, point);
    QTest::mouseClick(found, button, {}, found->mapFrom(control.window(), control.mapTo(control.window(), point)));
    return found;
}

inline QPoint VisibleCentre(const QWidget &control) { return VisibleRect(control).center(); }

inline QWidget *ClickAtCentre(QWidget &control) { return ClickAt(control, VisibleCentre(control)); }
