#include "platform/SystemError.h"

#include "resources/Text.h"

#include <string.h>

namespace platform {

std::optional<QString> SystemMessage(std::uint32_t code)
{
    // strerror() invents "Unknown error N" for codes it does not know; strerrordesc_np()
    // answers null instead, which is what tells us the system has no text.
    const char *text = code <= 0x7FFFFFFFu ? strerrordesc_np(static_cast<int>(code)) : nullptr;
    if (!text)
        return std::nullopt;
    QString message = QString::fromLocal8Bit(text);
    const qsizetype cr = message.indexOf(QChar(u'\r'));
    if (cr >= 0)
        message.truncate(cr);
    return message;
}

QString SystemErrorText(std::uint32_t code)
{
    if (auto message = SystemMessage(code))
        return *message;
    return resources::FormatResource(resources::StringId::UnknownError, static_cast<std::int32_t>(code), code & 0xFFFFu);
}

} // namespace platform
