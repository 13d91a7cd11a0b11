#include "app/COstrelApp.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(platform::ToQString(resources::kProgramName));

    // The main dialog runs modally inside InitInstance, which always answers false: the program
    // ends with the dialog, and no message loop of its own follows.
    theApp.InitInstance();
    return 0;
}
