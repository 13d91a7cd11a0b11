// The program's two icons, from the Qt resource hw_icons (which the program links).
#pragma once

class QIcon;

enum class ProgramIcon : unsigned {
    Main = 128,   // the window's icon and the About box's first
    Second = 130, // the About box's second
};

QIcon LoadProgramIcon(ProgramIcon icon);
