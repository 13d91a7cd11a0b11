// Saving a session's script buffer to a file and loading it back, through the file dialog
// over the window.
#pragma once

#include "script/ScriptFileFormat.h"

#include <QStringList>

class HeapSession;
class QString;
class QWidget;

// Reads the named file's lines, and which of them were not UTF-8, without a window. Returns 0,
// or the error (errno) that kept the file from being read; the lines are then untouched.
int ReadScriptFile(const QString &path, QStringList &lines, script::ByteLines &byteLines);

// Asks for a file and writes every line with CR LF after it. A failure is shown in a message
// box and logged; the file that was there stays as it was.
void SaveScript(HeapSession &session, QWidget *window);

// Asks for a file and replaces the buffer by its lines, then unticks Record. A failure is shown
// and logged and changes neither the buffer nor the Record box.
void LoadScript(HeapSession &session, QWidget *window);

// Loads the named file as LoadScript does once a file is chosen (the command line, a file
// dropped on the window). Returns whether the buffer now holds the file's lines.
bool LoadScriptFile(HeapSession &session, QWidget *window, const QString &path);
