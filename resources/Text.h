// QString face of the formatter and the string table: every text the window code shows or
// writes is made here.
#pragma once

#include "platform/WinFormat.h"
#include "resources/StringTable.h"

#include <QString>

namespace platform {

inline QString ToQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string_view ToView(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size())};
}

namespace detail {
template <typename T>
FormatArg ToArg(const T &value) { return FormatArg(value); }
inline FormatArg ToArg(const QString &text) { return FormatArg(ToView(text)); }
} // namespace detail

// The string-table text with this id, empty when there is none.
inline QString LoadText(resources::StringId id) { return ToQString(resources::LoadStringResource(id)); }

template <typename... Args>
QString FormatText(const QString &format, const Args &...args)
{
    return ToQString(Format(ToView(format), {detail::ToArg(args)...}));
}

template <typename... Args>
QString FormatResource(resources::StringId id, const Args &...args)
{
    return ToQString(Format(resources::LoadStringResource(id), {detail::ToArg(args)...}));
}

} // namespace platform
