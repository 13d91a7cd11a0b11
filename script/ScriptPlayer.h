// Playing the script buffer against the main window's operations, line by line.
#pragma once

#include <QtGlobal>

#include <functional>

class QString;
class ScriptHost;

// What a "capture" line calls; CaptureWindow in the program. A tool that plays scripts
// without a window to capture (the fuzzer) passes its own.
using CaptureFunction = std::function<bool(ScriptHost &host, const QString &path)>;

// Trims every line in place and carries out each one; a line that cannot be carried out is
// logged with its position and skipped. After "alloc", "alloc1k", "coalesce" and "destroy"
// the next non-empty line first updates the controls, repaints the map and waits 100 ms.
// A capture line's relative path counts from the loaded script file's folder, and an existing
// file that is not a bitmap is never replaced. Before each line after the first the host is
// asked whether the user wants to stop; if so the play ends there and says after which line.
// Records nothing.
void PlayScript(ScriptHost &host);
void PlayScript(ScriptHost &host, const CaptureFunction &capture);

// Where a play that goes line by line stands: the position of the next line, and whether the
// effect of the line before it is still to be shown by a pause.
struct PlayPosition {
    qsizetype next = 0;
    bool pendingPause = false;
    friend bool operator==(const PlayPosition &, const PlayPosition &) = default;
};

// The position of the next non-empty line at or after position.next (the buffer's size when
// none is left), without changing anything.
qsizetype NextScriptLine(ScriptHost &host, const PlayPosition &position);

// Plays from the position as PlayScript does, until one non-empty line has been carried out
// (with the pause before it that PlayScript would take) or the buffer ends. With mayStop the
// host is asked first whether the user wants to stop, and if so the play says after which line
// it stopped and nothing more is played. Returns false when no line was played.
bool PlayScriptStep(ScriptHost &host, const CaptureFunction &capture, PlayPosition &position, bool mayStop = false);

// Plays from the position to the end of the buffer, as PlayScript does from the start (a stop
// is asked for before every line after the first it plays).
void PlayScriptFrom(ScriptHost &host, const CaptureFunction &capture, PlayPosition &position);
