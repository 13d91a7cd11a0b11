/*
 * Copies a text one UTF-16 unit at a time, testing for a control character first and a held byte
 * second. ESC comes out as \x1b and a held byte 0xE9 as \xe9.
 */
#include "app/TerminalText.h"

#include "platform/FileName.h"

namespace {

QString Escape(unsigned byte) { return QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0')); }

} // namespace

QString ShownOnTerminal(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            shown += Escape(c);
        else if (const int held = platform::HeldByteAt(text, i); held >= 0)
            shown += Escape(static_cast<unsigned>(held));
        else
            shown += text[i];
    }
    return shown;
}
