/*
 * Holds the small steps that activity scripts share: handing a result to the guest, ending on an
 * unknown step, and converting and comparing game time against game_sys.total_game_time.
 */
#include "activities/ActivityFrame.h"

#include "units/UnitGuest.h"
#include "units/UnitLog.h"

#include "en/GameClock.h"
#include "en/GameSys.h"

#include <cstdint>

int32_t activity_report(UnitGuest& g, int32_t result)
{
    return g.activity_finish(result);
}

int32_t start_sub_activity(UnitGuest& g, ActivityNumber n, int32_t target, int32_t value)
{
    if (g.start_action(n, target, value))
        return 1;
    activity_report(g, 0);
    return 0;
}

void activity_end_unknown_step(UnitGuest& g)
{
    // The key contains the activity kind but neither guest nor step, so guests with the same bad
    // activity share one note.
    if (unit_log_first((uint64_t{0x53} << 32) | static_cast<uint32_t>(g.action.kind)))
        unit_log("guest %d: activity %d has no step %d", g.unit_number, g.action.kind,
                 g.action.step);
    g.finish_action(0);
}

bool activity_unknown_step(UnitGuest& g, int32_t last)
{
    if (g.action.step >= 1 && g.action.step <= last)
        return false;
    activity_end_unknown_step(g);
    return true;
}

uint32_t activity_minutes_ms(int32_t d)
{
    if (d <= 0)
        return 0;
    // 60 minutes give 150000 ms. The limit is the largest float below 2^32, so the cast cannot
    // overflow.
    const float ms = static_cast<float>(d) * 60000.0f / 24.0f;
    return ms >= 4294967040.0f ? UINT32_MAX : static_cast<uint32_t>(ms);
}

int32_t activity_use_ms(int32_t d)
{
    const uint32_t ms = activity_minutes_ms(d);
    return ms > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(ms);
}

uint32_t activity_ms_since(uint32_t stamp)
{
    return game_sys.total_game_time - stamp;
}

bool activity_minutes_passed(uint32_t stamp, int32_t d)
{
    // Strictly more: 10 minutes have not passed at 24000 ms but have at 26000.
    return static_cast<float>(activity_ms_since(stamp)) * 0.0004f > static_cast<float>(d);
}

bool activity_deadline_reached(uint32_t deadline)
{
    // The signed difference survives the wrap: with the deadline at 100 and the clock at
    // 4294967280 it is -116, so not reached.
    return static_cast<int32_t>(game_sys.total_game_time - deadline) >= 0;
}

bool activity_timed_part_over(UnitGuest& g)
{
    UnitAction& a = g.action;
    // Zero means not stamped yet; the call that stamps returns false even for a value of 0.
    if (a.start_ms == 0) {
        a.start_ms = unit_time_stamp(game_sys.total_game_time);
        a.start_minute = static_cast<uint16_t>(game_clock.minute);
        return false;
    }
    return activity_minutes_passed(a.start_ms, a.value);
}
