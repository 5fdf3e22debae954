// The lobby door: its greeter, the approach zone its firm's guests open it
// from, the follower door it drives, its model level by the firm's state
// and its saved block.
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "firms/Firm.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/File.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t lobby_door_class = 26;

struct StateAnims
{
    const char* door;
    const char* greeter;
    bool loops;
};
constexpr StateAnims state_anims[4] = {
    {"LobbyDoor_Close", "TEMP_DOOR_GREETER_CLOSED", true},
    {"LobbyDoor_Closing", "TEMP_DOOR_GREETER_CLOSING", false},
    {"LobbyDoor_Open", "TEMP_DOOR_GREETER_OPENED", true},
    {"LobbyDoor_Opening", "TEMP_DOOR_GREETER_OPENING", false},
};

bool has_model(const Actor* a)
{
    return a && a->def && a->def->model;
}

} // namespace

const char* ItemLobbyDoor::door_anim_of(uint8_t state)
{
    return state < 4 ? state_anims[state].door : nullptr;
}

const char* ItemLobbyDoor::greeter_anim_of(uint8_t state)
{
    return state < 4 ? state_anims[state].greeter : nullptr;
}

ItemLobbyDoor::~ItemLobbyDoor()
{
    ItemLobbyDoor::deinit();
}

void ItemLobbyDoor::deinit()
{
    // The greeter stays with the firm: the list lets go of it unasked, so
    // that the staffed item's deinit, which runs after this one when the
    // door is deleted, dismisses nobody.
    for (StaffEntry& e : staff) {
        e = {};
    }
    staff_count = 0;
    Item::deinit();
}

void ItemLobbyDoor::init(int32_t def)
{
    ItemGridBase::init(def);
    set_state(state_closed);
}

ItemLobbyDoor* ItemLobbyDoor::partner_door() const
{
    auto* p = dynamic_cast<ItemLobbyDoor*>(item_array.get(partner));
    return p != this ? p : nullptr;
}

void ItemLobbyDoor::set_state(uint8_t state)
{
    // A saved partner may lead back to this door.
    if (passing_) {
        return;
    }
    door_state = state;
    if (state < 4) {
        play_anim(state_anims[state].door, state_anims[state].loops ? 1 : 0, false);
        greeter_anim(state_anims[state].greeter);
    }
    if (ItemLobbyDoor* p = partner_door()) {
        passing_ = true;
        p->set_state(state);
        passing_ = false;
    }
}

void ItemLobbyDoor::open()
{
    if (door_state == state_closed) {
        set_state(state_opening);
    }
}

void ItemLobbyDoor::close()
{
    if (door_state == state_open) {
        set_state(state_closing);
    }
}

bool ItemLobbyDoor::in_zone(int32_t x, int32_t y) const
{
    switch (relative_direction(*this)) {
    case ItemDef::dir_90:
    case ItemDef::dir_270:
        return x >= rect_x1 && x <= rect_x2 && y >= rect_y1 - zone_depth &&
               y <= rect_y2 + zone_depth;
    case ItemDef::dir_0:
    case ItemDef::dir_180:
        return y >= rect_y1 && y <= rect_y2 && x >= rect_x1 - zone_depth &&
               x <= rect_x2 + zone_depth;
    default:
        return false;
    }
}

void ItemLobbyDoor::greeter_anim(const char* name)
{
    Unit* u = unit_array.get_as<Unit>(greeter);
    if (!u || !has_model(u->actor)) {
        return;
    }
    u->set_state(m_type_res.find(name), 0, -1);
    u->set_anim_mode(1);
}

void ItemLobbyDoor::find_partner()
{
    if (follower || partner_searched) {
        return;
    }
    for (int32_t n = 1; n <= item_array.count(); ++n) {
        const auto* d = dynamic_cast<ItemLobbyDoor*>(item_array.get(n));
        if (d && d != this && d->firm == firm && d->class_id() == lobby_door_class && d->follower) {
            partner = n;
            break;
        }
    }
    partner_searched = 1;
}

void ItemLobbyDoor::set_texture(int32_t n, bool refresh)
{
    texture_number = n;
    if (refresh) {
        refresh_appearance();
    }
}

void ItemLobbyDoor::add_staff()
{
    if (!floor_of()) {
        return;
    }
    greeter = 0;
    const int32_t n = free_staff_place(greeter_type);
    if (n == 0) {
        return;
    }
    greeter = hire_staff_at(n, greeter_class);
    if (Unit* u = unit_array.get_as<Unit>(greeter)) {
        u->set_work_item(number);
    }
}

void ItemLobbyDoor::zone_check()
{
    const Floor* f = floor_of();
    const Firm* m = firm_of();
    if (!f || !m) {
        return;
    }
    for (int32_t i = m->unit_count(); i >= 1; --i) {
        const Unit* u = m->get_unit(i);
        if (!u || u->customer == 0 || u->floor != floor) {
            continue;
        }
        int32_t cx = 0;
        int32_t cy = 0;
        f->world_to_grid(u->position.x, u->position.y, cx, cy);
        // The room search, the dearest test, only for a unit in the zone.
        if (in_zone(cx, cy) && u->room_at_position() == 0) {
            if (door_state != state_open) {
                open();
            }
            return;
        }
    }
    if (door_state == state_open) {
        close();
    }
}

void ItemLobbyDoor::choose_model_level()
{
    const Firm* m = firm_of();
    const int32_t level = m && m->is_open() ? 2 : 1;
    if (model_variant != level) {
        set_model_level(level);
        unload_model();
        load_model();
    }
}

void ItemLobbyDoor::refresh_attachments()
{
    Item::refresh_attachments();
    if (follower) {
        return;
    }
    if (!partner_door() && !partner_searched) {
        find_partner();
    }
    if (!floor_of() || !firm_of()) {
        return;
    }
    if (has_model(actor)) {
        if (door_state == state_opening || door_state == state_closing) {
            if (!actor->anim || actor->anim_index == 0 || anim_time_left() == 0) {
                set_state(door_state == state_opening ? state_open : state_closed);
            }
        } else if (door_state == state_closed || door_state == state_open) {
            zone_check();
        }
    } else if (floor == pass_floor_number) {
        choose_model_level();
    }
}

bool ItemLobbyDoor::is_available()
{
    return ItemGridBase::is_available() && door_state == state_closed;
}

int ItemLobbyDoor::copy_settings_from(Item* item, uint32_t flags)
{
    if (!item) {
        return 0;
    }
    int done = 0;
    if (flags & settings_texture) {
        if (auto* other = dynamic_cast<ItemLobbyDoor*>(item)) {
            set_texture(other->texture_number, true);
            done = 1;
        }
    }
    return Item::copy_settings_from(item, flags) || done ? 1 : 0;
}

void ItemLobbyDoor::play_default_anim()
{
    if (door_state == state_open || door_state == state_closed) {
        play_anim(state_anims[door_state].door, 1, true);
        greeter_anim(state_anims[door_state].greeter);
    } else {
        Item::play_default_anim();
    }
}

void ItemLobbyDoor::restore_anim()
{
    if (passing_) {
        return;
    }
    if (anim_name && anim_name[0]) {
        Item::restore_anim();
    } else if (door_state == state_open || door_state == state_closed) {
        play_anim(state_anims[door_state].door, 1, false);
        greeter_anim(state_anims[door_state].greeter);
    }
    if (ItemLobbyDoor* p = partner_door()) {
        passing_ = true;
        p->restore_anim();
        passing_ = false;
    }
}

void ItemLobbyDoor::refresh_appearance()
{
    if (!actor || !actor->main_plane) {
        return;
    }
    char key[16];
    std::snprintf(key, sizeof key, "%d", texture_number);
    apply_texture_change(1, key);
}

int ItemLobbyDoor::save(File& file)
{
    if (!ItemGridBase::save(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    block[0] = door_state;
    std::memcpy(block + 1, &greeter, 4);
    block[5] = follower;
    std::memcpy(block + 6, &partner, 4);
    block[10] = partner_searched;
    std::memcpy(block + 11, &texture_number, 4);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemLobbyDoor::load(File& file)
{
    if (!ItemGridBase::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    door_state = block[0] <= state_opening ? block[0] : state_closed;
    std::memcpy(&greeter, block + 1, 4);
    follower = block[5];
    std::memcpy(&partner, block + 6, 4);
    partner_searched = block[10];
    std::memcpy(&texture_number, block + 11, 4);
    return 1;
}
