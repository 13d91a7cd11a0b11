// The file-choosing seam: QFileDialog in the program, a scripted stand-in in tests.
#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

struct FileDialogRequest {
    bool save = true;          // save kind (asks before replacing) or open kind
    QString title;             // empty: the platform's default title
    QString filter;            // "Description|pattern|Description|pattern|", as the string table holds it
    QString defaultExtension;  // without the dot; added to a name typed without one
    // A check box under the file list, when `checked` is set: shown as it holds, and set to what
    // the user left the box at when a file was chosen.
    QString checkBox{};
    bool *checked = nullptr;
};

using FileDialogHandler = std::function<std::optional<QString>(QWidget *parent, const FileDialogRequest &)>;

// Shows the dialog (or asks the installed stand-in). Returns the full path chosen, or nothing
// when the user cancelled.
std::optional<QString> ChooseFile(QWidget *parent, const FileDialogRequest &request);

// Installs a stand-in for tests; an empty handler restores the real dialog.
void SetFileDialogHandler(FileDialogHandler handler);

// "A|*.a|B|*.b|" becomes "A (*.a);;B (*.b)" for QFileDialog, keeping each description as given.
QString ToQtFilter(const QString &windowsFilter);
