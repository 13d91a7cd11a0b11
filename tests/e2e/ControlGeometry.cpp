// Prints where the main window's controls lie, in pixels of the window's own X window (the
// area below the window manager's frame, menu bar included), so that a script driving the
// installed program through the X server can click them where a person sees them.
//
// It builds the real main window on the same display and font as the program under test,
// without showing it; the layout is activated so that the client sits below the menu bar as
// it will on screen. One line per named control: "control NAME LEFT TOP WIDTH HEIGHT"; then
// "window WIDTH HEIGHT", "menubar HEIGHT", "below HEIGHT" (the rows under the client area),
// "listrows LEFT TOP ROWHEIGHT" (the allocation
// list's first row inside its frame) and "units CX CY" (the window font's base units).
#include "app/MainWindow.h"
#include "app/MainWindowLayout.h"
#include "views/AllocationList.h"
#include "widgets/LayoutUnits.h"

#include <QApplication>
#include <QLayout>
#include <QMenuBar>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    MainWindow window;
    window.layout()->activate();

    for (const QWidget *widget : window.Client()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (widget->objectName().isEmpty())
            continue;
        const QRect rect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        std::printf("control %s %d %d %d %d\n", qPrintable(widget->objectName()), rect.x(), rect.y(), rect.width(),
                    rect.height());
    }
    std::printf("window %d %d\n", window.width(), window.height());
    std::printf("menubar %d\n", window.MenuBar()->height());
    // The rows under the client area (legend and status bar) keep their height as the window is resized.
    std::printf("below %d\n", window.height() - window.Client()->geometry().bottom() - 1);

    auto *list = window.findChild<AllocationList *>(QString::fromLatin1(controls::kAllocationList));
    const QPoint rows = list->viewport()->mapTo(&window, QPoint(0, 0));
    std::printf("listrows %d %d %d\n", rows.x(), rows.y(), list->RowHeight());
    const LayoutUnits units = LayoutUnits::Of(window.Client()->font());
    std::printf("units %d %d\n", units.cx, units.cy);
    return 0;
}
