// Widgets made from dialog templates. A template speaks in dialog units, which scale with the
// dialog font: the system's sans-serif UI font at the template's point size. Base width is the
// average width of A-Z a-z, base height the font's height; x dialog units across are
// x * width / 4 pixels, y units down y * height / 8.
#pragma once

#include "resources/DialogTemplates.h"

#include <QFont>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <functional>
#include <map>

class QIcon;

namespace platform {

struct DialogBaseUnits {
    int cx = 0;
    int cy = 0;
};

// The dialog font for a point size, and its base units.
QFont DialogFont(int pointSize);
DialogBaseUnits BaseUnitsOf(const QFont &font);

// Dialog units to pixels (MapDialogRect).
QRect DialogToPixels(const DialogBaseUnits &units, int x, int y, int cx, int cy);
QSize DialogSizeToPixels(const DialogBaseUnits &units, int cx, int cy);

// The width of a 3-D border (SM_CXEDGE), which dialog layouts keep between their panes.
inline constexpr int EdgeWidth() { return 2; }

// Icon resource `id` (128, 130) from the Qt resource hw_icons (which the program links); a
// null icon when unknown.
QIcon LoadIcon(unsigned id);

// The widgets of one built template, by control id. Controls without an id are built too
// (texts, group boxes, icons) but cannot be looked up.
class DialogControls {
public:
    QWidget *Control(int id) const;
    template <typename T>
    T *As(int id) const { return qobject_cast<T *>(Control(id)); }

    DialogBaseUnits units;
    std::map<int, QWidget *> byId;
};

// Makes a widget for a control that needs a class of the caller's own (an owner-drawn list, the
// memory map), or returns null for the standard widget of the control's kind. The builder
// parents, places, captions and styles whatever it gets.
using ControlFactory = std::function<QWidget *(const resources::DialogControl &control, QWidget *parent)>;

// Builds every control of the template as a child of `client`, in template order (which is
// the tab order), sets the client's font to the dialog font and resizes the client to the
// template's size in pixels. Group boxes lie beneath the other controls, so that every control
// inside one takes its own clicks. Standard widgets: Static -> QLabel, or QFrame with a black frame;
// Icon -> QLabel with the icon's pixmap; GroupBox -> QGroupBox; PushButton -> QPushButton;
// CheckBox -> QCheckBox; ComboBox -> QComboBox; ListBox -> QListWidget; Edit -> QPlainTextEdit
// when multi-line, else QLineEdit.
DialogControls BuildDialog(const resources::DialogTemplate &dialog, QWidget &client,
                           const ControlFactory &factory = {});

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

} // namespace platform
