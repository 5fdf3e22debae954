// Small helpers the rooms' and layouts' sources share: item letters and
// kinds, the firms' money, the units the rooms count and the entrance
// clearance of a firm's building.
#pragma once

#include "floors/Floor.h"
#include "floors/FloorWork.h"
#include "items/Item.h"
#include "items/ItemTables.h"

#include "ilib/Angle8.h"

#include <cstdint>
#include <memory>

class Dynarr;
class Unit;

namespace room_work {

constexpr int32_t cash = 0;
constexpr int32_t buildings = 2;
constexpr int32_t loss_on_removal = 5;
constexpr int32_t daily_costs = 2;
constexpr int32_t shell_cost_per_cell = 5;

inline uint8_t steps_of(float radians)
{
    Angle8 a;
    a.from_radians(radians);
    return a.value();
}

inline float radians_of(uint8_t steps)
{
    return Angle8(steps).to_radians();
}

inline const ItemTypeRow* type_of(const Item& it)
{
    return item_res.type_row(it.type_id());
}

inline char letter_of(const Item& it)
{
    const ItemTypeRow* t = type_of(it);
    return t ? t->placement : 0;
}

inline bool is_surface(const Item& it)
{
    const ItemTypeRow* t = type_of(it);
    return t && (t->flags & 0x04) != 0;
}

inline bool is_wall_bound(const Item& it)
{
    const char l = letter_of(it);
    return l == 'W' || l == 'I' || l == 'D';
}

// Door types 67, 69 and 71 to 75 mark their cells as item cells.
inline bool door_marks_cells(int32_t type)
{
    return type == 67 || type == 69 || (type >= 71 && type <= 75);
}

// The firm's and its group's accounts: amount from one into the other.
void move_money(int32_t firm, int32_t to, int32_t from, int32_t amount);
// A loss of money category 5, booked for the firm and its group.
void book_loss(int32_t firm, float amount);
// An expense of a money category for the firm and its group.
void book_expense(int32_t firm, int32_t category, float amount);

// The units the rooms ask about, by number; none for a free slot.
Unit* unit_at(int32_t n);
int32_t unit_slots();
// Unit types 2 and 4 are never in a room's way.
bool unit_counts_in_rooms(const Unit& u);

// True when the rectangle overlaps the clearance zone of an entrance of the
// floor's firm: each floor row's lobby door, widened 5 cells on its facing.
bool meets_entrance(const Floor& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Reference lists: entry n (1-based), 0 outside; a new list when missing.
void list_add(std::unique_ptr<Dynarr>& list, int32_t n);
// Every entry equal to n goes, walking from the last.
void list_drop(Dynarr* list, int32_t n);
int32_t list_find_last(const Dynarr* list, int32_t n);

} // namespace room_work

class File;
class PtrArray;

namespace room_work {

// Exactly n bytes as one block: in block mode a stored block of another
// length fails the read instead of being padded or cut.
bool read_block(File& file, void* buffer, int32_t n);
// A plain int (no block length); false when the file did not hold it.
bool read_plain_int(File& file, int32_t& out);
// A texture choice that names no texture of the surface goes back to 0.
int32_t checked_texture(int32_t n, int32_t surface);
// A plain int count of slots, each at least min_bytes in the rest of the
// file; false for a failed read, a negative count or one the file cannot hold.
bool read_slot_count(File& file, int32_t& n, int32_t min_bytes);
// The list's free list, refused when an entry names no empty slot.
bool load_free_list_checked(PtrArray& list, File& file);
// A refused load leaves its text for the save file.
int load_refused();

} // namespace room_work
