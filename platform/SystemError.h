// The system's own words for an error code (errno values here).
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

// The system's message for the code, cut at its first carriage return; nothing when the
// system has no message of its own for it.
std::optional<QString> SystemMessage(std::uint32_t code);

// The system's message, or string 107 with the code in decimal and its low 16 bits in hex.
QString SystemErrorText(std::uint32_t code);

} // namespace platform
