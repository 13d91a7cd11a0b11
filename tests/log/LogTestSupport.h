// Events that count their destructions (checked with testsupport::ExpectEachDestroyedOnce).
#pragma once

#include "events/TraceEvent.h"
#include "log/EventLog.h"
#include "tests/support/ListBoxTestSupport.h"

#include <gtest/gtest.h>

#include <map>

namespace logtest {

// Destructions per event id; every event must arrive here exactly once.
class CountedEvent : public TraceComment {
public:
    CountedEvent(std::map<int, int> &destroyed, int id, const QString &message = QStringLiteral("event"))
        : TraceComment(-1, message), destroyed_(destroyed), id_(id)
    {
    }
    ~CountedEvent() override { ++destroyed_[id_]; }

private:
    std::map<int, int> &destroyed_;
    int id_;
};

} // namespace logtest
