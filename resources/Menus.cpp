#include "resources/Menus.h"

#include "resources/InspectionTexts.h"

#include <array>

namespace resources {
namespace {

constexpr std::array<MenuItem, 3> kFile{
    {{kCmdSaveLog, u"Save Log"}, {kCmdExportMap, inspection::kExportMenuItem}, {kCmdExit, u"E&xit"}}};
constexpr std::array<MenuItem, 7> kScript{{
    {kCmdSaveScript, u"&Save script"},
    {kCmdLoadScript, u"&Load script"},
    {kCmdPlayScript, u"&Play script"},
    {kCmdStopScript, u"S&top script"},
    {kCmdClearScript, u"&Clear script"},
    {kCmdEditScript, u"&Edit script..."},
    {kCmdStepScript, u"Step &next line"},
}};
constexpr std::array<MenuItem, 2> kEdit{{{kCmdUndo, u"&Undo"}, {kCmdRedo, u"&Redo"}}};
constexpr std::array<MenuItem, 1> kHelp{{{kCmdAbout, u"&About..."}}};
constexpr std::array<Popup, 4> kMainPopups{
    {{u"&File", kFile}, {u"&Edit", kEdit}, {u"&Script", kScript}, {u"&Help", kHelp}}};

struct Shortcut {
    unsigned id;
    std::u16string_view keys;
};
constexpr std::array<Shortcut, 3> kShortcuts{
    {{kCmdUndo, u"Ctrl+Z"}, {kCmdRedo, u"Ctrl+Shift+Z"}, {kCmdStepScript, u"F10"}}};

constexpr std::array<MenuItem, 1> kMapItems{{{kCmdMapFree, u"&Free"}}};
constexpr std::array<Popup, 1> kMapPopups{{{u"Memory Map Popup", kMapItems}}};

constexpr std::array<MenuResource, 2> kMenus{{{kMainMenu, kMainPopups}, {kMemoryMapPopupMenu, kMapPopups}}};

} // namespace

std::u16string_view CommandText(unsigned id)
{
    for (const Popup &popup : kMainPopups) {
        for (const MenuItem &item : popup.items) {
            if (item.id == id)
                return item.text;
        }
    }
    return {};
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
