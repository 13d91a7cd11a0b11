// The texts' one path is resources/Text.h; these names serve the call sites until they follow.
#pragma once

#include "platform/WinFormat.h"
#include "resources/Text.h"

namespace platform {
using resources::FormatResource;
using resources::FormatText;
using resources::LoadText;
using resources::ToQString;
using resources::ToView;
} // namespace platform
