// The application object: runs the main dialog modally; the program ends when it ends.
#pragma once

#include <QString>

class COstrelDlg;

class COstrelApp {
public:
    // Runs the main window and returns false once it has ended, so that no message loop of
    // the application's own follows. A script file named here is loaded once the window shows.
    bool InitInstance(const QString &scriptFile = QString());

    // The running main window, null before and after.
    COstrelDlg *MainWindow() const { return mainWindow; }

private:
    COstrelDlg *mainWindow = nullptr;
};

extern COstrelApp theApp;
