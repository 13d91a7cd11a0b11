// The message-box seam: QMessageBox in the program, a recorder in tests.
#pragma once

#include <QString>

#include <functional>

class QWidget;

using MessageBoxHandler = std::function<void(QWidget *parent, const QString &text)>;

// An error message box with an OK button; returns when the user has closed it.
void ShowErrorMessage(QWidget *parent, const QString &text);

// Installs a stand-in for tests; an empty handler restores the real message box.
void SetMessageBoxHandler(MessageBoxHandler handler);
