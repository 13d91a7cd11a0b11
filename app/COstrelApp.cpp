#include "app/COstrelApp.h"

#include "app/COstrelDlg.h"

#include <QTimer>

COstrelApp theApp;

bool COstrelApp::InitInstance(const QString &scriptFile)
{
    COstrelDlg dialog;
    mainWindow = &dialog;
    // Loaded from inside the dialog's loop, so that a message box about the file has the
    // window behind it.
    if (!scriptFile.isEmpty())
        QTimer::singleShot(0, &dialog, [&dialog, scriptFile] { dialog.OpenScriptFile(scriptFile); });
    dialog.exec();
    mainWindow = nullptr;
    return false;
}
