// Item classes 7, 15, 25, 36, 71 and 81: a flag or two for the scripts, a
// switched device, a night lamp and a few fixed answers.
#include "en/GameClock.h"
#include "en3d/Actor.h"
#include "ilib/File.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "tables/InteractionScriptRes.h"

// ---- class 7

int32_t ItemClass7::full_use_kind() const
{
    const ItemDef* d = def();
    // Reserved groups count as used. With a mask of 0x3, one group occupied (0x1) and the other
    // reserved (0x2) make 0x3 and pass; either alone gives 0.
    if (!d || (occupied_groups | reserved_groups) != d->group_mask) {
        return 0;
    }
    if (type_in_21_23()) {
        return 2;
    }
    return type_is_24() ? 1 : 0;
}

// ---- class 15

bool ItemClass15::set_state(int32_t s)
{
    if (s != 0 && s != 1) {
        return false;
    }
    // The state is stored before the refresh because refresh_appearance picks the texture from it.
    // A value other than 0 or 1 leaves both untouched.
    state = static_cast<uint8_t>(s);
    refresh_appearance();
    return true;
}

void ItemClass15::refresh_attachments()
{
    Item::refresh_attachments();
    if (state == 0) {
        // A device that is off goes on by itself when its holder is of one of these two types; one
        // already on just has its texture applied again.
        const Item* h = item_array.get(holder);
        if (h && (h->type_id() == 402 || h->type_id() == 168)) {
            switch_on();
        }
    } else {
        refresh_appearance();
    }
}

void ItemClass15::refresh_children()
{
    switch_off();
    Item::refresh_children();
}

void ItemClass15::script_command(uint8_t, const uint8_t* data)
{
    if (!data) {
        return;
    }
    if (data[0] != 0) {
        switch_on();
    } else {
        switch_off();
    }
}

void ItemClass15::refresh_appearance()
{
    if (actor && actor->main_plane) {
        apply_texture_change(1, state ? "On" : "Off");
    }
}

int ItemClass15::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    return file.write(&state, block_size) ? 1 : 0;
}

int ItemClass15::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    // Read into a local first, so a failed read keeps the old state, although the base item's data
    // has been loaded by then.
    uint8_t s = 0;
    if (!file.read(&s, block_size)) {
        return 0;
    }
    state = s;
    return 1;
}

// ---- class 25

namespace {

constexpr float dusk = 1080.0f; // 18:00
constexpr float dawn = 360.0f;  // 06:00

} // namespace

void ItemClass25::refresh_attachments()
{
    night_light_check();
}

void ItemClass25::create_effects()
{
    Item::create_effects();
    night_light_check();
}

void ItemClass25::night_light_check()
{
    if (!actor) {
        return;
    }
    const float now = game_clock.minute;
    // The night runs across midnight, hence "or" between the two limits. Minute 1080 is still day
    // and 360 still night; 361 puts the light out.
    if (now > dusk || now <= dawn) {
        // Asking first keeps repeated checks from starting an effect that is already on.
        if (!use_effect_on(1)) {
            start_use_effect(1, false);
        }
    } else if (use_effect_on(1)) {
        stop_use_effect(1, true);
    }
}

int ItemClass25::save(File& file)
{
    // The item's data comes first and the class's block second; load has to take them in the same
    // order.
    return Item::save(file) && save_empty_block(file) ? 1 : 0;
}

int ItemClass25::load(File& file)
{
    return Item::load(file) && load_empty_block(file) ? 1 : 0;
}

// ---- class 36

bool ItemClass36::is_available()
{
    if (!Item::is_available()) {
        return false;
    }
    // One pick short of the full count is enough to make the item unavailable.
    return itempick_count_free() >= pickable_count;
}

void ItemClass36::store_pick_mask(InteractionRef* record)
{
    if (!record) {
        return;
    }
    // The whole byte is replaced: both picks free give 0x11, the second alone 0x10, neither 0.
    record->item_states[0] =
        static_cast<uint8_t>((itempick_is_free(1) ? 0x01 : 0) | (itempick_is_free(2) ? 0x10 : 0));
    Item::store_pick_mask(record);
}

int ItemClass36::save(File& file)
{
    return Item::save(file) && save_empty_block(file) ? 1 : 0;
}

int ItemClass36::load(File& file)
{
    return Item::load(file) && load_empty_block(file) ? 1 : 0;
}

// ---- class 71

void ItemClass71::store_pick_mask(InteractionRef* record)
{
    if (!record) {
        return;
    }
    // The upper four bits survive and the lower four take the random draw: 0x35 with a draw of 7
    // becomes 0x37.
    record->item_states[0] =
        static_cast<uint8_t>((record->item_states[0] & 0xF0) | (misc.random(10) & 0x0F));
    Item::store_pick_mask(record);
}

int ItemClass71::save(File& file)
{
    return Item::save(file) && save_empty_block(file) ? 1 : 0;
}

int ItemClass71::load(File& file)
{
    return Item::load(file) && load_empty_block(file) ? 1 : 0;
}

// ---- class 81

bool ItemClass81::pair_free()
{
    const ItemDef* d = def();
    if (!d || d->interact_count != 2) {
        return false;
    }
    const ItemInteract* first = d->interact(0);
    // Group g is bit g - 1, so group 3 tests 0x4. The range test comes before the shift, which is
    // undefined for a negative count or one of 32. Reserved groups are not looked at.
    return first && first->group >= 1 && first->group <= 32 &&
           (occupied_groups & (1u << (first->group - 1))) == 0;
}

int ItemClass81::save(File& file)
{
    return Item::save(file) && save_empty_block(file) ? 1 : 0;
}

int ItemClass81::load(File& file)
{
    return Item::load(file) && load_empty_block(file) ? 1 : 0;
}
