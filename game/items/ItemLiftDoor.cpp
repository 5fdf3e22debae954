// The lift door: its inner cells open and closed with it, its animations,
// the indicator of the car's floor and its saved block.
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/AnimDef.h"
#include "floors/Floor.h"
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "items/ItemClasses.h"
#include "items/ItemTables.h"

#include <cstdio>
#include <cstring>

namespace {

// door_idle and door_open tell how far a movement has got by comparing these names with the
// animation now playing, not by door_state, so the names have to match those in the model.
constexpr const char* anim_up = "LiftDoor_A1_UP1";
constexpr const char* anim_down = "LiftDoor_A1_DOWN1";
constexpr const char* anim_standing_open = "LiftDoor_A1_DO1";

// The name of the actor's current animation; null when there is none
// (no actor, no model or no animation).
const char* current_anim(const Actor* a)
{
    if (!a || !a->def || !a->def->model || !a->anim) {
        return nullptr;
    }
    const AnimRecord* r = a->anim->anim_record(a->anim_index, a->anim_linked);
    return r ? r->name : nullptr;
}

bool same(const char* a, const char* b)
{
    return Misc::compare_nocase(a, b) == 0;
}

} // namespace

void ItemLiftDoor::inner_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    // One cell is dropped at each end of the door's run, where its frame stays blocked: x 5..5, y
    // 10..13 gives y 11..12. The run must be at least three cells long to leave an inner one.
    x1 = rect_x1, y1 = rect_y1, x2 = rect_x2, y2 = rect_y2;
    if (rect_x1 == rect_x2) {
        ++y1, --y2;
    } else {
        ++x1, --x2;
    }
}

void ItemLiftDoor::set_state(uint8_t state)
{
    if (state == door_state) {
        return;
    }
    // The state is stored before the floor is looked up, so a door on no floor still changes
    // state. State 0 is closed and blocks the inner cells; any other state frees them.
    door_state = state;
    Floor* f = floor_of();
    if (!f) {
        return;
    }
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    inner_rect(x1, y1, x2, y2);
    if (state == 0) {
        f->mark_item_cells(x1, y1, x2, y2, number);
    } else {
        f->unmark_item_cells(x1, y1, x2, y2, number);
    }
}

void ItemLiftDoor::play_open()
{
    play_anim(anim_up, 0, false);
}

void ItemLiftDoor::play_close()
{
    play_anim(anim_down, 0, false);
}

// Without a current animation both this and door_open answer true, so a caller waiting for either
// is not held up while no model is shown.
bool ItemLiftDoor::door_idle() const
{
    const char* name = current_anim(actor);
    if (!name) {
        return true;
    }
    if (same(name, "idle") || same(name, "default")) {
        return true;
    }
    return same(name, anim_down) && anim_time_left() == 0;
}

bool ItemLiftDoor::door_open() const
{
    const char* name = current_anim(actor);
    if (!name) {
        return true;
    }
    return same(name, anim_standing_open) || (same(name, anim_up) && anim_time_left() == 0);
}

void ItemLiftDoor::set_in_service(bool on, bool refresh)
{
    in_service = on ? 1 : 0;
    if (refresh) {
        refresh_appearance();
    }
}

void ItemLiftDoor::set_floor_number(int32_t n, bool refresh)
{
    // The number is kept in one byte: 256 would be stored as 0.
    floor_number = static_cast<uint8_t>(n);
    if (refresh) {
        refresh_appearance();
    }
}

void ItemLiftDoor::set_texture(int32_t n, bool refresh)
{
    texture_number = n;
    if (refresh) {
        refresh_appearance();
    }
}

void ItemLiftDoor::refresh_appearance()
{
    if (!actor || !actor->main_plane) {
        return;
    }
    if (!in_service) {
        apply_texture_change(1, "OutOfService");
        apply_texture_change(2, "OutOfService");
        return;
    }
    char key[16];
    // Tens go to texture change 1 and units to 2: floor 7 shows "0" and "7", floor 12 shows "1"
    // and "2". Above 99 the first key has two digits, 123 giving "12" and "3".
    std::snprintf(key, sizeof key, "%d", floor_number / 10);
    apply_texture_change(1, key);
    std::snprintf(key, sizeof key, "%d", floor_number % 10);
    apply_texture_change(2, key);
}

bool ItemLiftDoor::type_flag()
{
    return Item::type_flag() && door_state == 0;
}

int ItemLiftDoor::copy_settings_from(Item* item, uint32_t flags)
{
    if (!item) {
        return 0;
    }
    int done = 0;
    if (flags & settings_texture) {
        if (auto* other = dynamic_cast<ItemLiftDoor*>(item)) {
            set_texture(other->texture_number, true);
            done = 1;
        }
    }
    // The base call stands first in the condition so that it runs even when the texture was
    // already copied.
    return Item::copy_settings_from(item, flags) || done ? 1 : 0;
}

void ItemLiftDoor::restore_anim()
{
    // A stored animation name wins; without one the pose follows door_state.
    if (anim_name && anim_name[0]) {
        Item::restore_anim();
    } else if (door_state == 0) {
        play_anim("idle", 0, false);
    } else {
        play_anim(anim_standing_open, 0, false);
    }
}

void ItemLiftDoor::refresh_children()
{
    set_state(0);
    Item::refresh_children();
}

int ItemLiftDoor::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    // Bytes 0 to 2 hold the state, service flag and floor, bytes 3 to 6 the texture number. That
    // number is not aligned, hence the memcpy; load reads the same layout.
    uint8_t block[block_size] = {door_state, in_service, floor_number};
    std::memcpy(block + 3, &texture_number, 4);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemLiftDoor::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    // A state above 1 loads as closed. The field is set directly, not through set_state, so
    // loading neither marks nor unmarks floor cells.
    door_state = block[0] <= 1 ? block[0] : 0;
    in_service = block[1];
    floor_number = block[2];
    std::memcpy(&texture_number, block + 3, 4);
    return 1;
}
