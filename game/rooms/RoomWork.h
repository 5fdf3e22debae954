// Small helpers the rooms' and layouts' sources share: item letters and
// kinds, the firms' money, the units the rooms count and the entrance
// clearance of a firm's building.
#pragma once

#include "floors/Floor.h"
#include "floors/FloorWork.h"
#include "items/Item.h"
#include "items/ItemTables.h"
#include "tables/TextureRes.h"

#include "ilib/Angle8.h"
#include "ilib/File.h"
#include "ilib/PtrArray.h"

#include <cstdint>
#include <memory>

class Dynarr;
class Room;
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

// The cell step an item facing that way takes to its front; none off the
// quarter turns.
inline void front_step(uint8_t steps, int32_t& dx, int32_t& dy)
{
    dx = steps == 0 ? 1 : steps == 128 ? -1 : 0;
    dy = steps == 64 ? 1 : steps == 192 ? -1 : 0;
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

inline bool kind_void_or_clear(const FloorGridCell& c)
{
    return c.kind() == FloorGridCell::kind_void || c.kind() == FloorGridCell::kind_clear;
}

// Visits a rectangle's wall lines before its interior, so that a refusal
// names what lies on the walls first: the rows y1 and y2 from x1 to x2, the
// columns x1 and x2 between them, then the inside row by row. Stops at the
// first cell fails(x, y, wall_line) reports; true when none did.
template <class Fails>
bool cells_pass_walls_first(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Fails&& fails)
{
    for (int32_t cx = x1; cx <= x2; ++cx)
        if (fails(cx, y1, true) || (y2 != y1 && fails(cx, y2, true)))
            return false;
    for (int32_t cy = y1 + 1; cy < y2; ++cy)
        if (fails(x1, cy, true) || (x2 != x1 && fails(x2, cy, true)))
            return false;
    for (int32_t cy = y1 + 1; cy < y2; ++cy)
        for (int32_t cx = x1 + 1; cx < x2; ++cx)
            if (fails(cx, cy, false))
                return false;
    return true;
}

// Door types 67, 69 and 71 to 75 mark their cells as item cells.
inline bool door_marks_cells(int32_t type)
{
    return type == 67 || type == 69 || (type >= 71 && type <= 75);
}

// A layout item as it stands in a room: a temporary copy turned into the
// room's cells (none when no item of its definition can be made).
class ItemInRoom : public floor_work::TempItem
{
public:
    ItemInRoom(const Item& layout_item, const Room& room) : TempItem(layout_item.def_number)
    {
        if (get())
            get()->init_from_record(layout_item, room);
    }
};

// The firm's and its group's accounts: amount from one into the other.
void move_money(int32_t firm, int32_t to, int32_t from, int32_t amount);
// A loss of money category 5, booked for the firm and its group.
void book_loss(int32_t firm, float amount);
// An expense of a money category for the firm and its group.
void book_expense(int32_t firm, int32_t category, float amount);

// The units the rooms ask about, by number; none for a free slot.
Unit* unit_at(int32_t n);
int32_t unit_slots();
// Every unit, in a walk over the unit list's slots without a call per slot.
template <class F> void for_each_unit(F f);
// Unit types 2 and 4 are never in a room's way.
bool unit_counts_in_rooms(const Unit& u);
// A guest: a unit that belongs to a customer (its customer number is set).
bool unit_is_guest(const Unit& u);
// The unit list's slots: the units' pointers, null for a free slot.
Unit* const* unit_slot_pointers();

template <class F> void for_each_unit(F f)
{
    Unit* const* slots = unit_slot_pointers();
    for (int32_t i = unit_slots() - 1; i >= 0; --i)
        if (const Unit* u = slots[i])
            f(*u);
}

// True when the rectangle overlaps the clearance zone of an entrance of the
// floor's firm: each floor row's lobby door, widened 5 cells on its facing.
bool meets_entrance(const Floor& f, int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Every interaction rectangle (kind other than 4) of an item on a floor.
template <class F> bool any_interaction(const Item& it, int32_t floor_number, F meets)
{
    const ItemDef* d = it.def();
    for (int32_t k = d ? d->interact_count : 0; k >= 1; --k) {
        if (d->interaction_is_kind4(k))
            continue;
        int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
        if (it.interact_rect(k, floor_number, x1, y1, x2, y2) && meets(x1, y1, x2, y2))
            return true;
    }
    return false;
}

// Every restrict area of an item on a floor with its type, until
// f(x1, y1, x2, y2, type) says true.
template <class F> bool any_typed_restrict_area(const Item& it, int32_t floor_number, F f)
{
    const ItemDef* d = it.def();
    const ItemRestrictAreas* ras = d ? &d->restrict_areas() : nullptr;
    for (int32_t k = ras ? ras->count() - 1 : -1; k >= 0; --k) {
        int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
        if (it.area_rect(k, floor_number, x1, y1, x2, y2) &&
            f(x1, y1, x2, y2, ras->type ? ras->type[k] : 0))
            return true;
    }
    return false;
}

// Every restrict area of type 0 of an item on a floor.
template <class F> bool any_restrict_area(const Item& it, int32_t floor_number, F meets)
{
    return any_typed_restrict_area(
        it, floor_number, [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t type) {
            return type == 0 && meets(x1, y1, x2, y2);
        });
}

// Every area, item set and item of a layout or a room goes by its own
// removal; an entry whose record is gone only leaves its list. Items go
// from the last: a removal may take others with it.
template <class Owner> void remove_contents(Owner& o)
{
    for (int32_t n = o.area_count(); n >= 1; --n) {
        if (auto* a = o.get_area(n))
            o.remove_area(*a);
        else if (o.areas && n <= o.areas->count())
            o.areas->remove(n);
    }
    for (int32_t n = o.item_set_count(); n >= 1; --n) {
        if (auto* s = o.get_item_set(n))
            o.remove_item_set(*s);
        else if (o.item_sets && n <= o.item_sets->count())
            o.item_sets->remove(n);
    }
    while (o.item_count() > 0) {
        const int32_t last = o.item_count();
        if (auto* it = o.get_item(last))
            o.remove_item(*it);
        if (o.item_count() == last)
            o.items->remove(last);
    }
}

// The mean of a layout's or layout area's daily uses over the days that
// count (-1 is a day before it was built). The records are packed: their
// entries are read one by one, never referred to.
template <class Record> int32_t average_daily_uses(const Record& r)
{
    int64_t sum = 0;
    int32_t days = 0;
    for (int i = 0; i < Record::day_count; ++i) {
        const int32_t u = r.daily_uses[i];
        if (u != -1)
            sum += u, ++days;
    }
    return days ? static_cast<int32_t>(sum / days) : 0;
}

// A layout's or layout area's floor, ceiling and wall textures from a
// "SET_T" row; none for a row that is not there.
template <class Owner> void apply_texture_set(Owner& o, int32_t row)
{
    const SetTRow* s = row ? set_t_res.row(row) : nullptr;
    if (!s)
        return;
    o.set_floor_texture(s->floor_texture);
    o.set_ceiling_texture(s->ceiling_texture);
    o.set_wall_texture(s->wall_texture);
}

// The highest "SET_T" row of the owner's kind holding its three textures; 0
// for none.
template <class Owner> int32_t texture_set_row(const Owner& o)
{
    const int32_t f = o.texture_of(0), w = o.texture_of(1), c = o.texture_of(4);
    for (int32_t n = set_t_res.count; n >= 1; --n) {
        const SetTRow* s = set_t_res.row(n);
        if (s && s->allows(o.kind) && s->wall_texture == w && s->floor_texture == f &&
            s->ceiling_texture == c)
            return n;
    }
    return 0;
}

// The numbers of a reference list from the last, each but 0, read straight
// from its entries.
template <class F> void for_each_number(const Dynarr* list, F f)
{
    const int32_t count = list ? list->count() : 0;
    const auto* entries = count > 0 ? static_cast<const int32_t*>(list->data()) : nullptr;
    for (int32_t i = count - 1; i >= 0; --i)
        if (entries[i] != 0)
            f(entries[i]);
}

// Reference lists: entry n (1-based), 0 outside; a new list when missing.
void list_add(std::unique_ptr<Dynarr>& list, int32_t n);
// Every entry equal to n goes, walking from the last.
void list_drop(Dynarr* list, int32_t n);
int32_t list_find_last(const Dynarr* list, int32_t n);

} // namespace room_work

namespace room_work {

// Exactly n bytes as one block: in block mode a stored block of another
// length fails the read instead of being padded or cut.
bool read_block(File& file, void* buffer, int32_t n);
// A reference list in its saved form. A capacity beyond what the list itself
// would keep is dropped: saved again, it could be refused where less of the
// file follows it.
bool load_list(File& file, Dynarr& list);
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

// The saved form of a list of records: the slot count, each slot's marker
// (0 for an empty slot) with the record behind it, then the free list. A
// record whose marker comes out 0 is saved as an empty slot.
template <class T, class Marker> int save_slots(File& file, const PtrArray& slots, Marker marker)
{
    const int32_t count = slots.count();
    if (!file.write_int(count))
        return 0;
    for (int32_t n = 1; n <= count; ++n) {
        T* o = slots.get_as<T>(n);
        const int32_t m = o ? marker(*o) : 0;
        if (!file.write_int(m) || (m != 0 && !o->save(file)))
            return 0;
    }
    return slots.save_free_list(file);
}

// That form read into the list: make(marker) appends the record a marker
// names, and a record read must be one its marker fits (fits(record,
// marker)), as its saver would mark it again. A record refused leaves its
// slot empty, after undo(record) took back what it must.
template <class T, class Make, class Fits, class Undo>
int load_slots(File& file, PtrArray& slots, Make make, Fits fits, Undo undo)
{
    int32_t count = 0;
    if (!read_slot_count(file, count, 4))
        return load_refused();
    for (int32_t n = 1; n <= count; ++n) {
        int32_t marker = 0;
        if (!read_plain_int(file, marker))
            return load_refused();
        if (marker == 0) {
            slots.add_blank(1);
            continue;
        }
        T* o = make(marker);
        if (!o)
            return load_refused();
        // A record holds its own number, the slot it was saved in.
        if (!o->load(file) || !fits(*o, marker) || o->number != n) {
            undo(*o);
            slots.remove(o->number);
            return load_refused();
        }
    }
    return load_free_list_checked(slots, file) ? 1 : load_refused();
}

} // namespace room_work
