#include "script/ScriptFileFormat.h"

namespace script {

EncodedScript EncodeScriptFile(const QStringList &lines)
{
    qsizetype total = 0;
    for (const QString &line : lines)
        total += line.size() + 2;
    EncodedScript out;
    out.bytes.resize(total);
    char *p = out.bytes.data();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        for (QChar c : lines[i]) {
            if (c.unicode() > 0xFF) {
                out.bytes.clear();
                out.unencodableLine = i;
                return out;
            }
            *p++ = static_cast<char>(c.unicode());
        }
        *p++ = '\r';
        *p++ = '\n';
    }
    return out;
}

QStringList DecodeScriptFile(QByteArrayView bytes)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const bool terminated = end >= 0;
        if (!terminated)
            end = bytes.size();
        qsizetype length = end - start;
        if (terminated && length > 0 && bytes[end - 1] == '\r')
            --length;
        lines.append(QString::fromLatin1(bytes.sliced(start, length)));
        start = terminated ? end + 1 : end;
    }
    return lines;
}

} // namespace script
