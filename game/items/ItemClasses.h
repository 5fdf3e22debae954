// Every item class the item factory builds, each on the base its kind
// stands on. A class adds its fields and overrides with its own code; until
// then it behaves as its base. ItemGridBase (items with their own staff) and
// ItemDiningTable are bases only and are never built directly.
#pragma once

#include "items/Item.h"
#include "items/ItemCounters.h"
#include "items/ItemDecor.h"
#include "items/ItemDining.h"
#include "items/ItemDoors.h"
#include "items/ItemFlagPair.h"
#include "items/ItemGridBase.h"
#include "items/ItemKinds.h"
#include "items/ItemLeisure.h"
#include "items/ItemLights.h"
#include "items/ItemOutdoorFacility.h"
#include "items/ItemRoads.h"
#include "items/UsageRecord.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class Unit;

// Counters, seats and tables.

// A serving counter: one staff member of unit class 8 serves the guests on
// the seats of its set, three at a time, from a waiting list.
class ItemClass1 : public ItemGridBase
{
public:
    static constexpr int32_t max_waiting = 3;
    static constexpr int32_t block_size = 23;
    static constexpr int32_t staff_type = 18;   // interaction type of the staff place
    static constexpr int32_t staff_class = 8;   // unit class
    static constexpr int32_t counter_type = 29; // places along the counter
    static constexpr int32_t serving_type = 26; // where the staff puts things down
    static constexpr int32_t seat_group = 3;    // positions 5..8 of a seat serve slots 1..4

    struct Waiting
    {
        int32_t unit = 0;
        uint8_t served = 0;
    };
    Waiting waiting[max_waiting] = {};
    int32_t waiting_count = 0;
    int32_t prepared_item = 0; // the definition the staff puts down next

    void init(int32_t def) override;
    void deinit() override;
    void refresh_children() override;
    void add_staff() override;
    void on_use_changed(int32_t) override {}
    // Puts the prepared item into pickable slot 4, whatever the command says.
    void script_command(uint8_t code, const uint8_t* data) override;
    int save(File& file) override;
    int load(File& file) override;

    // The waiting list: false when full (add) or when the unit is not listed.
    bool add_listed_unit(int32_t unit);
    bool remove_listed_unit(int32_t unit);
    bool has_member(int32_t unit) const;
    int32_t first_unmarked_unit() const;
    bool mark_listed_unit(int32_t unit);

    // The first position of the group whose first cell is the unit's cell,
    // for a unit with its second hand busy; 0 otherwise.
    int32_t interaction_at_unit(int32_t unit, int32_t group) const;
    // The pickable slot (1..4) of a seat the unit sits at; 0 when none.
    int32_t seat_slot_of_unit(int32_t unit) const;
    // The counter place of the group in line with the unit; its first cell
    // goes to the outputs.
    int32_t counter_place_of_unit(int32_t unit, int32_t group, int32_t& x, int32_t& y) const;
};

// A seat at a serving counter; taken while a unit heads for it.
class ItemClass2 : public Item
{
public:
    static constexpr int32_t block_size = 4;

    int32_t taken = 0;

    void init(int32_t def) override;
    void deinit() override;
    void refresh_children() override;
    void on_use_changed(int32_t) override {}
    int save(File& file) override;
    int load(File& file) override;
};

// A staffed item guests pay to use: one staff member of unit class 23,
// a price and a usage record.
class ItemClass84 : public ItemGridBase
{
public:
    static constexpr int32_t block_size = 52;
    static constexpr int32_t staff_type = 33;
    static constexpr int32_t staff_class = 23;
    static constexpr int32_t start_price = 50;

    int32_t price_value = 0;
    UsageRecord usage;

    void init(int32_t def) override;
    UsageRecord* linked_object() override { return &usage; }
    void add_staff() override;
    // A guest's animation at position 1 is mirrored on the staff at position 2.
    void on_use_anim(int32_t n, int32_t row, int32_t mode) override;
    int32_t price() override { return price_value; }
    int32_t set_price(int32_t value) override;
    int save(File& file) override;
    int load(File& file) override;
};

// Small kinds.
// Two flags its interaction scripts set; its default animation waits for both to clear.
class ItemClass7 : public ItemFlagPair
{
public:
    bool type_is_24() const { return type_id() == 24; }
    bool type_in_21_23() const { return type_id() >= 21 && type_id() <= 23; }
    // 2 for types 21..23, 1 for type 24, while all its groups are taken; else 0.
    int32_t full_use_kind() const;
};

// A device switched on and off that shows it through texture change 1.
class ItemClass15 : public Item
{
public:
    static constexpr int32_t block_size = 1;

    uint8_t state = 0; // 0 off, 1 on

    void refresh_attachments() override;
    void refresh_children() override;
    void on_use_changed(int32_t) override {}
    // Data byte 0 not 0 switches on, 0 off.
    void script_command(uint8_t code, const uint8_t* data) override;
    void refresh_appearance() override;
    int save(File& file) override;
    int load(File& file) override;

    // False for a state other than 0 and 1.
    bool set_state(int32_t s);
    void switch_on() { set_state(1); }
    void switch_off() { set_state(0); }
};

// A lamp that glows at night through its first use effect.
class ItemClass25 : public Item
{
public:
    void refresh_attachments() override;
    void create_effects() override;
    int save(File& file) override;
    int load(File& file) override;

    void night_light_check();
};

// Usable only while none of its pickables is held.
class ItemClass36 : public Item
{
public:
    bool is_available() override;
    void on_use_changed(int32_t) override {}
    void store_pick_mask(InteractionRef* record) override;
    int save(File& file) override;
    int load(File& file) override;
};

// Gives its interaction scripts one of ten variants at random.
class ItemClass71 : public Item
{
public:
    void on_use_changed(int32_t) override {}
    void store_pick_mask(InteractionRef* record) override;
    int save(File& file) override;
    int load(File& file) override;
};

class ItemClass81 : public Item
{
public:
    bool type_flag() override { return true; }
    int save(File& file) override;
    int load(File& file) override;
    // Two positions, the first one's group not occupied.
    virtual bool pair_free();
};
// Claimed by one unit at a time: the unit's claimed item and the item's
// bound unit name each other.
class ItemClass28 : public Item
{
public:
    static constexpr int32_t block_size = 4;

    int32_t bound_unit = 0; // unit number, 0 none

    void refresh_children() override;
    bool is_available() override;
    int save(File& file) override;
    int load(File& file) override;

    // Unbinding (0) clears the reference of the unit that was bound when it
    // still names this item; binding another unit leaves the old one's as it is.
    void set_bound_unit(int32_t unit);
};

// Usable only while its first two pickable places are empty.
class ItemClass29 : public Item
{
public:
    bool is_available() override;
    void on_use_changed(int32_t) override {}
    int save(File& file) override;
    int load(File& file) override;
};

// A value and a link to another item (0 none), which build mode works on
// in its place; kept and saved, nothing more.
class ItemClass33 : public Item
{
public:
    static constexpr int32_t block_size = 8;

    int32_t value = 0;
    int32_t linked_item = 0;

    int save(File& file) override;
    int load(File& file) override;
};

class ItemClass89 : public Item
{
public:
    int save(File& file) override;
    int load(File& file) override;
};
