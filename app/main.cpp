#include "app/COstrelApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Heapwright"));

    // The main dialog runs modally inside InitInstance, which always answers false: the program
    // ends with the dialog, and no message loop of its own follows.
    theApp.InitInstance();
    return 0;
}
