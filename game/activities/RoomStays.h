// What the timed visits of a firm's rooms share: the way into the room,
// the clock of the stay from its first use, the bill to the customer whose
// room slot the guest shares, and the way out.
#pragma once

#include <cstdint>

struct Customer;
class Room;
class UnitGuest;

// Steps 1 and 2: into the target room's firm, then the room.
void room_visit_reach(UnitGuest& g);
// The first use of the room: its opinions, and the stay's clock begins.
void room_visit_first_use(UnitGuest& g, const Room& room);
// The room of kind R (RoomKind7, RoomKind8) the guest stands in, its first
// use noted; none, with the step failed, when it stands in no such room.
template <class R> R* room_visit_used_room(UnitGuest& g);
// More game minutes than the action's value have passed since its start.
bool room_visit_over(const UnitGuest& g);
// Its party's lead customer, else its own.
Customer* room_visit_payer(const UnitGuest& g);
// The need level of the payer times the price, with the cost; one more
// guest served in the layout.
void room_visit_bill(UnitGuest& g, Room& room, int32_t need, int32_t price, float cost);
// The billing step of a room priced by the minute (RoomKind7, RoomKind8):
// the room of that kind the guest stands in bills at its price for no
// minutes; done either way.
template <class R> void room_visit_bill_timed(UnitGuest& g, int32_t need);
// The guest goes to use the item it picked, for 5 to 10 minutes; false when
// the item is missing.
bool room_visit_use(UnitGuest& g, int32_t item, int32_t key);
// To the town when the customer waits, else done.
void room_visit_leave(UnitGuest& g);
// After step 2: step 3 in the target room (noted in text_index), else
// the step given; 1.
int32_t room_visit_entered(UnitGuest& g, int32_t otherwise);
// The end: a waiting customer asks to leave.
int32_t room_visit_end(UnitGuest& g, int32_t result);
