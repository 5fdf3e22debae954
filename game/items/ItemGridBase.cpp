// The staffed items' base: hiring through the floor's firm, the staff's
// places, hiding them while the firm is closed, and dismissing them.
#include "firms/Firm.h"
#include "floors/Floor.h"
#include "ilib/File.h"
#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "units/Unit.h"

#include <cstring>

namespace {

Unit* unit_by_number(int32_t n)
{
    return unit_array.get_as<Unit>(n);
}

} // namespace

ItemGridBase::~ItemGridBase()
{
    ItemGridBase::deinit();
}

void ItemGridBase::deinit()
{
    dismiss_all_staff();
    Item::deinit();
}

void ItemGridBase::init(int32_t def)
{
    Item::init(def);
}

void ItemGridBase::refresh_children()
{
    for (int32_t i = 0; i < staff_count; ++i) {
        if (Unit* u = unit_by_number(staff[i].unit)) {
            u->set_need(0, 0);
            u->set_need(1, 0);
            u->set_carried(0, 0);
            u->set_carried(1, 0);
        }
    }
    Item::refresh_children();
}

bool ItemGridBase::is_available()
{
    if (!Item::is_available()) {
        return false;
    }
    for (int32_t i = 0; i < staff_count; ++i) {
        const Unit* u = unit_by_number(staff[i].unit);
        if (u && (u->action_kind != 0 || u->order_count > 0)) {
            return false;
        }
    }
    return true;
}

void ItemGridBase::on_firm_closed()
{
    for (int32_t i = 0; i < staff_count; ++i) {
        Unit* u = unit_by_number(staff[i].unit);
        if (u && !u->hidden) {
            u->set_hidden(true);
            u->join_floor_cells();
            u->mark_footprint();
        }
    }
}

void ItemGridBase::on_firm_opened()
{
    for (int32_t i = 0; i < staff_count; ++i) {
        Unit* u = unit_by_number(staff[i].unit);
        if (!u) {
            continue;
        }
        const bool was_hidden = u->hidden != 0;
        if (was_hidden) {
            u->unmark_footprint();
        }
        float x = 0.0f;
        float y = 0.0f;
        float facing = 0.0f;
        if (staff_place_of(staff[i].place, u->type_row, x, y, facing)) {
            u->set_position(x, y, u->position.z);
            u->set_direction(facing);
            u->facing = facing;
        }
        u->pick_random_grade(0, -1);
        u->stop_sound();
        if (was_hidden) {
            u->set_hidden(false);
            u->leave_floor_cells();
        }
    }
}

void ItemGridBase::replace_staff()
{
    Floor* f = floor_of();
    for (int32_t i = 0; i < staff_count; ++i) {
        Unit* u = unit_by_number(staff[i].unit);
        if (!u) {
            continue;
        }
        const bool was_hidden = u->hidden != 0;
        if (was_hidden) {
            u->unmark_footprint();
        }
        float x = 0.0f;
        float y = 0.0f;
        float facing = 0.0f;
        if (!staff_place_of(staff[i].place, u->type_row, x, y, facing)) {
            continue;
        }
        u->set_position(x, y, u->position.z);
        u->set_direction(facing);
        u->facing = facing;
        u->pick_random_grade(0, -1);
        u->stop_sound();
        if (f && was_hidden) {
            f->mark_unit_footprint(*u);
            f->unmark_unit_footprint(*u);
            u->mark_footprint();
        } else if (f) {
            f->move_unit_footprint(*u, u->cell_x, u->cell_y, 1);
        }
        u->set_position(x, y, u->position.z);
    }
}

void ItemGridBase::load_model()
{
    Item::load_model();
    for (int32_t i = 0; i < staff_count; ++i) {
        if (Unit* u = unit_by_number(staff[i].unit)) {
            u->finish_pending();
        }
    }
}

void ItemGridBase::unload_model()
{
    Item::unload_model();
    for (int32_t i = 0; i < staff_count; ++i) {
        if (Unit* u = unit_by_number(staff[i].unit)) {
            u->stop_path_search();
        }
    }
}

int32_t ItemGridBase::partner_place()
{
    return 0;
}

int32_t ItemGridBase::free_staff_place(int32_t interact_type) const
{
    const ItemDef* d = def();
    if (!d) {
        return 0;
    }
    for (int32_t n = 1; n <= d->interact_count; ++n) {
        if (!d->interaction_is_kind(n, interact_type)) {
            continue;
        }
        bool used = false;
        for (int32_t i = 0; i < staff_count; ++i) {
            used = used || staff[i].place == n;
        }
        if (!used) {
            return n;
        }
    }
    return 0;
}

bool ItemGridBase::staff_place_of(int32_t, int32_t, float&, float&, float&) const
{
    return false;
}

int32_t ItemGridBase::hire_staff_at(int32_t, int32_t)
{
    return 0;
}

void ItemGridBase::dismiss_all_staff()
{
    if (Floor* f = floor_of()) {
        Firm* firm = firm_array.get_as<Firm>(f->firm);
        for (int32_t i = 0; i < staff_count; ++i) {
            const Unit* u = unit_by_number(staff[i].unit);
            if (firm && u) {
                firm->dismiss_staff(u->staff_key);
            }
        }
        for (StaffEntry& e : staff) {
            e = {};
        }
        staff_count = 0;
        staff_word = 0;
    }
}

void ItemGridBase::dismiss_last_staff() {}

void ItemGridBase::dismiss_staff_unit(int32_t) {}

bool ItemGridBase::staff_may_leave(int32_t, bool) const
{
    return false;
}

int32_t ItemGridBase::free_staff_for(int32_t) const
{
    return 0;
}

int ItemGridBase::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    for (int32_t i = 0; i < max_staff; ++i) {
        std::memcpy(block + i * 8, &staff[i].unit, 4);
        std::memcpy(block + i * 8 + 4, &staff[i].place, 4);
    }
    std::memcpy(block + 16, &staff_count, 4);
    std::memcpy(block + 20, &staff_word, 4);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemGridBase::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    int32_t count = 0;
    std::memcpy(&count, block + 16, 4);
    if (count < 0 || count > max_staff) {
        return 0;
    }
    for (int32_t i = 0; i < max_staff; ++i) {
        std::memcpy(&staff[i].unit, block + i * 8, 4);
        std::memcpy(&staff[i].place, block + i * 8 + 4, 4);
    }
    staff_count = count;
    std::memcpy(&staff_word, block + 20, 4);
    return 1;
}
