// Text from a script or a file name, made safe to print where a person reads it: a terminal
// takes control characters (ESC, BEL, ...) as commands, so each is shown escaped instead.
#pragma once

#include <QString>
#include <QStringView>

// Control characters (C0, DEL, C1) become \xNN; a byte of a file name that is not UTF-8 (held
// as platform/FileName holds it) becomes \xNN of that byte. Everything else is kept.
QString ShownOnTerminal(QStringView text);
