// Paintings, pathway tiles and the two screen controllers.
#include "items/ItemDecor.h"

#include "floors/Floor.h"
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "rooms/Room.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Limits an offset to -20..20, so 25 gives 20 and -31.5 gives -20. The NaN test has to come first:
// both comparisons below are false for NaN, which would otherwise pass through unchanged.
float clamped_offset(float value)
{
    if (std::isnan(value)) {
        value = 0.0f;
    }
    const float m = ItemPainting::max_offset;
    return value < -m ? -m : value > m ? m : value;
}

// Texture change 1 of the item gets the number as its key.
void show_number(Item& item, int32_t n)
{
    // 24 bytes hold every 32-bit number: at most 11 characters with the sign, plus the terminator.
    char key[24];
    std::snprintf(key, sizeof key, "%d", n);
    item.apply_texture_change(1, key);
}

} // namespace

// ---- screen search

int32_t Item::find_room_item_type113()
{
    // The search works from any item, but only a controller remembers the result. Its link is
    // cleared first, so a search that finds nothing leaves 0 rather than an old number.
    auto* controller = dynamic_cast<ItemClass31*>(this);
    if (controller) {
        controller->linked_screen = 0;
    }
    const Room* r = room_of();
    if (!r) {
        return 0;
    }
    // Room items count from 1 and are searched from the last down, so with several screens in the
    // same area the one latest in the room's list wins.
    for (int32_t i = r->item_count(); i >= 1; --i) {
        const Item* other = r->get_item(i);
        if (other && other->room_area == room_area &&
            other->type_id() == ItemClass31::screen_type) {
            if (controller) {
                controller->linked_screen = other->number;
            }
            return other->number;
        }
    }
    return 0;
}

// ---- painting

void ItemPainting::set_texture(int8_t number, bool refresh)
{
    texture_number = number;
    if (refresh) {
        refresh_appearance();
    }
}

void ItemPainting::set_vertical_offset(float offset)
{
    vertical_offset = clamped_offset(offset);
    const Floor* f = floor_of();
    const ItemDef* d = def();
    // The height is rebuilt from floor, definition and offset, not added to the current z, so
    // repeated calls do not accumulate. With a floor at 100, tall 50 and an offset of -25, clamped
    // to -20, z becomes 130. A missing floor or definition counts as 0.
    set_position(position.x, position.y,
                 (f ? f->position.z : 0.0f) + (d ? d->tall : 0.0f) + vertical_offset);
}

void ItemPainting::refresh_appearance()
{
    show_number(*this, texture_number);
}

int ItemPainting::copy_settings_from(Item* item, uint32_t flags)
{
    auto* other = dynamic_cast<ItemPainting*>(item);
    if (!other) {
        return 0;
    }
    bool copied = false;
    if (flags & settings_texture) {
        set_texture(static_cast<int8_t>(other->texture_number), true);
        copied = true;
    }
    if (flags & settings_offset) {
        set_vertical_offset(other->vertical_offset);
        copied = true;
    }
    // Called on its own line so that the base copies its settings even when something was already
    // copied here; inside the || it would be skipped.
    const int own = Item::copy_settings_from(item, flags);
    return copied || own ? 1 : 0;
}

int ItemPainting::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    // Bytes 0 to 3 hold the texture number and 4 to 7 the offset, after the base item's data; load
    // must read in the same order.
    uint8_t block[block_size] = {};
    std::memcpy(block, &texture_number, 4);
    std::memcpy(block + 4, &vertical_offset, 4);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemPainting::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    // Read into a local first, so that the member only ever receives a clamped value.
    float offset = 0.0f;
    std::memcpy(&texture_number, block, 4);
    std::memcpy(&offset, block + 4, 4);
    // A damaged offset still lands in range; the saved position already
    // carries it.
    vertical_offset = clamped_offset(offset);
    return 1;
}

// ---- pathway tile

void ItemClass116::set_number(uint8_t number, bool refresh)
{
    tile_number = number;
    if (refresh) {
        refresh_appearance();
    }
}

void ItemClass116::refresh_appearance()
{
    show_number(*this, tile_number);
}

int ItemClass116::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    return file.write(&tile_number, block_size) ? 1 : 0;
}

int ItemClass116::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t n = 0;
    if (!file.read(&n, block_size)) {
        return 0;
    }
    tile_number = n;
    return 1;
}

// ---- screen controller

void ItemClass31::set_mode(int32_t m, bool refresh)
{
    // The range is checked before the narrowing to one byte; otherwise 256 would turn into 0 and
    // count as off.
    if (m < mode_off || m > mode_click) {
        return;
    }
    mode = static_cast<uint8_t>(m);
    if (refresh) {
        refresh_appearance();
    }
}

Item* ItemClass31::screen()
{
    // The stored number may no longer name a screen, hence the type check. The fallback search
    // also stores what it finds as the new link, and the result can still be null.
    Item* s = item_array.get(linked_screen);
    if (s && s->type_id() == screen_type) {
        return s;
    }
    return item_array.get(find_room_item_type113());
}

void ItemClass31::refresh_appearance()
{
    Item* s = screen();
    if (!s) {
        return;
    }
    if (mode == mode_click) {
        char key[24];
        std::snprintf(key, sizeof key, "Click%d", misc.random(slide_count) + 1);
        s->apply_texture_change(1, key);
    } else {
        s->apply_texture_change(1, mode == mode_on ? "On" : "Off");
    }
}

void ItemClass31::refresh_children()
{
    set_mode(mode_off, true);
    Item::refresh_children();
}

void ItemClass31::script_command(uint8_t, const uint8_t* data)
{
    if (data) {
        set_mode(data[0], true);
    }
}

int ItemClass31::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    uint8_t block[block_size] = {mode};
    // The link starts at the odd byte 1, right after the mode, so it is copied bytewise.
    std::memcpy(block + 1, &linked_screen, 4);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemClass31::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    // A mode this game does not know is off.
    mode = block[0] <= mode_click ? block[0] : static_cast<uint8_t>(mode_off);
    // The link is taken as read; screen() checks it before use.
    std::memcpy(&linked_screen, block + 1, 4);
    return 1;
}

// ---- relaying controller

void ItemClass31b::script_command(uint8_t, const uint8_t* data)
{
    if (!data) {
        return;
    }
    // With data {2, 1}, the item in slot 2 gets command 1 and data that starts at the 1. A slot
    // whose item is missing or of another type ignores the command.
    Item* target = item_array.get(itempick_item_of(data[0]));
    if (target && target->type_id() == switch_type) {
        target->script_command(1, data + 1);
    }
}

int ItemClass31b::save(File& file)
{
    return Item::save(file) && save_empty_block(file) ? 1 : 0;
}

int ItemClass31b::load(File& file)
{
    return Item::load(file) && load_empty_block(file) ? 1 : 0;
}
