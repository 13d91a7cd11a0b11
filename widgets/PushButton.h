// Push buttons as every window of the program has them.
#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A push button that Enter presses while it has the focus, as Space does (Qt would hand the key
// on to the window, which presses its default button, or in the main window, which has none,
// nothing). `isDefault`: the button Enter presses wherever the focus is in its dialog.
QPushButton *MakePushButton(const QString &caption, QWidget *parent, bool isDefault = false);

// A caption as read aloud: "&&" stands for "&", a single "&" marks the mnemonic.
QString WithoutMnemonic(const QString &caption);
