// Saving a session's script buffer to a file and loading it back, through the file dialog
// over the window.
#pragma once

class HeapSession;
class QString;
class QWidget;

// Asks for a file and writes every line with CR LF after it. A failure is shown in a message
// box and logged; the file that was there stays as it was.
void SaveScript(HeapSession &session, QWidget *window);

// Asks for a file and replaces the buffer by its lines, then unticks Record. A failure is shown
// and logged and changes neither the buffer nor the Record box.
void LoadScript(HeapSession &session, QWidget *window);

// Loads the named file as LoadScript does once a file is chosen (the command line, a file
// dropped on the window). Returns whether the buffer now holds the file's lines.
bool LoadScriptFile(HeapSession &session, QWidget *window, const QString &path);
