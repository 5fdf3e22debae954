// What the stays in the room areas of kinds 30, 31 and 32 share: claiming
// an area for the party's persons, the bill by the hour from the minute
// noted at the start, and the services asked by how well the layout area
// is rated.
#pragma once

#include <cstdint>

class Item;
class LayoutArea;
class Room;
class RoomArea;
class UnitGuest;

// The area of the room holding the guest's cell; none.
RoomArea* area_stay_area(const UnitGuest& g, const Room& room);
// Its layout area; none.
LayoutArea* area_stay_layout_area(const RoomArea* area);
// A walk order to a random free cell of the area; false when none was found.
bool area_stay_walk_into(UnitGuest& g, const RoomArea& area);
// The persons of the guest's customer counted in the layout's and the
// layout area's occupants, the area's size judged, the minute noted.
void area_stay_claim(UnitGuest& g, const Room& room, const RoomArea& area);

// The minute of the day now.
uint16_t area_stay_now_minute();
// The first interaction position lo..hi of the item (of interaction kind
// `kind`, 0 any) whose place holds the cell; 0 when none.
int32_t item_spot_at_cell(const Item& it, int32_t cx, int32_t cy, int32_t lo, int32_t hi,
                          int32_t kind);

// The meeting table seats at most this many.
constexpr int32_t meeting_max_chairs = 16;
// The places of `count` chairs in the order the party takes them, from
// the leader's place h: odd h down to the first, then up from h + 1; even
// h up to the last, then down from h - 1.
void meeting_seat_order(int32_t h, int32_t count, int32_t* out);

// The lounge's pastimes 0..13 (0 is none) and their weights after the
// last one chosen.
constexpr int32_t lounge_pastimes = 14;
void lounge_weights(uint8_t last, int32_t* out);

// The room's space judged; a guest that leads orders the use of a
// class-40 desk of the room (1) or notes it missing (0). True when the
// step was decided: no room, or a guest that leads.
bool area_stay_desk_step(UnitGuest& g, bool leads);

// Whole hours from the minute of the day `start` to `now`, across
// midnight, halves up, at least 1.
int32_t area_stay_hours(int32_t start, int32_t now);
// The stay paid by the hour in the area at the guest's cell: the layout
// area's price for the hours, times the factor (1 when none is asked),
// with half the price as the cost.
void area_stay_pay(UnitGuest& g, Room& room, int32_t factor_kind);
// The bill of the meeting and the lounge (no factor) in the room at the
// guest's cell, then done.
void area_stay_pay_step(UnitGuest& g);

// The layout area's rating over its kind's high bound; negative when the
// bound is 0.
float area_rating_share(const LayoutArea& la);
// The service level wanted in the layout area, 9..12, from its rating
// between its kind's bounds; 0 when none (equal bounds ask for none).
int32_t area_service_level(float rating, float low, float high);
int32_t area_service_level(const LayoutArea& la);
// The firm's service record n: charged when offered, else the opinion that
// it is missing about the layout area (or the layout).
void area_ask_service(UnitGuest& g, int32_t firm, int32_t n, int32_t layout_area, int32_t layout);
// A rating of 0.7 of the high bound asks for service 13, one of 0.3 every
// other time.
void area_ask_table_service(UnitGuest& g, const Room& room, int32_t layout_area);

// An area is rated by its price level, between its kind's lowest and
// highest levels; a kind without a row has bounds 0.
float layout_area_rating(const LayoutArea& la);
void area_kind_rating_bounds(int32_t kind, float& low, float& high);
