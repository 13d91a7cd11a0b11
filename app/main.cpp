#include "app/CommandLine.h"
#include "app/DisplayGuard.h"
#include "app/FiguresRun.h"
#include "app/RunMainWindow.h"
#include "app/ScriptRender.h"
#include "app/TerminalText.h"
#include "platform/OldContentCopy.h"
#include "resources/Text.h"
#include "resources/StringTable.h"
#include "resources/Translation.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

namespace {

int RefuseArguments(QTextStream &err, const CommandLine &line)
{
    err << "heapwright: " << ShownOnTerminal(line.error) << "\n\n" << UsageText();
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    const CommandLine line = ParseCommandLine(ArgumentsOf(argc, argv));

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
        return RefuseArguments(err, line);
    case CommandLine::Mode::render: {
        // Never a window on a screen, and no display needed.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        resources::Translation translation(QLocale::system());
        translation.Install();
        // As the window tells them in its log: a save that an earlier run left unfinished.
        for (const platform::InterruptedSave &save : platform::InterruptedSaves())
            err << "heapwright: "
                << ShownOnTerminal(resources::FormatResource(resources::StringId::SaveNotFinished, save.file, save.copy))
                << '\n';
        return RenderScript(line, out, err);
    }
    case CommandLine::Mode::figures: {
        // Timers for the play and nothing of the window system.
        QCoreApplication application(argc, argv);
        resources::Translation translation(QLocale::system());
        translation.Install();
        return WriteFigures(line, stdout, err);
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
    // Qt has taken its own options out of argv now; what is left must still be ours.
    const CommandLine windowLine = ParseCommandLine(ArgumentsOf(argc, argv));
    if (windowLine.mode != CommandLine::Mode::window)
        return RefuseArguments(err, windowLine);

    RunMainWindow(windowLine.script, windowLine.heapSize);
    return 0;
}
