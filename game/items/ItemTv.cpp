// Televisions, which follow their firm's hours and pick a channel for their
// room, and the always lit screens of item class 53.
#include "en3d/Actor.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemLeisure.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "tables/InteractionScriptRes.h"
#include "world/WorldView.h"

namespace {

// Decides when a television runs and what it shows, and lights its model to match. The channel
// number holds the on/off state: 0 is off, any other value is an index into the names below. A
// refresh compares it with the firm's opening hours and switches when the two disagree; switching
// on then finds the kind of place and draws a channel for it. Class 53 shares the lighting helpers
// but has no channel.
const char* const channel_names[ItemTv::channel_count] = {
    "Off", "Sports", "Financial", "Animal", "Presentation", "Explorer", "Game",
};

bool in_range(int32_t v, int32_t lo, int32_t hi)
{
    return v >= lo && v <= hi;
}

// Rooms whose screens follow the firm: by room kind, or by area kind.
bool follows_by_room_kind(int32_t k)
{
    return in_range(k, 3, 6);
}

bool follows_by_area_kind(int32_t k)
{
    return in_range(k, 22, 29) || k == 32;
}

bool has_screen(const Item& item)
{
    return item.actor && item.actor->main_plane;
}

} // namespace

void screen_on(Item& item)
{
    Actor* a = item.actor;
    if (!a) {
        return;
    }
    a->switch_group_b(1);
    a->set_group_b_level(255);
    a->switch_group_a(1, Actor::all_parts);
    a->set_group_a_alpha(255);
}

void screen_off(Item& item)
{
    Actor* a = item.actor;
    if (!a) {
        return;
    }
    a->switch_group_b(0);
    a->switch_group_a(0, Actor::all_parts);
}

// ---- television

const char* ItemTv::channel_name(int32_t c)
{
    return c >= 0 && c < channel_count ? channel_names[c] : channel_names[0];
}

// r is a roll from 0 to 99 that counts only for kinds 1, 15 and 16: 49 gives channel 1, 50 gives
// 2. The result is never 0, so switching on cannot end in the off channel.
int32_t ItemTv::channel_for(int32_t kind, int32_t r)
{
    if (kind == 1 || kind == 15 || kind == 16) {
        return r >= 50 ? 2 : 1;
    }
    if (in_range(kind, 3, 5) || follows_by_area_kind(kind)) {
        return 1;
    }
    if (kind == 6 || kind == 30) {
        return 4;
    }
    return kind == 7 ? 6 : 5;
}

// Looks from the narrowest place outwards: area, room, the firm's main room type, floor code.
// Without a floor the result is -2, which channel_for turns into channel 5.
int32_t ItemTv::room_kind() const
{
    if (Room* r = room_of()) {
        const RoomArea* a = r->find_area(room_area);
        return a ? a->kind : r->type_code;
    }
    const Floor* f = floor_of();
    const Firm* firm = f ? firm_list.get(f->firm) : nullptr;
    const int32_t v = firm ? firm->main_room_type() : 0;
    if (v != 0) {
        return v;
    }
    return f ? f->floor_code() : -2;
}

void ItemTv::set_channel(int32_t c, bool show)
{
    if (c < 0 || c >= channel_count) {
        return;
    }
    channel = static_cast<uint8_t>(c);
    if (show) {
        refresh_appearance();
    }
}

void ItemTv::switch_on()
{
    const int32_t k = room_kind();
    set_channel(channel_for(k, misc.random(100)), true);
}

void ItemTv::show_channel()
{
    if (has_screen(*this)) {
        if (channel == 0) {
            screen_off(*this);
        } else {
            screen_on(*this);
        }
    }
    apply_texture_change(1, channel_name(channel));
}

void ItemTv::refresh_attachments()
{
    // The base call comes first because it may set the glow by the time of day on the same model
    // groups; the screen calls below must have the last word.
    Item::refresh_attachments();
    const Floor* shown = floor_list.get(world_view.focus_floor);
    const Firm* firm = shown ? firm_list.get(shown->firm) : nullptr;
    Room* r = room_of();
    if (firm && r) {
        const RoomArea* a = r->find_area(room_area);
        // An area overrules its room: inside a room of kind 4, an area of kind 10 does not follow
        // the hours.
        const bool follows = a ? follows_by_area_kind(a->kind) : follows_by_room_kind(r->type_code);
        if (follows) {
            // Acts only on a mismatch, so a running set keeps its channel instead of drawing a new
            // one at each refresh.
            if (channel == 0 && firm->is_open()) {
                switch_on();
            } else if (channel != 0 && !firm->is_open()) {
                switch_off();
            }
        }
    }
    if (channel == 0) {
        screen_off(*this);
    } else {
        screen_on(*this);
        refresh_appearance();
    }
}

void ItemTv::refresh_children()
{
    switch_off();
    Item::refresh_children();
}

void ItemTv::script_command(uint8_t, const uint8_t* data)
{
    if (!data) {
        return;
    }
    if (data[0] == 0) {
        switch_off();
    } else {
        switch_on();
    }
}

int ItemTv::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    // The order of these two bytes is the saved format: load reads them back by position, after
    // the base part.
    const uint8_t block[block_size] = {channel, viewers};
    return file.write(block, block_size) ? 1 : 0;
}

int ItemTv::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    // A channel this game has no name for is off.
    channel = block[0] < channel_count ? block[0] : 0;
    viewers = block[1];
    return 1;
}

// ---- class 53

void ItemClass53::refresh_attachments()
{
    Item::refresh_attachments();
    screen_on(*this);
    refresh_appearance();
}

void ItemClass53::show_screen()
{
    if (has_screen(*this)) {
        screen_on(*this);
        apply_texture_change(1, "On");
    }
    // Positions count from 1 and may be empty; an item found there is lit only if its definition
    // has a texture change.
    for (int32_t i = 1; i <= pickable_count; ++i) {
        Item* p = item_array.get(itempick_item_of(i));
        const ItemDef* d = p ? p->def() : nullptr;
        if (!d || d->texture_change == 0 || !has_screen(*p)) {
            continue;
        }
        screen_on(*p);
        p->apply_texture_change(1, "On");
    }
}
