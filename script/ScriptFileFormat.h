// The bytes of a script file: one byte per character (codes 0 to 255), CR LF after every
// line. Window-free, so that reading can be fuzzed and both directions benchmarked.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <optional>

namespace script {

// Every line followed by CR LF. A character above 255 cannot be stored in one byte; rather
// than write a different script than the user holds, the encoding fails and names the first
// such line (counted from 0).
struct EncodedScript {
    QByteArray bytes;
    std::optional<qsizetype> unencodableLine;
};
EncodedScript EncodeScriptFile(const QStringList &lines);

// CR LF or a lone LF ends a line; a CR not followed by LF stays in the line; a last line
// without an end is still a line; an empty file is no lines. Each byte is the character with
// that code.
QStringList DecodeScriptFile(QByteArrayView bytes);

} // namespace script
