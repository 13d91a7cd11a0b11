#include "app/RunMainWindow.h"

#include "app/MainWindow.h"

#include <QTimer>

void RunMainWindow(const QString &scriptFile)
{
    MainWindow window;
    if (!scriptFile.isEmpty())
        QTimer::singleShot(0, &window, [&window, scriptFile] { window.OpenScriptFile(scriptFile); });
    window.exec();
}
