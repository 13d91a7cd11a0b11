// The printf-dialect formatter is resources/PrintfFormat.h; these names serve the call sites
// until they follow.
#pragma once

#include "resources/PrintfFormat.h"

namespace platform {
using resources::Format;
using resources::FormatArg;
using resources::FormatV;
using resources::kInvalidArgument;
using resources::kMissingArgument;
} // namespace platform
