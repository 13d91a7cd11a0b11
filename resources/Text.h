// The one path of every text the program shows or writes: a table text in the language the
// program runs in, and the formatting of texts as QStrings. A table text with printf-dialect
// conversions is filled with FormatResource; one with %1-style places with QString::arg.
#pragma once

#include "resources/PrintfFormat.h"
#include "resources/StringTable.h"

#include <QString>

namespace resources {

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

// The table text with this id, translated when a catalogue of the program's language has it;
// empty when the table has none.
QString LoadText(StringId id);

template <typename... Args>
QString FormatText(const QString &format, const Args &...args)
{
    return ToQString(Format(ToView(format), {detail::ToArg(args)...}));
}

template <typename... Args>
QString FormatResource(StringId id, const Args &...args)
{
    return FormatText(LoadText(id), args...);
}

} // namespace resources
