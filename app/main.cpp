#include "app/CommandLine.h"
#include "app/DisplayGuard.h"
#include "app/RunMainWindow.h"
#include "app/ScriptRender.h"
#include "resources/Text.h"
#include "resources/StringTable.h"
#include "resources/Translation.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine line = ParseCommandLine(arguments);

    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (line.mode) {
    case CommandLine::Mode::help:
        out << UsageText();
        return 0;
    case CommandLine::Mode::version:
        out << VersionText() << '\n';
        return 0;
    case CommandLine::Mode::usageError:
        // An option of one dash may be Qt's own, which only Qt can take out.
        if (HasQtStyleOption(arguments))
            break;
        err << "heapwright: " << line.error << "\n\n" << UsageText();
        return 2;
    case CommandLine::Mode::render: {
        // Never a window on a screen, and no display needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        resources::Translation translation(QLocale::system());
        translation.Install();
        return RenderScript(line, out, err);
    }
    case CommandLine::Mode::window:
        break;
    }

    const DisplayGuard guard;
    QApplication application(argc, argv);
    guard.Opened();
    resources::Translation translation(QLocale::system());
    translation.Install();
    QApplication::setApplicationDisplayName(resources::LoadText(resources::StringId::ProgramName));
    // Qt has taken its own options (-platform, -style, ...) out of the arguments now.
    const CommandLine windowLine = ParseCommandLine(QCoreApplication::arguments().mid(1));
    if (windowLine.mode != CommandLine::Mode::window) {
        err << "heapwright: " << windowLine.error << "\n\n" << UsageText();
        return 2;
    }

    RunMainWindow(windowLine.script);
    return 0;
}
