// The serving counter (class 1) with its waiting list, and its seats (class 2).
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "units/Unit.h"

#include <cstring>

namespace {

constexpr int32_t waiting_entry_size = 5;

} // namespace

void ItemClass1::init(int32_t def)
{
    Item::init(def);
}

void ItemClass1::deinit()
{
    Item::deinit();
}

void ItemClass1::refresh_children()
{
    for (Waiting& w : waiting) {
        w = {};
    }
    waiting_count = 0;
    prepared_item = 0;
    ItemGridBase::refresh_children();
}

void ItemClass1::add_staff()
{
    if (!floor_of()) {
        return;
    }
    const int32_t n = free_staff_place(staff_type);
    if (n == 0) {
        return;
    }
    if (Unit* u = unit_array.get_as<Unit>(hire_staff_at(n, staff_class))) {
        u->work_item = number;
    }
}

void ItemClass1::script_command(uint8_t, const uint8_t*) {}

bool ItemClass1::add_listed_unit(int32_t unit)
{
    if (waiting_count >= max_waiting) {
        return false;
    }
    waiting[waiting_count++] = {unit, 0};
    return true;
}

bool ItemClass1::remove_listed_unit(int32_t unit)
{
    for (int32_t i = 0; i < waiting_count; ++i) {
        if (waiting[i].unit != unit) {
            continue;
        }
        for (int32_t j = i + 1; j < waiting_count; ++j) {
            waiting[j - 1] = waiting[j];
        }
        waiting[--waiting_count] = {};
        return true;
    }
    return false;
}

bool ItemClass1::has_member(int32_t unit) const
{
    for (int32_t i = 0; i < waiting_count; ++i) {
        if (waiting[i].unit == unit) {
            return true;
        }
    }
    return false;
}

int32_t ItemClass1::first_unmarked_unit() const
{
    for (int32_t i = 0; i < waiting_count; ++i) {
        if (!waiting[i].served) {
            return waiting[i].unit;
        }
    }
    return 0;
}

bool ItemClass1::mark_listed_unit(int32_t unit)
{
    for (int32_t i = 0; i < waiting_count; ++i) {
        if (waiting[i].unit == unit) {
            waiting[i].served = 1;
            return true;
        }
    }
    return false;
}

int32_t ItemClass1::interaction_at_unit(int32_t, int32_t) const
{
    return 0;
}

int32_t ItemClass1::seat_slot_of_unit(int32_t unit) const
{
    const int32_t n = interaction_at_unit(unit, seat_group);
    return n ? n - 4 : 0;
}

int32_t ItemClass1::counter_place_of_unit(int32_t, int32_t, int32_t&, int32_t&) const
{
    return 0;
}

int ItemClass1::save(File& file)
{
    if (!ItemGridBase::save(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    for (int32_t i = 0; i < max_waiting; ++i) {
        std::memcpy(block + i * waiting_entry_size, &waiting[i].unit, 4);
        block[i * waiting_entry_size + 4] = waiting[i].served;
    }
    std::memcpy(block + 15, &waiting_count, 4);
    std::memcpy(block + 19, &prepared_item, 4);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemClass1::load(File& file)
{
    if (!ItemGridBase::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    int32_t count = 0;
    std::memcpy(&count, block + 15, 4);
    if (count < 0 || count > max_waiting) {
        return 0;
    }
    for (int32_t i = 0; i < max_waiting; ++i) {
        std::memcpy(&waiting[i].unit, block + i * waiting_entry_size, 4);
        waiting[i].served = block[i * waiting_entry_size + 4];
    }
    waiting_count = count;
    std::memcpy(&prepared_item, block + 19, 4);
    return 1;
}

void ItemClass2::init(int32_t def)
{
    Item::init(def);
}

void ItemClass2::deinit()
{
    Item::deinit();
}

void ItemClass2::refresh_children()
{
    Item::refresh_children();
}

int ItemClass2::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    return file.write(&taken, block_size) ? 1 : 0;
}

int ItemClass2::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    int32_t t = 0;
    if (!file.read(&t, block_size)) {
        return 0;
    }
    taken = t;
    return 1;
}

// ---- the counter's set

int32_t Item::set_free_class2_count() const
{
    return 0;
}

int32_t Item::set_used_class2_count() const
{
    return 0;
}

int32_t Item::set_random_free_class2() const
{
    return 0;
}

void Item::clear_seat_pickable(int32_t) {}

int32_t Item::random_interaction_of_kind26() const
{
    constexpr int32_t max_candidates = 4;
    const ItemDef* d = def();
    if (!d) {
        return 0;
    }
    int32_t candidates[max_candidates] = {};
    int32_t n = 0;
    for (int32_t i = 1; i <= d->interact_count && n < max_candidates; ++i) {
        if (d->interaction_is_kind(i, ItemClass1::serving_type)) {
            candidates[n++] = i;
        }
    }
    return n ? candidates[misc.random(n)] : 0;
}
