/*
 * Scripts write two bytes here through `script_command` and read them back as bits of the pick
 * mask; while either is nonzero the default animation is held back.
 */
#include "items/ItemFlagPair.h"

#include "ilib/File.h"
#include "items/ItemDef.h"
#include "tables/InteractionScriptRes.h"

void ItemFlagPair::refresh_children()
{
    flag1 = flag2 = 0;
    Item::refresh_children();
}

void ItemFlagPair::store_pick_mask(InteractionRef* record)
{
    if (!record) {
        return;
    }
    // Flag 1 shows as bit 0 and flag 2 as bit 4, whatever their nonzero values: 5 and 0 give 0x01,
    // 5 and 1 give 0x11.
    record->item_states[0] =
        static_cast<uint8_t>((flag1 != 0 ? 0x01 : 0) | (flag2 != 0 ? 0x10 : 0));
    Item::store_pick_mask(record);
}

void ItemFlagPair::script_command(uint8_t code, const uint8_t* data)
{
    if (code != 2 || !data) {
        return;
    }
    // The value is stored unchanged; a first byte other than 1 or 2 changes nothing.
    if (data[0] == 1) {
        flag1 = data[1];
    } else if (data[0] == 2) {
        flag2 = data[1];
    }
}

void ItemFlagPair::play_default_anim()
{
    if (flag1 == 0 && flag2 == 0) {
        Item::play_default_anim();
    }
}

int ItemFlagPair::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    const uint8_t block[block_size] = {flag1, flag2};
    return file.write(block, block_size) ? 1 : 0;
}

int ItemFlagPair::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    // A failed read leaves both flags as they were.
    if (!file.read(block, block_size)) {
        return 0;
    }
    flag1 = block[0];
    flag2 = block[1];
    return 1;
}
