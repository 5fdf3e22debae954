// What the rooms ask of a unit that the unit placeholder does not answer
// yet: its companion, whether its customer has a room, the code of its
// customer, its unit type's "UnitType" and category. The units subsystem
// fills the bodies (Unit_roomcalls.cpp); until then they answer none.
#pragma once

#include <cstdint>
#include <vector>

class Unit;

// The other member of the unit's pair in its customer; 0 for none.
int32_t unit_companion(const Unit& u);
// The unit's customer has a room.
bool unit_has_customer_room(const Unit& u);
// The members of the unit's customer, in the customer's order.
std::vector<int32_t> unit_customer_members(const Unit& u);
// The one-byte code of its customer (guests), of its staff record (staff);
// 77 for neither.
int32_t unit_customer_grade(const Unit& u);
// The unit table's "UnitType" of the unit's type.
int32_t unit_type_code(const Unit& u);
// The category of its unit type: 1 for guests.
int32_t unit_category(const Unit& u);
