/*
 * Holds the menu bar and the memory map's popup as nested constant tables: a menu spans its
 * popups, and a popup spans its items. Lookups by command or menu id walk these tables and return
 * values or pointers that stay valid for the whole run.
 */
#include "resources/Menus.h"

#include <array>

namespace resources {
namespace {

constexpr std::array<MenuItem, 3> kFile{
    {{kCmdSaveLog, StringId::SaveLogItem}, {kCmdExportMap, StringId::ExportMenuItem}, {kCmdExit, StringId::ExitItem}}};
constexpr std::array<MenuItem, 7> kScript{{
    {kCmdSaveScript, StringId::SaveScriptItem},
    {kCmdLoadScript, StringId::LoadScriptItem},
    {kCmdPlayScript, StringId::PlayScriptItem},
    {kCmdStopScript, StringId::StopScriptItem},
    {kCmdClearScript, StringId::ClearScriptItem},
    {kCmdEditScript, StringId::EditScriptItem},
    {kCmdStepScript, StringId::StepScriptItem},
}};
constexpr std::array<MenuItem, 2> kEdit{{{kCmdUndo, StringId::UndoItem}, {kCmdRedo, StringId::RedoItem}}};
constexpr std::array<MenuItem, 1> kHelp{{{kCmdAbout, StringId::AboutItem}}};
// The spans refer to the item arrays above, so those must be defined first. CommandText reads this
// table too, and a command added to one of these popups has its text there at once.
constexpr std::array<Popup, 4> kMainPopups{
    {{StringId::FileMenu, kFile}, {StringId::EditMenu, kEdit}, {StringId::ScriptMenu, kScript}, {StringId::HelpMenu, kHelp}}};

struct Shortcut {
    unsigned id;
    std::u16string_view keys;
};
// Kept apart from the menu items: a command without a row here has no shortcut, even if it is in a
// menu.
constexpr std::array<Shortcut, 3> kShortcuts{
    {{kCmdUndo, u"Ctrl+Z"}, {kCmdRedo, u"Ctrl+Shift+Z"}, {kCmdStepScript, u"F10"}}};

constexpr std::array<MenuItem, 1> kMapItems{{{kCmdMapFree, StringId::MapFreeItem}}};
constexpr std::array<Popup, 1> kMapPopups{{{StringId::MapPopupName, kMapItems}}};

constexpr std::array<MenuResource, 2> kMenus{{{kMainMenu, kMainPopups}, {kMemoryMapPopupMenu, kMapPopups}}};

} // namespace

// Searches the main menu only, so kCmdMapFree, which is in the map's popup, gives StringId::None.
// The first match wins.
StringId CommandText(unsigned id)
{
    for (const Popup &popup : kMainPopups) {
        for (const MenuItem &item : popup.items) {
            if (item.id == id)
                return item.text;
        }
    }
    return StringId::None;
}

std::u16string_view CommandShortcut(unsigned id)
{
    for (const Shortcut &shortcut : kShortcuts) {
        if (shortcut.id == id)
            return shortcut.keys;
    }
    return {};
}

const MenuResource *FindMenu(unsigned id)
{
    for (const MenuResource &menu : kMenus) {
        if (menu.id == id)
            return &menu;
    }
    return nullptr;
}

} // namespace resources
