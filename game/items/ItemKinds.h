// Small kinds of item class 81 (A, B, C) and the signal lamp of class 56 (D).
#pragma once

#include "items/ItemGridBase.h"

#include <cstdint>

class ItemKindA : public Item
{
public:
    bool type_flag() override { return true; }
    void refresh_children() override { Item::refresh_children(); }
    int save(File& file) override;
    int load(File& file) override;

    using Item::group_free;
    // Two positions, the first one's group not occupied.
    virtual bool group_free();
};

// Hires one staff member of unit class 19 at the place of interaction type 17.
class ItemKindB : public ItemGridBase
{
public:
    static constexpr int32_t staff_type = 17;
    static constexpr int32_t staff_class = 19;

    // Its staff keep their needs and carried items.
    void refresh_children() override { Item::refresh_children(); }
    bool type_flag() override { return true; }
    void add_staff() override;
    int save(File& file) override;
    int load(File& file) override;
};

// Stirs the water of its pool under all its cells, every 3 s during the
// first 15 s of each 30 s of game time.
class ItemKindC : public Item
{
public:
    static constexpr int32_t block_size = 4;
    static constexpr uint32_t cycle = 30000; // ms
    static constexpr uint32_t active = 15000;
    static constexpr uint32_t interval = 3000;

    uint32_t last_disturb = 0; // game clock ms

    void refresh_attachments() override { disturb_pool(); }
    void refresh_children() override;
    bool type_flag() override { return true; }
    int save(File& file) override;
    int load(File& file) override;

    void disturb_pool();
};

// A traffic signal: five lamps (kind 1) or two (kind 2) coloured by the
// lane's phase, as the materials 1..5 of its plane.
class ItemKindD : public Item
{
public:
    uint8_t signal_kind = 0; // 0: the lamps keep their model colours
    uint8_t signal_state = 0;

    // Nothing: only its destructor takes it out of the world.
    void deinit() override {}
    void refresh_children() override { Item::refresh_children(); }
    void refresh_appearance() override { set_signal(4); }

    // Phase state 1..3; 4 re-applies the stored state.
    void set_signal(int32_t state);
};
