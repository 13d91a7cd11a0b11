// The bytes of a script file: each line in UTF-8, or one character per byte (codes 0 to 255)
// where its bytes are not UTF-8, CR LF after every line. Window-free, so that reading can be
// fuzzed and both directions benchmarked.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QStringList>

#include <optional>

namespace script {

// The largest script file that is loaded, and saved. Held as lines of text, a file of very
// short lines costs up to about 30 times its size in memory while it loads; this keeps the peak
// near half a GiB, and is still thousands of times longer than any script a person writes or
// records. It bounds a file as a save writes it, with CR LF after every line: a file with line
// feeds alone loads only while its saved form fits, and a save that would write more is
// refused, so that whatever is saved loads again.
inline constexpr qsizetype kMaxScriptFileBytes = qsizetype{16} << 20;

// The size of the file that saving these loaded bytes writes: the same bytes, with CR LF where
// a line ends in a line feed alone or has no end.
qsizetype SavedScriptSize(QByteArrayView bytes);

// The lines of a loaded file that were not UTF-8, by position, as they were read (one
// character per byte). A save writes such a line back byte for byte while it still holds that
// text, or that text trimmed as a play leaves it.
using ByteLines = QHash<qsizetype, QString>;

// Every line followed by CR LF: UTF-8, except a line that ByteLines names, which is written one
// byte per character. A line that is not valid text (a lone UTF-16 surrogate) has no bytes;
// rather than write a different script than the user holds, the encoding fails and names the
// first such line (counted from 0). It also fails, as too large, when the bytes would pass
// kMaxScriptFileBytes, which no load would take back.
struct EncodedScript {
    QByteArray bytes;
    std::optional<qsizetype> unencodableLine;
    bool tooLarge = false;
};
EncodedScript EncodeScriptFile(const QStringList &lines, const ByteLines &byteLines = {});

// CR LF or a lone LF ends a line; a CR not followed by LF stays in the line; a last line
// without an end is still a line; an empty file is no lines. A line whose bytes are valid
// UTF-8 is read as UTF-8; any other line is read one byte per character, each byte the
// character with that code, and is named in `byteLines` when it is given. So a file written in
// UTF-8 shows what its author typed, an older 8-bit file still loads whole, and loading and
// saving gives back every byte.
QStringList DecodeScriptFile(QByteArrayView bytes, ByteLines *byteLines = nullptr);

// A file name written on the line at `position` (a capture's path), as the file system is to
// take it: on a line that was read as bytes, each of its characters is one byte of the name
// (held as platform/FileName holds it); on any other line the name is the text.
QString FileNameOnLine(const ByteLines &byteLines, qsizetype position, QStringView line, const QString &path);

} // namespace script
