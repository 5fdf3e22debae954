// Front desks, reception and service counters, stands and the staffed
// items of classes 15 (type 229) and 54.
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "items/ItemClasses.h"
#include "rooms/Room.h"
#include "tables/InteractionScriptRes.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include <cstring>

namespace {

Unit* unit_by_number(int32_t n)
{
    return unit_array.get_as<Unit>(n);
}

// One member of the unit class at the first free place of the interaction
// type; the new unit's number, 0 when nobody was hired.
int32_t hire_at_free_place(ItemGridBase& item, int32_t interact_type, int32_t unit_class)
{
    if (!item.floor_of()) {
        return 0;
    }
    const int32_t n = item.free_staff_place(interact_type);
    return n ? item.hire_staff_at(n, unit_class) : 0;
}

// One member hired at the first free place, working at the item.
void hire_to_work(ItemGridBase& item, int32_t interact_type, int32_t unit_class)
{
    if (Unit* u = unit_by_number(hire_at_free_place(item, interact_type, unit_class))) {
        u->set_work_item(item.number);
    }
}

// Every staff unit of the unit class works at the item, the earlier ones too.
void link_staff_of_class(ItemGridBase& item, int32_t unit_class)
{
    for (int32_t i = 0; i < item.staff_count; ++i) {
        Unit* u = unit_by_number(item.staff[i].unit);
        if (u && u->class_id() == unit_class) {
            u->set_work_item(item.number);
        }
    }
}

// One member hired at the first free place, then every member of the
// class tied to the item.
void hire_and_link(ItemGridBase& item, int32_t interact_type, int32_t unit_class)
{
    hire_at_free_place(item, interact_type, unit_class);
    link_staff_of_class(item, unit_class);
}

// The staff units at position n, in entry order.
template <class F> void for_staff_at(ItemGridBase& item, int32_t n, F f)
{
    for (int32_t i = 0; i < item.staff_count; ++i) {
        if (item.staff[i].place != n) {
            continue;
        }
        if (Unit* u = unit_by_number(item.staff[i].unit)) {
            if (!f(*u)) {
                return;
            }
        }
    }
}

// The served flag into the low half of the record's first state byte.
void store_flag(InteractionRef* record, uint8_t flag)
{
    record->item_states[0] =
        static_cast<uint8_t>((record->item_states[0] & 0xF0) | (flag != 0 ? 1 : 0));
}

} // namespace

// ---- staffed grid items without fields of their own

int ItemStaffedGrid::save(File& file)
{
    return ItemGridBase::save(file) && save_empty_block(file) ? 1 : 0;
}

int ItemStaffedGrid::load(File& file)
{
    return ItemGridBase::load(file) && load_empty_block(file) ? 1 : 0;
}

// ---- class 6 (and class 15 of type 229)

void ItemClass6::add_staff()
{
    hire_to_work(*this, staff_type, staff_class);
}

void ItemClass6::on_use_anim(int32_t n, int32_t row, int32_t mode)
{
    if (n != 1) {
        return;
    }
    for_staff_at(*this, 2, [&](Unit& u) {
        u.set_state(row, 0, mode);
        return true;
    });
}

// ---- class 10

void ItemClass10::add_staff()
{
    if (floor_of()) {
        if (const int32_t n = free_staff_place(staff_type)) {
            hire_staff_at(n, staff_class);
        } else if (const int32_t m = free_staff_place(other_type)) {
            hire_staff_at(m, other_class);
        }
    }
    link_staff_of_class(*this, staff_class);
    link_staff_of_class(*this, other_class);
}

void ItemClass10::on_use_anim(int32_t n, int32_t row, int32_t mode)
{
    if (n != 1) {
        return;
    }
    for_staff_at(*this, 2, [&](Unit& u) {
        u.set_state(row, 0, mode);
        return false;
    });
}

// ---- the counters that serve (classes 93 and 80)

void ItemServingCounter::refresh_children()
{
    served_flag = 0;
    served_def = 0;
    ItemGridBase::refresh_children();
}

void ItemServingCounter::store_pick_mask(InteractionRef* record)
{
    if (!record) {
        return;
    }
    store_flag(record, served_flag);
    Item::store_pick_mask(record);
}

void ItemServingCounter::script_command(uint8_t, const uint8_t* data)
{
    if (served_def == 0 || !data) {
        return;
    }
    if (data[0] != 0) {
        itempick_set(1, served_def);
        served_flag = 1;
    } else {
        served_flag = 0;
    }
}

int ItemServingCounter::save(File& file)
{
    if (!ItemGridBase::save(file)) {
        return 0;
    }
    uint8_t block[block_size] = {served_flag};
    std::memcpy(block + 1, &served_def, 2);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemServingCounter::load(File& file)
{
    if (!ItemGridBase::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    served_flag = block[0];
    std::memcpy(&served_def, block + 1, 2);
    return 1;
}

// ---- class 93

void ItemClass93::add_staff()
{
    hire_and_link(*this, staff_type, staff_class);
}

// ---- front desk

void ItemFrontDesk::init(int32_t def)
{
    ItemGridBase::init(def);
    desk_mode = 1;
}

void ItemFrontDesk::add_staff()
{
    if (desk_mode < 1 || desk_mode > 4) {
        return;
    }
    hire_to_work(*this, staff_type, staff_class);
}

void ItemFrontDesk::set_mode(int32_t mode)
{
    if (mode == desk_mode) {
        return;
    }
    const int32_t had = staff_count;
    dismiss_all_staff();
    desk_mode = mode;
    for (int32_t i = 0; i < had; ++i) {
        add_staff();
    }
}

void ItemFrontDesk::on_use_anim(int32_t n, int32_t row, int32_t mode)
{
    if (n < 1 || n % group_size == 0) {
        return;
    }
    const int32_t clerk = (n - 1) / group_size * group_size + group_size;
    for_staff_at(*this, clerk, [&](Unit& u) {
        u.set_state(row, 0, -1);
        u.set_anim_mode(mode);
        return true;
    });
}

int32_t ItemFrontDesk::pick_interaction(int32_t)
{
    if (desk_mode < 1 || desk_mode > 4) {
        return 0;
    }
    // The last position is never offered: candidates stay below the count.
    const int32_t count = interact_count();
    int32_t candidates = 0;
    for (int32_t n = desk_mode; n < count; n += group_size) {
        if (!interact_target(n)) {
            return 0;
        }
        ++candidates;
    }
    if (candidates == 0) {
        return 0;
    }
    return desk_mode + misc.random(candidates) * group_size;
}

int32_t ItemFrontDesk::partner_place()
{
    for (int32_t i = 0; i < staff_count; ++i) {
        const int32_t own = staff[i].place;
        const int32_t g = interaction_group(own);
        if (g == 0) {
            continue;
        }
        for (int32_t p = 1; p <= interact_count(); ++p) {
            if (p != own && p % group_size == desk_mode && interaction_group(p) == g) {
                return p;
            }
        }
    }
    return 0;
}

int ItemFrontDesk::save(File& file)
{
    if (!ItemGridBase::save(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    std::memcpy(block, &desk_mode, 4);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemFrontDesk::load(File& file)
{
    if (!ItemGridBase::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    // A mode outside 1..4 is kept: such a desk offers nothing and hires nobody.
    std::memcpy(&desk_mode, block, 4);
    return 1;
}

// ---- class 30

void ItemClass30::add_staff()
{
    hire_to_work(*this, staff_type, staff_class);
}

void ItemClass30::on_use_anim(int32_t n, int32_t row, int32_t mode)
{
    if (n != 1 && n != 2) {
        return;
    }
    for_staff_at(*this, 3, [&](Unit& u) {
        u.set_state(row, 0, -1);
        u.set_anim_mode(mode);
        return true;
    });
}

// ---- class 39

int32_t ItemClass39::staff_class_for(int32_t room_kind)
{
    switch (room_kind) {
    case 2:
        return 5;
    case 4:
        return 13;
    case 5:
        return 14;
    case 6:
        return 15;
    default:
        return 0;
    }
}

void ItemClass39::add_staff()
{
    const Room* r = room_of();
    const int32_t unit_class = r ? staff_class_for(r->type_code) : 0;
    if (unit_class == 0) {
        return;
    }
    if (Unit* u = unit_by_number(hire_at_free_place(*this, staff_type, unit_class))) {
        u->desk_item = number;
    }
}

void ItemClass39::on_use_anim(int32_t n, int32_t row, int32_t mode)
{
    if (n != 1) {
        return;
    }
    for_staff_at(*this, 2, [&](Unit& u) {
        u.set_state(row, 0, -1);
        u.set_anim_mode(mode);
        return false;
    });
}

// ---- class 80

void ItemClass80::add_staff()
{
    hire_and_link(*this, staff_type, staff_class);
}

// ---- class 54

void ItemClass54::add_staff()
{
    hire_and_link(*this, staff_type, staff_class);
}
