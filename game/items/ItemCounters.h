// Front desks, staffed counters and stands: each hires its staff at fixed
// interaction positions, ties them to itself, and moves them in step with
// the guest whose use of a position changes.
#pragma once

#include "items/ItemGridBase.h"

#include <cstdint>

// A staffed grid item with no fields of its own: it saves and loads the
// empty block.
class ItemStaffedGrid : public ItemGridBase
{
public:
    int save(File& file) override;
    int load(File& file) override;
};

// A stand whose server (unit class 17, at the first place of interaction
// type 19) mirrors the guest at position 1 from position 2.
class ItemClass6 : public ItemStaffedGrid
{
public:
    static constexpr int32_t staff_type = 19;
    static constexpr int32_t staff_class = 17;

    bool type_flag() override { return true; }
    void add_staff() override;
    void on_use_anim(int32_t n, int32_t row, int32_t mode) override;
};

// A stand staffed by unit class 9 at a place of interaction type 16, or
// else by unit class 22 at a place of type 22.
class ItemClass10 : public ItemStaffedGrid
{
public:
    static constexpr int32_t staff_type = 16;
    static constexpr int32_t staff_class = 9;
    static constexpr int32_t other_type = 22;
    static constexpr int32_t other_class = 22;

    void add_staff() override;
    void on_use_anim(int32_t n, int32_t row, int32_t mode) override;
};

// A counter whose staff put a served definition down for a guest on a
// script's command: the flag and the definition, shown in the pick mask and
// saved in a block of three bytes after the grid item's.
class ItemServingCounter : public ItemGridBase
{
public:
    static constexpr int32_t block_size = 3;

    uint8_t served_flag = 0; // 1 while the served definition is put down
    uint16_t served_def = 0; // 0 none

    void refresh_children() override;
    void on_use_changed(int32_t) override {}
    void store_pick_mask(InteractionRef* record) override;
    // Data byte 0 not 0 puts the served definition into pickable slot 1.
    void script_command(uint8_t code, const uint8_t* data) override;
    int save(File& file) override;
    int load(File& file) override;
};

// A stand whose staff (unit class 20) put the served item down for a guest
// on a script's command.
class ItemClass93 : public ItemServingCounter
{
public:
    static constexpr int32_t staff_type = 20;
    static constexpr int32_t staff_class = 20;

    bool type_flag() override { return true; }
    void add_staff() override;
};

// The front desk: its desk mode (1..4) picks which position of each group
// of five the guests use; the fifth of each group is the clerk's.
class ItemFrontDesk : public ItemGridBase
{
public:
    static constexpr int32_t block_size = 4;
    static constexpr int32_t staff_type = 9;
    static constexpr int32_t staff_class = 2;
    static constexpr int32_t group_size = 5;

    int32_t desk_mode = 0; // 1..4; any other mode hires nobody

    void init(int32_t def) override;
    void add_staff() override;
    // The guest's animation at position p goes to the clerk of its group of five.
    void on_use_anim(int32_t n, int32_t row, int32_t mode) override;
    // One of the mode's positions at random (mode, mode + 5, ... below the
    // position count); 0 when any of them is unusable now.
    int32_t pick_interaction(int32_t type) override;
    // The base's pairing, among the positions of the desk mode.
    int32_t partner_place() override;
    int save(File& file) override;
    int load(File& file) override;

    // Re-hires as many clerks as it had under the new mode.
    void set_mode(int32_t mode);
    bool is_state1() const { return desk_mode == 1; }
    bool is_state2() const { return desk_mode == 2; }
};

// A service counter whose staff (unit class 16, at the place of type 13)
// follow the guests at positions 1 and 2 from position 3.
class ItemClass30 : public ItemStaffedGrid
{
public:
    static constexpr int32_t staff_type = 13;
    static constexpr int32_t staff_class = 16;

    bool type_flag() override { return true; }
    void add_staff() override;
    void on_use_anim(int32_t n, int32_t row, int32_t mode) override;
};

// The reception counter of the other firm kinds: its clerk's unit class
// follows the kind of the room it stands in.
class ItemClass39 : public ItemStaffedGrid
{
public:
    static constexpr int32_t staff_type = 9;

    void add_staff() override;
    void on_use_anim(int32_t n, int32_t row, int32_t mode) override;

    // The clerk's unit class for a room kind code; 0 for none.
    static int32_t staff_class_for(int32_t room_kind);
};

// A service counter that puts a served object in front of the guest.
class ItemClass80 : public ItemServingCounter
{
public:
    static constexpr int32_t staff_type = 14;
    static constexpr int32_t staff_class = 6;

    void add_staff() override;
};

// Class 15 of type 229: one staff member (unit class 17, place of type 19)
// who takes the guest's animation and item-use flags at position 2, as the
// class 6 stand's server does.
class ItemClass15b : public ItemClass6
{};

// One staff member of unit class 7 at the place of interaction type 15.
class ItemClass54 : public ItemStaffedGrid
{
public:
    static constexpr int32_t staff_type = 15;
    static constexpr int32_t staff_class = 7;

    void add_staff() override;
};
