#include "app/COstrelApp.h"
#include "platform/Text.h"
#include "resources/StringTable.h"
#include "views/CMemoryMap.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(platform::ToQString(resources::kProgramName));

    // Registered before any window exists, so that every window sees the same ids.
    (void)UWM_QUERY_SELECTED.id();
    (void)UWM_SELECT.id();
    (void)UWM_FREE.id();

    if (theApp.InitInstance())
        return QApplication::exec();
    return 0;
}
