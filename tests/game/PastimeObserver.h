// An observer below the activity under test: activity 68 at step 5 goes on
// to 7 after a result of 0 and to 6 after any other, so what the activity
// told its caller shows once it ends.
#pragma once

#include "activities/GuestActivityTable.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pastime_observer {

constexpr int32_t observer = ACT_PLAY_TYPE35_ITEM;

// The activity started on top of the observer.
inline void start(UnitGuest& g, int32_t kind, int32_t target = 0, int32_t value = 0)
{
    g.start_action(observer, 0, 0);
    g.action.step = 5;
    ASSERT_EQ(g.start_action(kind, target, value), 1);
}

// The activity ended: what its observer was told, 0 or 1 (other).
inline int32_t told(const UnitGuest& g)
{
    EXPECT_EQ(g.action.kind, observer);
    return g.action.step == 7 ? 0 : 1;
}

} // namespace pastime_observer
