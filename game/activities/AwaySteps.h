// The steps the activities away from the guest's own room share: into the
// firm that owns the target room or floor, into the target room or out of
// every room, up to level 1, the duration drawn when there is no target,
// the way onto a floor's pathway, and the closing that sends a guest whose
// customer waits out into the town. Each step reports its result to the
// current activity's finish routine or starts a sub-activity that does.
#pragma once

#include "activities/ActivityTypes.h"

#include <cstdint>

class Firm;
class Floor;
class UnitGuest;

// The room area kind a facility activity uses (47 to 55); 0 for the others.
int32_t away_area_kind(ActivityNumber n, const UnitGuest& g);
// The guest's own firm; none when it has none or it is gone.
Firm* away_guest_firm(const UnitGuest& g);
// The firm's type has class value 5: its facilities are reached by level 1.
bool away_firm_class5(const Firm* f);
// The floor of the guest's cell; none.
Floor* away_floor(const UnitGuest& g);

void activity_go_to_room_firm_step(UnitGuest& g);
// Target 0 fails here.
void activity_go_to_floor_firm_step(UnitGuest& g);
// Target 0 or a missing floor leads into the town, as the room step does.
void activity_go_to_floor_firm_or_town_step(UnitGuest& g);
void activity_go_to_target_room_step(UnitGuest& g);
void activity_leave_room_step(UnitGuest& g);
// The way on inside the firm (a step above), failed when the guest's own
// firm is gone.
void activity_away_own_firm_step(UnitGuest& g, void (*way)(UnitGuest&));
void activity_ride_to_level1_step(UnitGuest& g);
// Without a target there is nothing to do for an hour or so.
void activity_away_duration_step(UnitGuest& g);
// Onto the nearest pathway tile of the floor, else its nearest free cell.
void activity_walk_onto_pathway_step(UnitGuest& g);
// Releases the bound item when asked; the whole party is sent home too
// when asked.
void activity_away_close_step(UnitGuest& g, bool release_bound, bool whole_party);
// A waiting customer asks to leave; the activity ends.
int32_t activity_away_close_finish(UnitGuest& g, int32_t result);
// After leaving every room: step `next` with text_index 1 when the guest
// stands in no room, else 40; 0 leads to 40.
int32_t activity_away_outside(UnitGuest& g, int32_t result, int32_t next);
// After the way into the target's firm: 40 when it failed, 39 (the away
// duration) without a target, else 2.
int32_t activity_away_into_firm(UnitGuest& g, int32_t result);
// After the way into the target room: step `next` with text_index 1 when
// the guest stands in it, else 40; 0 leads to 40.
int32_t activity_away_inside(UnitGuest& g, int32_t result, int32_t next);
