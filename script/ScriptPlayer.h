// Playing the script buffer against the main window's operations, line by line.
#pragma once

class ScriptHost;

// Trims every line in place and carries out each one; a line that cannot be carried out is
// logged with its position and skipped. After "alloc", "alloc1k", "coalesce" and "destroy"
// the next non-empty line first updates the controls, repaints the map and waits 100 ms.
// Records nothing.
void PlayScript(ScriptHost &host);
