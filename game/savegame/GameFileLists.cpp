// The slot passes of the lists whose objects save only their own records:
// towns, items, lifts, stairs, item sets, floors, firms, groups, units and
// staff.
#include "savegame/GameSections.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/Lift.h"
#include "floors/Stair.h"
#include "grounds/Town.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "savegame/GameFile.h"
#include "savegame/SaveLists.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace save_lists;

// Filled slots carry marker 1, the value load_ptr_list insists on, and the free list follows the
// slots, in the order the loader reads them.
template <class T> bool save_ptr_list(File& file, PtrArray& list)
{
    return save_slots(
               file, list.count(), false, [&](int32_t n) { return list.get_as<T>(n); },
               [](T&) { return 1; }, [&](T& o) { return o.save(file) != 0; }) &&
           list.save_free_list(file);
}

// Objects made by the list itself (add_new), marker 1. Every record holds
// its own number, which must be the slot it was saved in: the lists find
// and remove their objects by it.
template <class T> bool load_ptr_list(File& file, PtrArray& list)
{
    // The free list is read last because its check asks the list which slots are filled, and that
    // is known only once the slots are in.
    return load_slots(
               file, false, [&] { list.add_blank(1); },
               [&](int32_t m) {
                   if (m != 1)
                       return false;
                   // n is taken before the load, because load may replace number by the one in the
                   // record. A record numbered 5 that arrives in slot 4 ends the load here, before
                   // links by number could reach the wrong object.
                   const int32_t n = list.add_new();
                   T* o = list.get_as<T>(n);
                   return o && o->load(file) != 0 && o->number == n;
               }) &&
           load_free_list(file, list, [&](int32_t n) { return list.get(n) != nullptr; });
}

// Names the code that the present tables lack. The last-error text keeps the first failure, so
// this one is not covered by a vaguer text set later on the way out.
void unknown_code(const char* what, const char* code)
{
    // The longest item text takes 8 + 9 + 1 + 128 + 1 = 147 characters and so fits.
    char text[200];
    std::snprintf(text, sizeof text, "Unknown %s %.128s.", what, code);
    set_last_error(text);
}

} // namespace

// The current town's number goes out ahead of the slots, so load_towns has to read it first and
// can judge it only after the towns exist.
bool save_towns(File& file)
{
    PtrArray& list = town_array.array();
    return file.write_int(town_array.current) &&
           save_slots(
               file, list.count(), true, [&](int32_t n) { return town_array.get(n); },
               [](Town&) { return 1; }, [&](Town& t) { return t.save(file) != 0; }) &&
           list.save_free_list(file);
}

bool load_towns(File& file)
{
    PtrArray& list = town_array.array();
    int32_t current = 0;
    if (!read_int(file, current))
        return false;
    const bool ok = load_slots(
                        file, true, [&] { list.add_blank(1); },
                        [&](int32_t m) {
                            // A marker other than 1 makes no town and ends the load. A town keeps
                            // its slot in index, which is noted before load and compared after it.
                            Town* t = m == 1 ? town_array.add_empty() : nullptr;
                            const int32_t n = t ? t->index : 0;
                            return t && t->load(file) != 0 && t->index == n;
                        }) &&
                    load_free_list(file, list, [&](int32_t n) { return list.get(n) != nullptr; });
    // 0 stands for no current town. Any other number must name a town that exists: one within the
    // count may still fall on a blank slot.
    if (!ok || current < 0 || current > list.count() || (current && !town_array.get(current)))
        return false;
    town_array.current = current;
    return true;
}

// The marker is the item's def_number, or 0 for an item that is not saveable or has no definition.
// No free list is written, because load_items frees the gaps itself.
bool save_items(File& file)
{
    return save_slots(
        file, item_array.count(), false, [](int32_t n) { return item_array.get(n); },
        [](Item& item) { return item.is_saveable() && item.def() ? item.def_number : 0; },
        [&](Item& item) {
            // The type is stored by name in a fixed 128 bytes: at most 127 characters, the rest
            // zeros.
            char code[128] = {};
            std::strncpy(code, item.def()->head.name, sizeof code - 1);
            if (!file.write(code, sizeof code))
                return false;
            // Which list of its sector holds the item means nothing in a
            // file: it is saved as 0 and put back.
            const int32_t in_sector = item.sector_list;
            item.sector_list = 0;
            // The result is held until sector_list is back, so that a failed write does not leave
            // the running game's item with 0.
            const bool ok = item.save(file) != 0;
            item.sector_list = in_sector;
            return ok;
        });
}

bool load_items(File& file)
{
    Dynarrb& list = item_array.array();
    // Empty slots hold none while the list is read, and are freed after it,
    // so every item keeps its number.
    std::vector<int32_t> gaps;
    const bool ok = load_slots(
        file, false,
        [&] {
            Item* none = nullptr;
            gaps.push_back(list.add(&none));
        },
        [&](int32_t) {
            // One byte more than is read, so the text ends even when the file fills all 128.
            char code[129] = {};
            if (!file.read(code, 128))
                return false;
            // The name decides the type and the marker is ignored, so a save survives a renumbered
            // item table: a type that was number 12 at the save and is 15 now becomes 15.
            const int32_t def = item_res.find(code);
            if (def == 0) {
                unknown_code("item type", code);
                return false;
            }
            Item* item = ItemArray::create_item(def);
            if (!item)
                return false;
            const int32_t n = list.add(&item);
            item->number = n;
            if (!item->load(file) || item->number != n)
                return false;
            // Set after load, which may bring back the number the type had at the save.
            item->def_number = def;
            return true;
        });
    // Runs after a failed load too, so the null entries do not stay in the list.
    for (int32_t n : gaps)
        list.remove(n);
    return ok;
}

bool save_lifts(File& file)
{
    return save_ptr_list<Lift>(file, lift_list.array());
}

bool load_lifts(File& file)
{
    return load_ptr_list<Lift>(file, lift_list.array());
}

bool save_stairs(File& file)
{
    return save_ptr_list<Stair>(file, stair_list.array());
}

bool load_stairs(File& file)
{
    return load_ptr_list<Stair>(file, stair_list.array());
}

bool save_item_sets(File& file)
{
    // A set whose definition has no row gets marker 0, which also keeps the writer below from
    // following a null row.
    return save_slots(
        file, item_set_array.count(), false, [](int32_t n) { return item_set_array.get(n); },
        [](ItemSet& set) { return item_set_res.row(set.def_number) ? set.def_number : 0; },
        [&](ItemSet& set) {
            char code[32] = {};
            std::strncpy(code, item_set_res.row(set.def_number)->head.name, sizeof code - 1);
            return file.write(code, sizeof code) && set.save(file) != 0;
        });
}

bool load_item_sets(File& file)
{
    PtrArray& list = item_set_array.array();
    std::vector<int32_t> gaps;
    // A gap is held by a placeholder from add_new until the whole list is read. With slots 1 and 3
    // in use, freeing slot 2 at once could give the next set number 2, and its saved number 3
    // would then fail the check.
    const bool ok = load_slots(
        file, false, [&] { gaps.push_back(list.add_new()); },
        [&](int32_t) {
            char code[33] = {};
            if (!file.read(code, 32))
                return false;
            // As with items, the name picks the definition, and def_number is set again after
            // load.
            const int32_t def = item_set_res.find(code);
            if (def == 0) {
                unknown_code("item set", code);
                return false;
            }
            const int32_t n = item_set_array.add_set_plain();
            ItemSet* set = item_set_array.get(n);
            if (!set || !set->load(file) || set->number != n)
                return false;
            set->def_number = def;
            return true;
        });
    for (int32_t n : gaps)
        item_set_array.remove_set(n);
    return ok;
}

// The marker is the floor's row, which load_floors needs to create the object before it can read
// the record.
bool save_floors(File& file)
{
    return save_slots(
               file, floor_list.count(), false, [](int32_t n) { return floor_list.get(n); },
               [](Floor& f) { return f.row; }, [&](Floor& f) { return f.save(file) != 0; }) &&
           floor_list.array().save_free_list(file);
}

bool load_floors(File& file)
{
    return load_slots(
               file, false, [] { floor_list.add_blank(); },
               [&](int32_t row) {
                   Floor* f = Floor::create(row);
                   const int32_t n = f ? floor_list.append(f) : 0;
                   if (!n)
                       return false;
                   // load may overwrite row and number, so both are compared with the marker and
                   // with the slot append gave.
                   return f->load(file) != 0 && f->row == row && f->number == n;
               }) &&
           load_free_list(file, floor_list.array(),
                          [](int32_t n) { return floor_list.get(n) != nullptr; });
}

bool save_firms(File& file)
{
    return save_slots(
               file, firm_list.count(), false, [](int32_t n) { return firm_list.get(n); },
               [](Firm& f) { return f.firm_row; }, [&](Firm& f) { return f.save(file) != 0; }) &&
           firm_list.array().save_free_list(file);
}

bool load_firms(File& file)
{
    return load_slots(
               file, false, [] { firm_list.array().add_blank(1); },
               [&](int32_t row) {
                   // The firm is made from its marker and put in the list before its record is
                   // read; a row that create turns down ends the load.
                   Firm* f = Firm::create(row);
                   if (!f || !firm_list.append(f))
                       return false;
                   return f->load(file) != 0 && f->firm_row == row;
               }) &&
           load_free_list(file, firm_list.array(),
                          [](int32_t n) { return firm_list.get(n) != nullptr; });
}

// The player's group number comes after the groups and their free list, and load_groups reads it
// there.
bool save_groups(File& file)
{
    const int32_t player = group_list.player_group_number;
    return save_ptr_list<Group>(file, group_list.array()) && file.write(&player, 4);
}

bool load_groups(File& file)
{
    int32_t player = 0;
    if (!load_ptr_list<Group>(file, group_list.array()) || !file.read(&player, 4))
        return false;
    // The number may name no group yet (a game before the player's group is
    // made keeps the last one's number); it is only looked up.
    if (player < 0)
        return false;
    // Stored only when the groups and the number have both been read, so a failed load leaves the
    // earlier number.
    group_list.player_group_number = player;
    return true;
}

bool save_units(File& file)
{
    return save_slots(
               file, unit_array.count(), false, [](int32_t n) { return unit_array.get(n); },
               [](Unit& u) { return u.unit_type; }, [&](Unit& u) { return u.save(file) != 0; }) &&
           unit_array.array().save_free_list(file);
}

bool load_units(File& file)
{
    // Blank slots are added as they come, so that append gives each later unit the number it was
    // saved under.
    return load_slots(
               file, false, [] { unit_array.add_blank(); },
               [&](int32_t type) {
                   Unit* u = UnitArray::create_unit(type);
                   const int32_t n = u ? unit_array.append(u) : 0;
                   if (!n)
                       return false;
                   // A record whose type differs from its marker would put one kind of unit's data
                   // under another's number, so it fails the load.
                   return u->load(file) != 0 && u->unit_type == type && u->unit_number == n;
               }) &&
           load_free_list(file, unit_array.array(),
                          [](int32_t n) { return unit_array.get(n) != nullptr; });
}

bool save_staff(File& file)
{
    return save_ptr_list<Staff>(file, staff_list.array());
}

bool load_staff(File& file)
{
    return load_ptr_list<Staff>(file, staff_list.array());
}
