// The staffed items' base: hiring through the floor's firm, the staff's
// places, hiding them while the firm is closed, and dismissing them.
#include "firms/FirmList.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "ilib/File.h"
#include "items/ItemClasses.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"

#include <cstring>

namespace {

// Callers test the result for null, so a staff entry whose number finds no unit is passed over.
Unit* unit_by_number(int32_t n)
{
    return unit_array.get_as<Unit>(n);
}

} // namespace

ItemGridBase::~ItemGridBase()
{
    // Derived parts are already gone here, so this is the base's own version. If `deinit` ran
    // earlier with a floor, the staff count is 0 and nobody is dismissed again.
    ItemGridBase::deinit();
}

void ItemGridBase::deinit()
{
    // Dismissal finds the firm through the item's floor, so it runs before the item's own
    // teardown.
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
            u->set_carried_type(0, 0);
            u->set_carried_type(1, 0);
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
        // One member with a current action or a waiting order makes the whole item unavailable.
        if (u && (u->action.kind != 0 || (u->order_queue && u->order_queue->count() > 0))) {
            return false;
        }
    }
    return true;
}

void ItemGridBase::on_firm_closed()
{
    for (int32_t i = 0; i < staff_count; ++i) {
        Unit* u = unit_by_number(staff[i].unit);
        // Skipping hidden units lets this run repeatedly: `hire_staff_at` calls it for the whole
        // list after each hire into a closed firm.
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
        // `on_firm_closed` left a hidden unit in the floor's cells with its footprint marked; both
        // are undone before the unit is moved.
        if (was_hidden) {
            u->unmark_footprint();
            u->leave_floor_cells();
        }
        StaffPlace place;
        // A member whose place cannot be worked out stays where it stands, but is still set idle
        // and shown.
        if (staff_place_of(staff[i].place, u->unit_type, place)) {
            u->set_position(place.x, place.y, u->position.z);
            u->set_direction(place.facing);
            u->target_heading = place.facing;
        }
        u->start_idle(0, -1);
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
            u->leave_floor_cells();
        }
        StaffPlace place;
        if (!staff_place_of(staff[i].place, u->unit_type, place)) {
            continue;
        }
        u->set_position(place.x, place.y, u->position.z);
        u->set_direction(place.facing);
        u->target_heading = place.facing;
        u->start_idle(0, -1);
        u->stop_sound();
        // Hidden staff stay hidden and are entered in the floor's cells again at the new place.
        // For visible staff the footprint moves to the position's first cell.
        if (f && was_hidden) {
            f->mark_unit_footprint(u->unit_number);
            f->unmark_unit_footprint(u->unit_number);
            u->join_floor_cells();
            u->mark_footprint();
        } else if (f) {
            f->move_unit_footprint(u->unit_number, place.cell_x, place.cell_y);
        }
        // Leaves the unit at the exact world point, whatever the footprint calls did to its
        // position.
        u->set_position(place.x, place.y, u->position.z);
    }
}

void ItemGridBase::load_model()
{
    Item::load_model();
    for (int32_t i = 0; i < staff_count; ++i) {
        if (Unit* u = unit_by_number(staff[i].unit)) {
            u->load_model_now();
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
    // The first other position in the group of the first member's own.
    if (staff_count == 0) {
        return 0;
    }
    // Group 0 counts as no group. If the first member works at position 2 and positions 1 and 2
    // share a group, the answer is 1.
    const int32_t own = staff[0].place;
    const int32_t g = interaction_group(own);
    if (g == 0) {
        return 0;
    }
    for (int32_t n = 1; n <= interact_count(); ++n) {
        if (n != own && interaction_group(n) == g) {
            return n;
        }
    }
    return 0;
}

int32_t ItemGridBase::free_staff_place(int32_t interact_type) const
{
    // Positions are tried in ascending order against the listed staff, so a hire at the returned
    // position makes the next call answer a later one or 0.
    for (int32_t n = 1; n <= interact_count(); ++n) {
        if (!interaction_has_kind(n, interact_type)) {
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

bool ItemGridBase::staff_place_of(int32_t n, int32_t type_row, StaffPlace& place) const
{
    const Floor* f = floor_of();
    const UnitTypeRow* t = unit_res.type_of(type_row);
    // On failure `place` is left untouched, so callers must not use it after false.
    if (!f || !t || n < 1 || n > interact_count()) {
        return false;
    }
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    interact_rect(n, floor, x1, y1, x2, y2);
    // The unit's own footprint is centred from the rectangle's first corner, not within the
    // rectangle: x1 = 4 with a unit 3 cells wide gives 5.5.
    f->grid_point_to_world(static_cast<float>(x1) + t->cells_x / 2.0f,
                           static_cast<float>(y1) + t->cells_y / 2.0f, place.x, place.y);
    // Degrees to radians: 90 becomes about 1.571.
    place.facing = static_cast<float>(interact_direction(n)) * 0.017453292f;
    place.cell_x = x1;
    place.cell_y = y1;
    return true;
}

int32_t ItemGridBase::hire_staff_at(int32_t n, int32_t unit_class)
{
    if (staff_count >= max_staff) {
        return 0;
    }
    Floor* f = floor_of();
    Firm* owner = f ? firm_list.get(f->firm) : nullptr;
    if (!owner) {
        return 0;
    }
    const int32_t row = unit_res.random_row_of_type(unit_class);
    StaffPlace place;
    // The row is drawn first because the place depends on that unit type's footprint. Both are
    // settled before the firm hires, so a bad position leaves no hired unit without an entry.
    if (row == 0 || !staff_place_of(n, row, place)) {
        return 0;
    }
    // The firm answers the staff record; the item keeps the record's unit.
    const Staff* record = staff_list.get(owner->hire_staff(row));
    const int32_t number_hired = record ? record->unit : 0;
    Unit* u = unit_by_number(number_hired);
    if (!u) {
        return 0;
    }
    u->set_floor(f->world_sector);
    u->set_position(place.x, place.y, f->position.z);
    u->set_direction(place.facing);
    u->target_heading = place.facing;
    u->set_floor_index(f->number);
    u->start_idle(0, -1);
    // The entry must be listed before the closed-firm step below, which hides only units it finds
    // in the list.
    staff[staff_count++] = {number_hired, n};
    if (!owner->is_open()) {
        on_firm_closed();
    }
    return number_hired;
}

namespace {

// The firm of the item's floor takes the unit's staff record back.
void dismiss_through(const Floor& f, int32_t unit)
{
    Firm* owner = firm_list.get(f.firm);
    const Unit* u = unit_by_number(unit);
    if (owner && u) {
        owner->dismiss_staff(u->staff_record);
    }
}

} // namespace

void ItemGridBase::dismiss_all_staff()
{
    // Without a floor there is no firm to take the staff back, so the entries are kept.
    const Floor* f = floor_of();
    if (!f) {
        return;
    }
    for (int32_t i = 0; i < staff_count; ++i) {
        dismiss_through(*f, staff[i].unit);
    }
    for (StaffEntry& e : staff) {
        e = {};
    }
    staff_count = 0;
    staff_word = 0;
}

void ItemGridBase::dismiss_last_staff()
{
    const Floor* f = floor_of();
    if (!f || staff_count == 0) {
        return;
    }
    // The entry is dropped even if the firm or the unit was not found.
    dismiss_through(*f, staff[staff_count - 1].unit);
    staff[--staff_count] = {};
}

void ItemGridBase::dismiss_staff_unit(int32_t unit)
{
    const Floor* f = floor_of();
    if (!f) {
        return;
    }
    for (int32_t i = 0; i < staff_count; ++i) {
        if (staff[i].unit != unit) {
            continue;
        }
        dismiss_through(*f, unit);
        // Entries stay packed from 0, as the loops up to `staff_count` need. Dismissing the first
        // of two moves the second to slot 0, and `partner_place` then starts from that member's
        // position.
        for (int32_t j = i + 1; j < staff_count; ++j) {
            staff[j - 1] = staff[j];
        }
        staff[--staff_count] = {};
        return;
    }
}

bool ItemGridBase::staff_may_leave(int32_t unit, bool allow_last) const
{
    // Unless `allow_last` is set, one member must remain, so a single one may not leave.
    if (staff_count <= 1 && !allow_last) {
        return false;
    }
    if (staff_count == 0) {
        return false;
    }
    const int32_t wanted = unit ? unit : staff[staff_count - 1].unit;
    // A number that is not on this item's list answers false, even if such a unit exists.
    for (int32_t i = 0; i < staff_count; ++i) {
        if (staff[i].unit == wanted) {
            Unit* u = unit_by_number(wanted);
            return u && u->is_idle_slot();
        }
    }
    return false;
}

int32_t ItemGridBase::free_staff_for(int32_t n) const
{
    const int32_t g = interaction_group(n);
    if (g == 0) {
        return 0;
    }
    for (int32_t i = 0; i < staff_count; ++i) {
        const Unit* u = unit_by_number(staff[i].unit);
        // A member is free when its `linked_unit` finds no unit, so a number left over from a unit
        // that is gone does not keep it busy.
        if (u && interaction_group(staff[i].place) == g && !unit_by_number(u->linked_unit)) {
            return staff[i].unit;
        }
    }
    return 0;
}

int ItemGridBase::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    // Both entries are written whatever the count: bytes 0 to 7 and 8 to 15, then the count at 16
    // and the extra word at 20.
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
    // The count bounds the loops over `staff`, so it is checked before any staff field changes: 0
    // to 2 pass, 3 fails the load.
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
