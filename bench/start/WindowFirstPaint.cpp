// The program's own start, as its main() makes it for the window: the application, the
// catalogues of the locale, the main window shown, painted once and ended.
#include "app/MainWindow.h"
#include "bench/start/QuitAfterFirstPaint.h"
#include "resources/StringTable.h"
#include "resources/Text.h"
#include "resources/Translation.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    resources::Translation translation(QLocale::system());
    translation.Install();
    QApplication::setApplicationDisplayName(resources::LoadText(resources::StringId::ProgramName));
    MainWindow window;
    new QuitAfterFirstPaint(window);
    window.show();
    return application.exec();
}
