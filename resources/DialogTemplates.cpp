#include "resources/DialogTemplates.h"

#include "resources/Menus.h"

#include <array>

namespace resources {
namespace {

using enum ControlKind;

constexpr unsigned kOwnerDrawList = kStyleOwnerDrawFixed | kStyleNotify | kStyleNoIntegralHeight | kStyleBorder
    | kStyleVScroll | kStyleTabStop;

constexpr std::array<DialogControl, 25> kMainControls{{
    {kNoControlId, Static, u"&Heap size", 110, 4, 39, 12, kStyleNone},
    {kHeapSizeBox, ComboBox, u"", 110, 20, 39, 30, kStyleDropDownList | kStyleVScroll | kStyleTabStop},
    {kCreateHeapButton, PushButton, u"CreateMyHeap", 88, 35, 61, 14, kStyleTabStop},
    {kFreeHeapButton, PushButton, u"FreeMyHeap", 88, 52, 61, 14, kStyleTabStop},
    {kCoalesceButton, PushButton, u"CoalesceMyHeap", 88, 69, 61, 14, kStyleTabStop},
    {kNoControlId, GroupBox, u"Allocate", 4, 95, 97, 64, kStyleNone},
    {kAlloc1KButton, PushButton, u"1K", 10, 106, 24, 14, kStyleTabStop},
    {kAlloc2KButton, PushButton, u"2K", 10, 123, 24, 14, kStyleTabStop},
    {kAlloc4KButton, PushButton, u"4K", 10, 140, 24, 14, kStyleTabStop},
    {kAlloc8KButton, PushButton, u"8K", 41, 106, 24, 14, kStyleTabStop},
    {kAlloc16KButton, PushButton, u"16K", 41, 123, 24, 14, kStyleTabStop},
    {kAlloc32KButton, PushButton, u"32K", 41, 140, 24, 14, kStyleTabStop},
    {kAlloc64KButton, PushButton, u"64K", 72, 106, 24, 14, kStyleTabStop},
    {kSmallAllocButton, PushButton, u"1K*1", 71, 123, 24, 14, kStyleTabStop},
    {kFreeBlockButton, PushButton, u"Free", 72, 140, 24, 14, kStyleTabStop},
    {kLogList, ListBox, u"", 156, 1, 234, 102, kOwnerDrawList, 0, u"Event log"},
    {kMemoryMap, Static, u"", 156, 108, 234, 102, kStyleBlackFrame | kStyleNotify, 0, u"Memory map"},
    {kAllocationList, ListBox, u"", 0, 161, 149, 49, kOwnerDrawList | kStyleSorted, 0, u"Allocation list"},
    // A tab stop, as edit controls are by default, so that the keyboard can reach and read it.
    {kStatisticsText, Edit, u"", 0, 0, 84, 91, kStyleMultiLine | kStyleReadOnly | kStyleBorder | kStyleVScroll | kStyleTabStop,
     0, u"Heap statistics"},
    {kMinimumSizeFrame, Static, u"", 0, 1, 214, 209, kStyleBlackFrame | kStyleHidden},
    {kClearLogButton, PushButton, u"Clear Log", 86, 13, 23, 21, kStyleMultiLine | kStyleTabStop},
    {kSizeButton, PushButton, u"Size", 110, 123, 34, 14, kStyleTabStop},
    {kNoControlId, GroupBox, u"Script", 104, 95, 47, 64, kStyleNone},
    {kCaptureButton, PushButton, u"Capture", 110, 140, 34, 14, kStyleTabStop},
    {kRecordBox, CheckBox, u"Record", 109, 106, 39, 10, kStyleAutoCheck | kStyleTabStop},
}};

constexpr std::array<DialogControl, 4> kAboutControls{{
    {kNoControlId, Icon, u"", 9, 4, 20, 20, kStyleNone, kMainIcon},
    {kNoControlId, Static, u"Heapwright, Version 1.0", 42, 8, 169, 8, kStyleNone},
    {kOkButton, PushButton, u"OK", 157, 44, 50, 14, kStyleDefault | kStyleTabStop},
    {kNoControlId, Icon, u"", 10, 29, 20, 20, kStyleNone, kSecondIcon},
}};

constexpr std::array<DialogControl, 3> kEditorControls{{
    {kScriptEditBox, Edit, u"", 0, 19, 124, 293, kStyleMultiLine | kStyleWantReturn | kStyleVScroll | kStyleBorder | kStyleTabStop},
    {kOkButton, PushButton, u"OK", 58, 0, 50, 14, kStyleDefault | kStyleTabStop},
    {kCancelButton, PushButton, u"Cancel", 0, 0, 50, 14, kStyleTabStop},
}};

constexpr unsigned kMainStyles = kDialogCaption | kDialogSysMenu | kDialogSizingBorder | kDialogMinimizeBox
    | kDialogMaximizeBox | kDialogAppWindow;

constexpr std::array<DialogTemplate, 3> kDialogs{{
    {kMainDialog, u"Heapwright", kMainMenu, 8, 391, 211, kMainStyles, kMainControls},
    {kAboutDialog, u"About Heapwright", 0, 8, 212, 62, kDialogCaption | kDialogSysMenu, kAboutControls},
    {kScriptEditorDialog, u"Edit Script", 0, 8, 123, 313, kDialogCaption | kDialogSysMenu | kDialogSizingBorder,
     kEditorControls},
}};

} // namespace

const DialogTemplate *FindDialog(unsigned id)
{
    for (const DialogTemplate &dialog : kDialogs) {
        if (dialog.id == id)
            return &dialog;
    }
    return nullptr;
}

} // namespace resources
