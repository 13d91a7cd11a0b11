// Events that count their destructions, and a trace list shown offscreen at a chosen size.
#pragma once

#include "events/TraceEvent.h"
#include "log/CTraceList.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>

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

inline void ExpectEachDestroyedOnce(const std::map<int, int> &destroyed, int count)
{
    ASSERT_EQ(static_cast<int>(destroyed.size()), count);
    for (const auto &[id, times] : destroyed)
        EXPECT_EQ(times, 1) << "event " << id;
}

// Resizes the list until its client area is exactly `height` pixels high.
inline void SetClientHeight(platform::OwnerDrawListBox &list, int height)
{
    for (int attempt = 0; attempt < 4 && list.GetClientRect().bottom != height; ++attempt)
        list.resize(list.width(), list.height() + height - list.GetClientRect().bottom);
}

} // namespace logtest
