// Menu resources as data: the main window's menu bar (131) and the memory map's popup (129).
#pragma once

#include "resources/StringId.h"

#include <span>
#include <string_view>

namespace resources {

struct MenuItem {
    unsigned id; // 0 for a separator
    StringId text;
};

struct Popup {
    StringId text;
    std::span<const MenuItem> items;
};

struct MenuResource {
    unsigned id;
    std::span<const Popup> popups;
};

// Commands of the menus.
enum MenuCommand : unsigned {
    kCmdMapFree = 32771,
    kCmdAbout = 32773,
    kCmdSaveScript = 32774,
    kCmdSaveLog = 32775,
    kCmdLoadScript = 32776,
    kCmdPlayScript = 32777,
    kCmdExit = 32778,
    kCmdClearScript = 32779,
    kCmdEditScript = 32780,
    kCmdStopScript = 32781,
    kCmdExportMap = 32782,
    kCmdUndo = 32800,
    kCmdRedo = 32801,
    kCmdStepScript = 32802,
};

// The text of the command's item in the main menu, StringId::None for none.
StringId CommandText(unsigned id);

// The keys that run a command from anywhere in the window ("Ctrl+Z"), empty for none.
std::u16string_view CommandShortcut(unsigned id);

inline constexpr unsigned kMainMenu = 131;
inline constexpr unsigned kMemoryMapPopupMenu = 129;

// The menu with this id, or null.
const MenuResource *FindMenu(unsigned id);

} // namespace resources
