// Help > Script Reference: the script language reference as the HTML page installed beside the
// other documents, opened in the desktop's browser.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Where the page is looked for, in order, from the folder that holds the program: the installed
// copy (PREFIX/bin/../share/doc/heapwright), then, for a program in a build tree, the copy the
// build wrote (BUILD/doc, BUILD being the nearest folder above the program that holds the
// build's CMakeCache.txt).
QStringList ScriptReferencePlaces(const QString &programFolder);

// Opens the first of `places` that is a file with QDesktopServices; when none is, or the
// desktop cannot open it, a message box says where the page was looked for. Returns whether it
// was opened.
bool OpenScriptReference(QWidget *parent, const QStringList &places);
