// A fixed clock and time zone, so that the time text of an event is known in advance.
#pragma once

#include "events/TraceEvent.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace eventtest {

constexpr std::int64_t kAt140359 = 14 * 3600 + 3 * 60 + 59; // 14:03:59 UTC on 1970-01-01
inline std::int64_t FixedClock() { return kAt140359; }
// Beyond any year that local time can hold.
inline std::int64_t UnrepresentableClock() { return std::numeric_limits<std::int64_t>::max(); }

class ScopedClock {
public:
    explicit ScopedClock(TraceEvent::Clock clock)
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        TraceEvent::SetClock(clock);
    }
    ~ScopedClock() { TraceEvent::SetClock(nullptr); }
    ScopedClock(const ScopedClock &) = delete;
    ScopedClock &operator=(const ScopedClock &) = delete;
};

} // namespace eventtest
