// What every activity script shares: reporting a step's result, starting
// a sub-activity, and the game-time arithmetic of timed parts. The game
// clock runs 0.0004 minutes per millisecond of game time, so a game minute
// is 2500 ms; times are unsigned and wrap, so they are compared by their
// difference.
#pragma once

#include "activities/ActivityTypes.h"

#include <cstdint>

class UnitGuest;

// The step's work is decided: the current activity's finish routine gets it.
int32_t activity_report(UnitGuest& g, int32_t result);
// Suspends the current activity and starts n; when the stack is full the
// current activity learns it at once with 0. 1 when n was started.
int32_t start_sub_activity(UnitGuest& g, ActivityNumber n, int32_t target, int32_t value);

// A step its script does not know (a damaged save) ends the activity with 0,
// noted once per activity. The first ends it; the second does so when the
// step lies outside 1..last, and tells whether it did.
void activity_end_unknown_step(UnitGuest& g);
bool activity_unknown_step(UnitGuest& g, int32_t last);

// d game minutes in milliseconds (d x 60000 / 24 in single precision);
// negatives count 0, the rest saturates.
uint32_t activity_minutes_ms(int32_t d);
// The same as a length of use, which is signed: at most INT32_MAX ms.
int32_t activity_use_ms(int32_t d);
// Milliseconds from a stamp to now, across the clock's wrap.
uint32_t activity_ms_since(uint32_t stamp);
// More than d game minutes have passed since the stamp.
bool activity_minutes_passed(uint32_t stamp, int32_t d);
// The deadline has been reached (now is at or past it, within half the
// clock's range).
bool activity_deadline_reached(uint32_t deadline);
// The current activity's timed part: stamps start_ms once and tells
// whether its value in minutes has passed.
bool activity_timed_part_over(UnitGuest& g);
