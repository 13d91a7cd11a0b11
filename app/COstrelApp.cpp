#include "app/COstrelApp.h"

#include "app/COstrelDlg.h"

COstrelApp theApp;

bool COstrelApp::InitInstance()
{
    COstrelDlg dialog;
    mainWindow = &dialog;
    dialog.exec();
    mainWindow = nullptr;
    return false;
}
