// Item kinds A to D: a two-position item, a staffed one, one that stirs its
// pool's water and the traffic signal lamp.
#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "floors/Floor.h"
#include "grounds/Pool.h"
#include "ilib/File.h"
#include "items/ItemClasses.h"
#include "rooms/Room.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include <cstring>

// ---- kind A

bool ItemKindA::group_free()
{
    return interact_count() == 2 && Item::group_free(interaction_group(1));
}

int ItemKindA::save(File& file)
{
    return Item::save(file) && save_empty_block(file) ? 1 : 0;
}

int ItemKindA::load(File& file)
{
    return Item::load(file) && load_empty_block(file) ? 1 : 0;
}

// ---- kind B

void ItemKindB::add_staff()
{
    const int32_t n = free_staff_place(staff_type);
    if (Unit* u = unit_array.get_as<Unit>(n ? hire_staff_at(n, staff_class) : 0)) {
        u->set_work_item(number);
    }
}

int ItemKindB::save(File& file)
{
    return ItemGridBase::save(file) && save_empty_block(file) ? 1 : 0;
}

int ItemKindB::load(File& file)
{
    return ItemGridBase::load(file) && load_empty_block(file) ? 1 : 0;
}

// ---- kind C

void ItemKindC::refresh_children()
{
    last_disturb = 0;
    Item::refresh_children();
}

void ItemKindC::disturb_pool()
{
    Item::refresh_attachments();
    const uint32_t t = game_sys.total_game_time;
    // The time since, modulo the counter: it stays right across the
    // counter's wrap, and a last time ahead of the clock does not hold the
    // item still until the clock catches up.
    if (t % cycle >= active || t - last_disturb < interval) {
        return;
    }
    last_disturb = t;
    const Floor* f = floor_of();
    if (!f) {
        return;
    }
    int32_t pool_number = f->pool;
    if (room != 0) {
        const Room* r = room_of();
        if (!r) {
            return;
        }
        pool_number = r->pool;
    }
    Pool* p = pool_sys.get(pool_number);
    if (!p) {
        return;
    }
    for (int32_t y = rect_y1; y <= rect_y2; ++y) {
        for (int32_t x = rect_x1; x <= rect_x2; ++x) {
            float wx = 0.0f;
            float wy = 0.0f;
            f->grid_to_world(x, y, wx, wy);
            p->disturb_water(wx, wy, position.z, angle1, 48.0f, 15.0f, 1);
        }
    }
}

int ItemKindC::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    std::memcpy(block, &last_disturb, 4);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemKindC::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    std::memcpy(&last_disturb, block, 4);
    return 1;
}

// ---- kind D

namespace {

// Lamp colours as the plane's materials keep them: red and blue exchanged.
constexpr uint32_t red = 0x000000FF;
constexpr uint32_t yellow = 0x0000FFFF;
constexpr uint32_t green = 0x0000FF00;
constexpr uint32_t black = 0x00000000;

// The lamps of each kind for phase states 1..3.
constexpr uint32_t five_lamps[3][5] = {
    {green, black, black, black, red},
    {black, red, black, yellow, black},
    {black, red, green, black, black},
};
constexpr uint32_t two_lamps[3][2] = {
    {black, red},
    {green, black},
    {green, black},
};

} // namespace

void ItemKindD::set_signal(int32_t state)
{
    if (state == signal_state && state != 4) {
        return;
    }
    if (state != 4) {
        signal_state = static_cast<uint8_t>(state);
    }
    Plane* plane = actor ? actor->main_plane : nullptr;
    if (!plane) {
        return;
    }
    const uint32_t* lamps = nullptr;
    int32_t lamp_count = 0;
    if (signal_kind == 1) {
        lamp_count = 5;
        lamps = signal_state >= 1 && signal_state <= 3 ? five_lamps[signal_state - 1] : nullptr;
    } else if (signal_kind == 2) {
        lamp_count = 2;
        lamps = signal_state >= 1 && signal_state <= 3 ? two_lamps[signal_state - 1] : nullptr;
    } else {
        return;
    }
    // Material 0 is the housing; a plane with fewer lamp materials than
    // the kind has colours those it holds.
    for (int32_t i = 0; lamps && i < lamp_count && i + 1 < plane->material_count; ++i) {
        PlaneMaterial& m = plane->materials[i + 1];
        m.ambient = lamps[i];
        m.emissive = lamps[i];
    }
    plane->invalidate(Plane::changed_materials);
}
