/*
 * Swaps in a message handler that stores Qt's messages until Opened restores the former handler
 * and replays them. A fatal message meanwhile ends the process with one line on stderr. The state
 * is global because a message handler is a plain function.
 */
#include "app/DisplayGuard.h"

#include "app/TerminalText.h"

#include <QByteArray>
#include <QList>
#include <QMessageLogContext>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

struct HeldMessage {
    QtMsgType type;
    QString text;
};

QtMessageHandler previous = nullptr;
bool guarding = false;

QList<HeldMessage> &Held()
{
    static QList<HeldMessage> held;
    return held;
}

void Guard(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtFatalMsg) {
        Held().append({type, text});
        return;
    }
    // The first thing Qt said is its reason ("could not connect to display :5").
    const QString reason = Held().isEmpty() ? text : Held().first().text;
    // Line breaks become spaces to keep the report on one line.
    const QString said = ShownOnTerminal(QString(reason).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    const QByteArray line = "heapwright: cannot open a display (" + said.toUtf8()
                            + "); set DISPLAY, or use --render to write images without one\n";
    // Written straight to the descriptor, since _Exit need not flush stdio buffers.
    if (::write(STDERR_FILENO, line.constData(), static_cast<std::size_t>(line.size())) < 0) {
        // Nothing more can be said.
    }
    // Returning would let Qt abort.
    std::_Exit(1);
}

} // namespace

DisplayGuard::DisplayGuard()
{
    guarding = true;
    previous = qInstallMessageHandler(Guard);
}

void DisplayGuard::Opened() const
{
    // The destructor calls this again after an explicit call; nothing may be replayed twice.
    if (!guarding)
        return;
    guarding = false;
    // Restored before the replay, or Guard would append to the list being walked.
    qInstallMessageHandler(previous);
    for (const HeldMessage &message : Held()) {
        const QMessageLogger logger;
        switch (message.type) {
        case QtDebugMsg: logger.debug("%s", qUtf8Printable(message.text)); break;
        case QtInfoMsg: logger.info("%s", qUtf8Printable(message.text)); break;
        case QtWarningMsg: logger.warning("%s", qUtf8Printable(message.text)); break;
        default: logger.critical("%s", qUtf8Printable(message.text)); break;
        }
    }
    Held().clear();
}

DisplayGuard::~DisplayGuard() { Opened(); }
