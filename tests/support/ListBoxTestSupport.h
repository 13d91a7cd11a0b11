// Checks shared by the tests of the lists.
#pragma once

#include <QAbstractScrollArea>

#include <gtest/gtest.h>

#include <map>

namespace testsupport {

// Destructions per item id; every item must arrive here exactly once.
inline void ExpectEachDestroyedOnce(const std::map<int, int> &destroyed, int count)
{
    ASSERT_EQ(static_cast<int>(destroyed.size()), count);
    for (const auto &[id, times] : destroyed)
        EXPECT_EQ(times, 1) << "item " << id;
}

// Resizes the list until its viewport is exactly `height` pixels high.
inline void SetClientHeight(QAbstractScrollArea &list, int height)
{
    for (int attempt = 0; attempt < 4 && list.viewport()->height() != height; ++attempt)
        list.resize(list.width(), list.height() + height - list.viewport()->height());
}

} // namespace testsupport
