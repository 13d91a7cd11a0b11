// The program's text table: every text it shows or writes, in English, under its id. The
// English text is also the key that a translation is looked up by (resources/Text.h).
// A new text takes an id in StringId.h and an entry in StringTable.cpp, is read with
// resources::LoadText or FormatResource, and reaches the catalogues with
// `cmake --build build --target update_translations` (translations/GLOSSARY.md).
#pragma once

#include "resources/StringId.h"

#include <span>

namespace resources {

// The translation context of every text in the table.
inline constexpr char kTextContext[] = "Heapwright";

// A text as the table holds it: UTF-8, and what tells it apart from another text that is
// spelled the same but means something else ("Free" the state, "Free" the button).
struct TextSource {
    const char *text = nullptr;
    const char *disambiguation = nullptr;
};

struct TableText {
    StringId id;
    TextSource source;
};

// The English text with this id; a null text when the table has none.
TextSource FindText(StringId id);

// Every text of the table, in the table's order.
std::span<const TableText> AllTexts();

} // namespace resources
