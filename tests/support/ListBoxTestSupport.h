// Checks shared by the tests of the owner-drawn list and the lists built on it.
#pragma once

#include "platform/OwnerDrawListBox.h"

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

// Resizes the list until its client area is exactly `height` pixels high.
inline void SetClientHeight(platform::OwnerDrawListBox &list, int height)
{
    for (int attempt = 0; attempt < 4 && list.GetClientRect().bottom != height; ++attempt)
        list.resize(list.width(), list.height() + height - list.GetClientRect().bottom);
}

} // namespace testsupport
