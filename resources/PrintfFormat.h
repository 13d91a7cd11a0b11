// Formatting in the printf dialect of the Windows run-time library, for wide (UTF-16) text.
// Every text of the program goes through FormatV, so that "%Id", "%p" and friends mean the
// same thing everywhere. Arguments travel as a typed list: a conversion can never read past
// the arguments it was given, and one that finds a missing or unsuitable argument writes a
// fixed marker instead.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace resources {

// Written in place of a conversion whose argument is missing or of an unusable kind.
inline constexpr std::u16string_view kMissingArgument = u"(missing)";
inline constexpr std::u16string_view kInvalidArgument = u"(invalid)";

// One argument of a format call. Integers keep their bits sign-extended to 64, so a size
// prefix can take the low 16, 32 or all 64 of them as C would on a 32- or 64-bit read.
class FormatArg {
public:
    enum class Kind { Integer, Pointer, String };

    template <typename T>
        requires std::is_integral_v<T>
    FormatArg(T value)
        : kind_(Kind::Integer),
          bits_(std::is_signed_v<T> ? static_cast<std::uint64_t>(static_cast<std::int64_t>(value))
                                    : static_cast<std::uint64_t>(value))
    {
    }
    FormatArg(const void *pointer)
        : kind_(Kind::Pointer), bits_(reinterpret_cast<std::uintptr_t>(pointer))
    {
    }
    FormatArg(std::nullptr_t) : kind_(Kind::Pointer) {}
    FormatArg(std::u16string_view text) : kind_(Kind::String), text_(text) {}
    FormatArg(const char16_t *text) : kind_(Kind::String), text_(text ? text : u"(null)") {}
    FormatArg(const std::u16string &text) : kind_(Kind::String), text_(text) {}

    Kind kind() const { return kind_; }
    std::uint64_t bits() const { return bits_; }
    std::u16string_view text() const { return text_; }

private:
    Kind kind_;
    std::uint64_t bits_ = 0;
    std::u16string_view text_;
};

// Formats `format` with `args`. Supported: flags - + space # 0, width and precision (digits or
// *), size prefixes h, l, ll, I, I32, I64, and the conversions d i u x X c s p %. "%p" prints
// upper-case hexadecimal zero-filled to the width of a pointer. A conversion character that is
// none of these is copied through as written.
std::u16string FormatV(std::u16string_view format, std::span<const FormatArg> args);

inline std::u16string Format(std::u16string_view format, std::initializer_list<FormatArg> args = {})
{
    return FormatV(format, std::span<const FormatArg>(args.begin(), args.size()));
}

} // namespace resources
