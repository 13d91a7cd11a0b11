// File names are bytes; a QString holds text. Qt turns bytes that are not UTF-8 into U+FFFD, so
// such a name would open or make another file. Here a name whose bytes are UTF-8 is that text,
// as QFile::decodeName gives it, and every other byte (0x80 to 0xFF) is held as the lone
// surrogate U+DC80 + (byte - 0x80), which no text read from UTF-8 contains: encoding gives back
// the very bytes. Window-free.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QUrl;

namespace platform {

QString DecodeFileName(QByteArrayView bytes);
QByteArray EncodeFileName(QStringView name);

// The byte that the character at `at` holds (0x80 to 0xFF), or -1 when it is text.
int HeldByteAt(QStringView name, qsizetype at);

// The local file a URL names (a file dropped on the window), its bytes kept as above; an empty
// text for anything that is not a local file.
QString LocalFileOfUrl(const QUrl &url);

// Makes the folder and the folders above it that are missing. Returns 0 or the error code of
// the call that failed (ENOTDIR where a part is not a folder).
int MakeFolders(const QString &path);

} // namespace platform
