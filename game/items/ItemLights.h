// Lamps and the light switch.
//
// A lamp keeps the settings of its scene light (brightness, radius and two
// attenuation terms), lights with its room, makes its shade glow with its
// brightness and, on a wall, can be raised or lowered. Every setter clamps
// into its range; a value that is not a number gives 0 before the clamp.
#pragma once

#include "items/Item.h"

#include <cstdint>

class ItemLight : public Item
{
public:
    static constexpr int32_t block_size = 20;
    static constexpr int32_t small_type = 100; // its radius stops at 300
    static constexpr int32_t wide_type = 98;
    static constexpr float attenuation1_value = 0.02f;
    static constexpr float attenuation2_value = 0.000001f;
    static constexpr float max_offset = 20.0f;

    float brightness = 0.0f; // 0..1
    float radius = 0.0f;     // 0..300 for the small type, 0..500 else
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float vertical_offset = 0.0f; // -20..20, wall lamps only

    // The defaults: brightness 1, radius 240 for the wide type, 160 for the
    // small one and 200 else.
    void init(int32_t def) override;
    int apply_settings(uint32_t flags) override;
    int copy_settings_from(Item* item, uint32_t flags) override;
    // The item's light with this lamp's settings.
    void create_light() override;
    int save(File& file) override;
    int load(File& file) override;

    float get_brightness() const { return brightness; }
    float get_radius() const { return radius; }
    void set_brightness(float value);
    void set_radius(float value);
    // Both ranges are a single value: they always store their constant.
    void set_attenuation1(float value);
    void set_attenuation2(float value);
    // The settings into the scene light, its on state from the room's
    // lights, the shade's glow, and the surroundings' lighting marked. An
    // unforced update with nothing changed touches nothing. True when the
    // light was updated.
    bool update_light(bool force);
    // Wall lamps only: the offset stored and the lamp set at its floor's
    // height plus its definition's height plus the offset.
    void set_vertical_offset(float value);
    float radius_limit() const;
};

// A room's light switch: using it toggles the room's lights.
class ItemClass22 : public Item
{
public:
    static constexpr int32_t switch_type = 86;

    // Nothing while another switch of the room has no free place of the type.
    int32_t pick_interaction(int32_t type) override;
    // Any command toggles the room's lights.
    void script_command(uint8_t code, const uint8_t* data) override;
    int save(File& file) override;
    int load(File& file) override;
};
