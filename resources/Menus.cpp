#include "resources/Menus.h"

#include "resources/InspectionTexts.h"

#include <array>

namespace resources {
namespace {

constexpr std::array<MenuItem, 3> kFile{
    {{kCmdSaveLog, u"Save Log"}, {kCmdExportMap, inspection::kExportMenuItem}, {kCmdExit, u"E&xit"}}};
constexpr std::array<MenuItem, 6> kScript{{
    {kCmdSaveScript, u"&Save script"},
    {kCmdLoadScript, u"&Load script"},
    {kCmdPlayScript, u"&Play script"},
    {kCmdStopScript, u"S&top script"},
    {kCmdClearScript, u"&Clear script"},
    {kCmdEditScript, u"&Edit script..."},
}};
constexpr std::array<MenuItem, 1> kHelp{{{kCmdAbout, u"&About..."}}};
constexpr std::array<Popup, 3> kMainPopups{{{u"&File", kFile}, {u"&Script", kScript}, {u"&Help", kHelp}}};

constexpr std::array<MenuItem, 1> kMapItems{{{kCmdMapFree, u"&Free"}}};
constexpr std::array<Popup, 1> kMapPopups{{{u"Memory Map Popup", kMapItems}}};

constexpr std::array<MenuResource, 2> kMenus{{{kMainMenu, kMainPopups}, {kMemoryMapPopupMenu, kMapPopups}}};

} // namespace

const MenuResource *FindMenu(unsigned id)
{
    for (const MenuResource &menu : kMenus) {
        if (menu.id == id)
            return &menu;
    }
    return nullptr;
}

} // namespace resources
