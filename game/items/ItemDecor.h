// Paintings, pathway tiles and screen controllers: items whose model shows
// what they are set to through their definition's texture changes.
#pragma once

#include "items/Item.h"

#include <cstdint>

// A painting: texture change 1 shows its texture number; it hangs up to 20
// units above or below its definition's height.
class ItemPainting : public Item
{
public:
    static constexpr int32_t block_size = 8;
    static constexpr float max_offset = 20.0f;

    int32_t texture_number = 0;
    float vertical_offset = 0.0f; // -max_offset..max_offset

    // False without another painting.
    int copy_settings_from(Item* item, uint32_t flags) override;
    void refresh_appearance() override;
    int save(File& file) override;
    int load(File& file) override;

    void set_texture(int8_t number, bool refresh);
    // Clamped (a value that is not a number gives 0); the painting is set
    // at its floor's height plus its definition's height plus the offset.
    void set_vertical_offset(float offset);
};

// The item of a pathway tile: texture change 1 shows the tile number.
class ItemClass116 : public Item
{
public:
    static constexpr int32_t block_size = 1;

    uint8_t tile_number = 0;

    bool type_flag() override { return false; }
    void refresh_appearance() override;
    int save(File& file) override;
    int load(File& file) override;

    void set_number(uint8_t number, bool refresh);
};

// A screen controller (type 114): shows "Off", "On" or one of ten slides
// on a screen (type 113) of its room area.
class ItemClass31 : public Item
{
public:
    static constexpr int32_t block_size = 5;
    static constexpr int32_t screen_type = 113;
    static constexpr int32_t mode_off = 0;
    static constexpr int32_t mode_on = 1;
    static constexpr int32_t mode_click = 2;
    static constexpr int32_t slide_count = 10;

    uint8_t mode = mode_off;
    int32_t linked_screen = 0; // item number; 0 none

    void refresh_children() override;
    void on_use_changed(int32_t) override {}
    // Data byte 0 of 0, 1 or 2 sets that mode; other values do nothing.
    void script_command(uint8_t code, const uint8_t* data) override;
    // A fresh slide at every refresh in the click mode.
    void refresh_appearance() override;
    int save(File& file) override;
    int load(File& file) override;

    // Modes outside 0..2 change nothing.
    void set_mode(int32_t m, bool refresh);
    // The linked screen while it exists and is a screen; else one found anew.
    Item* screen();
};

// A controller (type 112) that passes script commands on to the switchable
// sub-item (type 58) in one of its pickable slots.
class ItemClass31b : public Item
{
public:
    static constexpr int32_t switch_type = 58;

    // Data byte 0 names the slot; the item there gets command 1 with the
    // data after it.
    void script_command(uint8_t code, const uint8_t* data) override;
    int save(File& file) override;
    int load(File& file) override;
};
