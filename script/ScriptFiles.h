// Saving the script buffer to a file and loading it back, through the file dialog.
#pragma once

class QString;
class ScriptHost;

// Asks for a file and writes every line with CR LF after it. A failure is shown in a message
// box and logged; the file that was there stays as it was.
void SaveScript(ScriptHost &host);

// Asks for a file and replaces the buffer by its lines, then unticks Record. A failure is shown
// and logged and changes neither the buffer nor the Record box.
void LoadScript(ScriptHost &host);

// Loads the named file as LoadScript does once a file is chosen (the command line, a file
// dropped on the window). Returns whether the buffer now holds the file's lines.
bool LoadScriptFile(ScriptHost &host, const QString &path);
