// An item with two flags that its interaction scripts set: they are shown to
// the scripts in its pick mask, and its default animation waits for both to
// clear. Saved as a 2-byte block.
#pragma once

#include "items/Item.h"

#include <cstdint>

class ItemFlagPair : public Item
{
public:
    static constexpr int32_t block_size = 2;

    uint8_t flag1 = 0;
    uint8_t flag2 = 0;

    void refresh_children() override;
    void on_use_changed(int32_t) override {}
    void store_pick_mask(InteractionRef* record) override;
    // Code 2 sets flag data[0] (1 or 2) to data[1].
    void script_command(uint8_t code, const uint8_t* data) override;
    void play_default_anim() override;
    int save(File& file) override;
    int load(File& file) override;
};
