#include "app/COstrelApp.h"
#include "views/CMemoryMap.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Heapwright"));

    // Registered before any window exists, so that every window sees the same ids.
    (void)UWM_QUERY_SELECTED.id();
    (void)UWM_SELECT.id();
    (void)UWM_FREE.id();

    // The main dialog runs modally inside InitInstance, which always answers false: the program
    // ends with the dialog, and no message loop of its own follows.
    theApp.InitInstance();
    return 0;
}
