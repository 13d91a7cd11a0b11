/*
 * Holds the program's dialogs as constant tables and finds one by its id. Each control array is
 * the layout of one dialog, and kDialogs joins it through a span to the caption, menu, font size,
 * client size and window styles. Everything is constexpr with static storage, so FindDialog can
 * hand out plain pointers that stay valid for the whole run and are not to be freed.
 */
#include "resources/DialogTemplates.h"

#include "resources/Menus.h"

#include <array>

namespace resources {
namespace {

using enum ControlKind;

// Shared by the log and the allocation list, so a change here alters both; the allocation list
// adds kStyleSorted to it.
constexpr unsigned kOwnerDrawList = kStyleOwnerDrawFixed | kStyleNotify | kStyleNoIntegralHeight | kStyleBorder
    | kStyleVScroll | kStyleTabStop;

// Rows are filled by position, so a control with an accessible name must write the icon's 0 before
// it. The size has to follow the rows: one row too many does not compile, while a size too large
// leaves zeroed controls at the end. The buttons of the allocation group form a grid with rows 17
// units apart (106, 123, 140) and columns near x = 10, 41 and 72.
constexpr std::array<DialogControl, 25> kMainControls{{
    {kNoControlId, Static, StringId::HeapSizeLabel, 110, 4, 39, 12, kStyleNone},
    {kHeapSizeBox, ComboBox, StringId::None, 110, 20, 39, 30, kStyleDropDownList | kStyleVScroll | kStyleTabStop},
    {kCreateHeapButton, PushButton, StringId::CreateHeapButton, 88, 35, 61, 14, kStyleTabStop},
    {kFreeHeapButton, PushButton, StringId::FreeHeapButton, 88, 52, 61, 14, kStyleTabStop},
    {kCoalesceButton, PushButton, StringId::CoalesceButton, 88, 69, 61, 14, kStyleTabStop},
    {kNoControlId, GroupBox, StringId::AllocateGroup, 4, 95, 97, 64, kStyleNone},
    {kAlloc1KButton, PushButton, StringId::Alloc1KButton, 10, 106, 24, 14, kStyleTabStop},
    {kAlloc2KButton, PushButton, StringId::Alloc2KButton, 10, 123, 24, 14, kStyleTabStop},
    {kAlloc4KButton, PushButton, StringId::Alloc4KButton, 10, 140, 24, 14, kStyleTabStop},
    {kAlloc8KButton, PushButton, StringId::Alloc8KButton, 41, 106, 24, 14, kStyleTabStop},
    {kAlloc16KButton, PushButton, StringId::Alloc16KButton, 41, 123, 24, 14, kStyleTabStop},
    {kAlloc32KButton, PushButton, StringId::Alloc32KButton, 41, 140, 24, 14, kStyleTabStop},
    {kAlloc64KButton, PushButton, StringId::Alloc64KButton, 72, 106, 24, 14, kStyleTabStop},
    {kSmallAllocButton, PushButton, StringId::SmallAllocButton, 71, 123, 24, 14, kStyleTabStop},
    {kFreeBlockButton, PushButton, StringId::FreeBlockButton, 72, 140, 24, 14, kStyleTabStop},
    {kLogList, ListBox, StringId::None, 156, 1, 234, 102, kOwnerDrawList, 0, StringId::EventLogName},
    {kMemoryMap, Static, StringId::None, 156, 108, 234, 102, kStyleBlackFrame | kStyleNotify, 0, StringId::MemoryMapName},
    {kAllocationList, ListBox, StringId::None, 0, 161, 149, 49, kOwnerDrawList | kStyleSorted, 0, StringId::AllocationListName},
    // A tab stop, as edit controls are by default, so that the keyboard can reach and read it.
    {kStatisticsText, Edit, StringId::None, 0, 0, 84, 91, kStyleMultiLine | kStyleReadOnly | kStyleBorder | kStyleVScroll | kStyleTabStop,
     0, StringId::StatisticsName},
    {kMinimumSizeFrame, Static, StringId::None, 0, 1, 214, 209, kStyleBlackFrame | kStyleHidden},
    {kClearLogButton, PushButton, StringId::ClearLogButton, 86, 13, 23, 21, kStyleMultiLine | kStyleTabStop},
    {kSizeButton, PushButton, StringId::SizeButton, 110, 123, 34, 14, kStyleTabStop},
    {kNoControlId, GroupBox, StringId::ScriptGroup, 104, 95, 47, 64, kStyleNone},
    {kCaptureButton, PushButton, StringId::CaptureButton, 110, 140, 34, 14, kStyleTabStop},
    {kRecordBox, CheckBox, StringId::RecordBox, 109, 106, 39, 10, kStyleAutoCheck | kStyleTabStop},
}};

// Only the OK button can be found by its id here; the icons and the text share kNoControlId.
constexpr std::array<DialogControl, 4> kAboutControls{{
    {kNoControlId, Icon, StringId::None, 9, 4, 20, 20, kStyleNone, kMainIcon},
    {kNoControlId, Static, StringId::VersionLine, 42, 8, 169, 8, kStyleNone},
    {kOkButton, PushButton, StringId::OkButton, 157, 44, 50, 14, kStyleDefault | kStyleTabStop},
    {kNoControlId, Icon, StringId::None, 10, 29, 20, 20, kStyleNone, kSecondIcon},
}};

// kScriptEditBox has the number 1018, as kSmallAllocButton has in the main window, so a control id
// is unique only within its own dialog and must be looked up there. The edit box asks for Return
// as a line break although OK is the default button.
constexpr std::array<DialogControl, 3> kEditorControls{{
    {kScriptEditBox, Edit, StringId::None, 0, 19, 124, 293, kStyleMultiLine | kStyleWantReturn | kStyleVScroll | kStyleBorder | kStyleTabStop},
    {kOkButton, PushButton, StringId::OkButton, 58, 0, 50, 14, kStyleDefault | kStyleTabStop},
    {kCancelButton, PushButton, StringId::CancelButton, 0, 0, 50, 14, kStyleTabStop},
}};

constexpr unsigned kMainStyles = kDialogCaption | kDialogSysMenu | kDialogSizingBorder | kDialogMinimizeBox
    | kDialogMaximizeBox | kDialogAppWindow;

// The control arrays have to stand above this table because its spans point into them. The main
// client area of 391 by 211 ends one unit past the log and the map: 156 + 234 = 390 across and 108
// + 102 = 210 down.
constexpr std::array<DialogTemplate, 3> kDialogs{{
    {kMainDialog, StringId::ProgramName, kMainMenu, 8, 391, 211, kMainStyles, kMainControls},
    {kAboutDialog, StringId::AboutTitle, 0, 8, 212, 62, kDialogCaption | kDialogSysMenu, kAboutControls},
    {kScriptEditorDialog, StringId::EditScriptTitle, 0, 8, 123, 313, kDialogCaption | kDialogSysMenu | kDialogSizingBorder,
     kEditorControls},
}};

} // namespace

// Compares the ids one by one, which is enough for so short a table. An unknown id gives null, so
// the caller must check before using the result.
const DialogTemplate *FindDialog(unsigned id)
{
    for (const DialogTemplate &dialog : kDialogs) {
        if (dialog.id == id)
            return &dialog;
    }
    return nullptr;
}

} // namespace resources
