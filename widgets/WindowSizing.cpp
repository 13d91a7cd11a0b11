#include "widgets/WindowSizing.h"

#include "platform/WindowSystem.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>

int TitleBarWidth(const QWidget &window)
{
    QString title = window.windowTitle();
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && !title.endsWith(program))
        title += (title.isEmpty() ? QString() : QStringLiteral(" \u2014 ")) + program;
    // Window managers draw the title in a font of their own, most often bold: measured so, the
    // title is not cut where the manager's font is the wider.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The icon and the minimize, maximize and close buttons are squares about a title high;
    // a little more keeps the text clear of them and of the label's own margins.
    const int square = metrics.height() + 6;
    return metrics.horizontalAdvance(title) + 4 * square + 4 * metrics.averageCharWidth();
}

QSize FrameExtra(const QWidget &window)
{
    const QWidget *framed = &window;
    if (!window.isVisible()) {
        framed = window.parentWidget() ? window.parentWidget()->window() : nullptr;
        if (!framed || !framed->isVisible())
            return {};
    }
    return platform::OuterGeometry(*framed).size() - framed->size();
}

QSize BoundedByScreen(const QWidget &window, QSize wanted)
{
    const QScreen *screen = window.screen();
    if (!screen)
        return wanted;
    return wanted.boundedTo(screen->availableGeometry().size() - FrameExtra(window));
}
