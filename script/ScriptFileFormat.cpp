/*
 * Converts between a script file's bytes and its lines. Decoding takes each line as UTF-8 or,
 * where that is invalid, as Latin-1, and records the latter in ByteLines under its position.
 * Encoding and FileNameOnLine consult that record to get the original bytes back, so it must
 * belong to the same list of lines.
 */
#include "script/ScriptFileFormat.h"

#include "script/ScriptLanguage.h"
#include "platform/FileName.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace script {

namespace {

// A byte order mark at the start of a line is a character like any other, kept both ways.
constexpr auto kUtf8Flags = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

QString FromUtf8(QByteArrayView bytes) { return QStringDecoder(QStringConverter::Utf8, kUtf8Flags)(bytes); }

QByteArray ToUtf8(const QString &text) { return QStringEncoder(QStringConverter::Utf8, kUtf8Flags)(text); }

// A recorded line counts only while the text at its position is still the loaded one, whole or
// trimmed. Once edited or moved, it is treated as ordinary text.
bool WrittenAsBytes(const ByteLines &byteLines, qsizetype position, QStringView line)
{
    const auto loaded = byteLines.constFind(position);
    return loaded != byteLines.cend() && (*loaded == line || Trimmed(*loaded) == line);
}

} // namespace

EncodedScript EncodeScriptFile(const QStringList &lines, const ByteLines &byteLines)
{
    EncodedScript out;
    qsizetype total = 0;
    for (const QString &line : lines)
        total += line.size() + 2;
    // The total counts characters, and UTF-8 may need more bytes, so this is only an estimate,
    // capped just past the size limit.
    out.bytes.reserve(std::min(total, kMaxScriptFileBytes + 1));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // Asked first, because such a line is also valid UTF-16: a loaded byte E9 would otherwise
        // be saved as the two bytes C3 A9.
        if (WrittenAsBytes(byteLines, i, line)) {
            out.bytes += line.toLatin1();
        } else if (QStringView(line).isValidUtf16()) {
            out.bytes += ToUtf8(line);
        } else {
            // An unpaired surrogate has no UTF-8 form. The whole result is dropped and the line's
            // position reported.
            out.bytes.clear();
            out.unencodableLine = i;
            return out;
        }
        out.bytes += "\r\n";
        if (out.bytes.size() > kMaxScriptFileBytes) {
            out.bytes = QByteArray();
            out.tooLarge = true;
            return out;
        }
    }
    return out;
}

// Computes the size after loading and saving without decoding: a bare LF gains a CR, and an
// unterminated last line gains CR LF. "a\nb" has 3 bytes and becomes 3 + 1 + 2 = 6.
qsizetype SavedScriptSize(QByteArrayView bytes)
{
    qsizetype size = bytes.size();
    for (qsizetype end = bytes.indexOf('\n'); end >= 0; end = bytes.indexOf('\n', end + 1)) {
        if (end == 0 || bytes[end - 1] != '\r')
            ++size;
    }
    if (!bytes.isEmpty() && !bytes.endsWith('\n'))
        size += 2;
    return size;
}

QStringList DecodeScriptFile(QByteArrayView bytes, ByteLines *byteLines)
{
    // The list is sized once: growing it would hold the old and the new array at the same time.
    QStringList lines;
    lines.reserve(bytes.count('\n') + 1);
    qsizetype start = 0;
    // A final LF opens no further line, and empty input gives an empty list.
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const bool terminated = end >= 0;
        if (!terminated)
            end = bytes.size();
        qsizetype length = end - start;
        // A CR is dropped only as part of CR LF; one at the end of an unterminated last line stays
        // in the text.
        if (terminated && length > 0 && bytes[end - 1] == '\r')
            --length;
        const QByteArrayView line = bytes.sliced(start, length);
        if (line.isValidUtf8()) {
            lines.append(FromUtf8(line));
        } else {
            // Latin-1 maps every byte to one character, so toLatin1 can restore the line exactly.
            lines.append(QString::fromLatin1(line));
            if (byteLines)
                byteLines->insert(lines.size() - 1, lines.back());
        }
        start = terminated ? end + 1 : end;
    }
    return lines;
}

QString FileNameOnLine(const ByteLines &byteLines, qsizetype position, QStringView line, const QString &path)
{
    // On a byte line the path's characters stand for raw bytes, so they are turned back into bytes
    // and decoded as a file name.
    return WrittenAsBytes(byteLines, position, line) ? platform::DecodeFileName(path.toLatin1()) : path;
}

} // namespace script
