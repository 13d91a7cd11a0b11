// Dialog templates as data: the main window (102), the About box (100) and the script editor
// (132). Positions and sizes are in dialog units; platform/DialogBuilder.h turns them into
// widgets placed in pixels.
#pragma once

#include "resources/StringId.h"

#include <span>

namespace resources {

enum class ControlKind {
    Static,     // a text, or with kStyleBlackFrame a plain frame
    Icon,       // an icon resource, `icon` names it
    GroupBox,
    PushButton, // with kStyleDefault the default button
    CheckBox,
    ComboBox,
    ListBox,
    Edit,
};

// Control styles; only those the templates use.
enum ControlStyle : unsigned {
    kStyleNone = 0,
    kStyleHidden = 1u << 0,
    kStyleBorder = 1u << 1,
    kStyleVScroll = 1u << 2,
    kStyleTabStop = 1u << 3,
    kStyleNotify = 1u << 4,
    kStyleBlackFrame = 1u << 5,     // static
    kStyleDefault = 1u << 6,        // push button
    kStyleMultiLine = 1u << 7,      // push button caption, edit
    kStyleAutoCheck = 1u << 8,      // check box ticks and unticks itself
    kStyleDropDownList = 1u << 9,   // combo box
    kStyleSorted = 1u << 10,        // list box
    kStyleOwnerDrawFixed = 1u << 11,// list box
    kStyleNoIntegralHeight = 1u << 12,
    kStyleReadOnly = 1u << 13,      // edit
    kStyleWantReturn = 1u << 14,    // edit: Return inserts a line break
};

// Window styles of a dialog.
enum DialogStyle : unsigned {
    kDialogCaption = 1u << 0,
    kDialogSysMenu = 1u << 1,
    kDialogSizingBorder = 1u << 2,
    kDialogMinimizeBox = 1u << 3,
    kDialogMaximizeBox = 1u << 4,
    kDialogAppWindow = 1u << 5, // shown in the task bar
};

// Controls without an identity of their own.
inline constexpr int kNoControlId = -1;

struct DialogControl {
    int id;
    ControlKind kind;
    StringId caption;
    int x, y, cx, cy; // dialog units
    unsigned styles;
    unsigned icon = 0; // for ControlKind::Icon
    // What assistive technology calls a control that shows no caption of its own.
    StringId accessibleName = StringId::None;
};

struct DialogTemplate {
    unsigned id;
    StringId caption;
    unsigned menu;      // 0 for none
    int pointSize;      // of the dialog font, the system's sans-serif UI font
    int cx, cy;         // client size in dialog units
    unsigned styles;
    std::span<const DialogControl> controls;
};

inline constexpr unsigned kMainDialog = 102;
inline constexpr unsigned kAboutDialog = 100;
inline constexpr unsigned kScriptEditorDialog = 132;

inline constexpr unsigned kMainIcon = 128;
inline constexpr unsigned kSecondIcon = 130;

// Controls of the main window (102).
enum MainControl : int {
    kHeapSizeBox = 1000,
    kCreateHeapButton = 1001,
    kFreeHeapButton = 1002,
    kAlloc1KButton = 1003,
    kAlloc2KButton = 1004,
    kAlloc4KButton = 1005,
    kAlloc8KButton = 1006,
    kAlloc16KButton = 1007,
    kAlloc32KButton = 1008,
    kAlloc64KButton = 1009,
    kCoalesceButton = 1010,
    kLogList = 1011,
    kMinimumSizeFrame = 1012,
    kMemoryMap = 1013,
    kFreeBlockButton = 1014,
    kAllocationList = 1015,
    kStatisticsText = 1016,
    kClearLogButton = 1017,
    kSmallAllocButton = 1018,
    kSizeButton = 1019,
    kCaptureButton = 1020,
    kRecordBox = 1021,
};

// Controls of the About box (100) and the script editor (132).
enum CommonControl : int {
    kOkButton = 1,
    kCancelButton = 2,
    kScriptEditBox = 1018,
};

// The template with this id, or null.
const DialogTemplate *FindDialog(unsigned id);

} // namespace resources
