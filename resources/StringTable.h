// The program's string table: every user-visible text, looked up by its resource number.
#pragma once

#include "resources/StringId.h"

#include <string_view>

namespace resources {

// The program's name wherever a person reads it: window captions, the About box, message boxes.
inline constexpr std::u16string_view kProgramName = u"Heapwright";

// The text with this id, or an empty text when the table has none.
std::u16string_view LoadStringResource(StringId id);

} // namespace resources
