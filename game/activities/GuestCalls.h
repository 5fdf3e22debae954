// Guest operations the scripts call that the guest's own code gives later
// (its luggage, its opinions about rooms and missing item types). Until
// then each answers as if there were nothing to do.
#pragma once

#include <cstdint>

class UnitGuest;

// The luggage put away in its room: 0 while still busy.
int32_t guest_put_away_carry_item(UnitGuest& g);
// The luggage fetched back from where it was put down.
void guest_go_to_carry_item_spot(UnitGuest& g);
// It carries luggage.
bool guest_carries_luggage(const UnitGuest& g);
// Opinions about a room that still has space, or is crowded.
void guest_opinion_room_space(UnitGuest& g, int32_t layout);
void guest_opinion_room_crowded(UnitGuest& g, int32_t layout);
// The missing-item opinion counted by item type.
void guest_complain_missing_type(UnitGuest& g, int32_t item_type, int32_t area, int32_t layout);
// A walk of 1 to 3 cells straight on from the point in the direction
// (radians); 0 when no order was given.
int32_t guest_walk_to_random_cell_ahead(UnitGuest& g, float x, float y, float z, float direction);

// The guest's way out of and into firms: out onto the ground by the exit
// path, off to the target firm, onto the target's entrance path, placed at
// the target's start. They come with the guest's firm entry and exit.
void guest_exit_firm(UnitGuest& g);
void guest_leave_firm(UnitGuest& g, int32_t target);
void guest_enter_firm(UnitGuest& g, int32_t firm, int32_t x, int32_t y, int32_t flag);
// 0 when the guest could not be placed.
int32_t guest_enter_firm_at_start(UnitGuest& g, int32_t firm);

// The opinion that the guest wants a room type the place lacks.
void guest_opinion_wants_room_type(UnitGuest& g, int32_t kind, int32_t layout);
