#include "platform/FileName.h"

#include <QUrl>

#include <cerrno>
#include <sys/stat.h>

namespace platform {

namespace {

constexpr char16_t kFirstHeldByte = 0xDC80;

// The length of the UTF-8 sequence that starts at `at`, or 0 where none does.
qsizetype SequenceLength(QByteArrayView bytes, qsizetype at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    const qsizetype length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || at + length > bytes.size())
        return 0;
    // Qt's validation rejects overlong forms, surrogates and code points above U+10FFFF.
    return bytes.sliced(at, length).isValidUtf8() ? length : 0;
}

} // namespace

QString DecodeFileName(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString name;
    name.reserve(bytes.size());
    qsizetype run = 0; // where the current stretch of UTF-8 began
    qsizetype at = 0;
    while (at < bytes.size()) {
        const qsizetype length = SequenceLength(bytes, at);
        if (length > 0) {
            at += length;
            continue;
        }
        name += QString::fromUtf8(bytes.sliced(run, at - run));
        name += QChar(static_cast<char16_t>(kFirstHeldByte + (static_cast<unsigned char>(bytes[at]) - 0x80)));
        run = ++at;
    }
    name += QString::fromUtf8(bytes.sliced(run));
    return name;
}

int HeldByteAt(QStringView name, qsizetype at)
{
    const char16_t c = name[at].unicode();
    // A held byte is a low surrogate on its own; after a high surrogate it is half of a pair.
    if (c < kFirstHeldByte || c > kFirstHeldByte + 0x7F || (at > 0 && name[at - 1].isHighSurrogate()))
        return -1;
    return c - kFirstHeldByte + 0x80;
}

QByteArray EncodeFileName(QStringView name)
{
    QByteArray bytes;
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const int held = HeldByteAt(name, i);
        if (held < 0)
            continue;
        bytes += name.sliced(run, i - run).toUtf8();
        bytes += static_cast<char>(held);
        run = i + 1;
    }
    bytes += name.sliced(run).toUtf8();
    return bytes;
}

QString LocalFileOfUrl(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    // The encoded path holds the name's bytes as percent escapes, which toLocalFile would read
    // as UTF-8.
    return DecodeFileName(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

int MakeFolders(const QString &path)
{
    const QByteArray bytes = EncodeFileName(path);
    if (bytes.isEmpty())
        return ENOENT;
    if (bytes.contains('\0'))
        return EINVAL;
    // Each part from the top, as mkdir -p: a part that exists must be a folder.
    for (qsizetype end = bytes.indexOf('/', 1); ; end = bytes.indexOf('/', end + 1)) {
        const QByteArray part = end < 0 ? bytes : bytes.left(end);
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST)
            return errno;
        if (end < 0) {
            struct stat st {};
            if (::stat(part.constData(), &st) != 0)
                return errno;
            return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
        }
    }
}

} // namespace platform
