// Sizes a window needs so that the window system shows it whole.
#pragma once

#include <QSize>

class QWidget;

// The outer width a title bar needs to show the window's title whole, in the title font, beside
// the window's icon and its title-bar buttons. The title is the one the window system shows:
// Qt adds the application's display name to a title that does not end in it.
int TitleBarWidth(const QWidget &window);

// What a frame adds to the window's size: measured once the window is shown, else taken from
// the shown window it opens over (a dialog's parent), else nothing.
QSize FrameExtra(const QWidget &window);

// `wanted`, a client size, made no larger than the available area of the window's screen (the
// screen without task bars and docks) once the frame is added.
QSize BoundedByScreen(const QWidget &window, QSize wanted);
