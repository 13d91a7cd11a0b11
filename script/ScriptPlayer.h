// Playing the script buffer against the main window's operations, line by line.
#pragma once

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
