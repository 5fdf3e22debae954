// Every item class the item factory builds, each on the base its kind
// stands on. A class adds its fields and overrides with its own code; until
// then it behaves as its base. ItemGridBase (items with their own staff) and
// ItemDiningTable are bases only and are never built directly.
#pragma once

#include "items/Item.h"
#include "items/UsageRecord.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class Unit;

// One staff member of a staffed item: its unit and the interaction position
// (1-based) it works at.
struct StaffEntry
{
    int32_t unit = 0;
    int32_t place = 0;
};

// An item that hires its staff through the firm of its floor, keeps them at
// their places, hides them while the firm is closed and dismisses them when
// it goes. Each class hires in its `add_staff`; until it does, nobody.
class ItemGridBase : public Item
{
public:
    static constexpr int32_t max_staff = 2;
    static constexpr int32_t block_size = 24;

    // Saved as one block, packed from the first entry.
    StaffEntry staff[max_staff] = {};
    int32_t staff_count = 0;
    int32_t staff_word = 0; // always 0

    ~ItemGridBase() override;
    void deinit() override;
    void init(int32_t def) override;
    void refresh_children() override;
    bool is_available() override;
    void on_firm_closed() override;
    void on_firm_opened() override;
    void replace_staff() override;
    void load_model() override;
    void unload_model() override;
    // The block is refused when its count exceeds the entries.
    int save(File& file) override;
    int load(File& file) override;
    // The other position of the definition in the group of the first staff
    // member's own position; 0 without staff or such a position.
    virtual int32_t partner_place();

    // The first position of that interaction type no staff member uses; 0 when none.
    int32_t free_staff_place(int32_t interact_type) const;
    // Hires one member of the unit class for position n through the floor's
    // firm; the new unit's number, 0 when nobody was hired.
    int32_t hire_staff_at(int32_t n, int32_t unit_class);
    void dismiss_all_staff();
    // The member hired last; the item must have staff.
    void dismiss_last_staff();
    // That unit when it is listed; the later entries move up.
    void dismiss_staff_unit(int32_t unit);
    // Whether the detail window may dismiss the unit (0: the one hired last).
    bool staff_may_leave(int32_t unit, bool allow_last) const;
    // The first member in position n's group that serves nobody; 0 when none.
    int32_t free_staff_for(int32_t n) const;
    // Where position n puts a unit of that type row: its world point, its
    // facing (radians) and the position's first cell.
    struct StaffPlace
    {
        float x = 0.0f;
        float y = 0.0f;
        float facing = 0.0f;
        int32_t cell_x = 0;
        int32_t cell_y = 0;
    };
    bool staff_place_of(int32_t n, int32_t type_row, StaffPlace& place) const;

protected:
    ItemGridBase() = default;
};

class ItemDiningTable : public Item
{
protected:
    ItemDiningTable() = default;
};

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
class ItemDiningTableB : public ItemDiningTable
{};
class ItemCoffeeTable : public ItemDiningTable
{};
class ItemRestaurantTable : public ItemDiningTable
{};
class ItemBilliardTable : public Item
{};

// Staffed stands and desks.
class ItemClass6 : public ItemGridBase
{};
class ItemClass10 : public ItemGridBase
{};
class ItemClass93 : public ItemGridBase
{};
class ItemFrontDesk : public ItemGridBase
{};
class ItemClass30 : public ItemGridBase
{};
class ItemClass39 : public ItemGridBase
{};
class ItemClass80 : public ItemGridBase
{};
class ItemClass15b : public ItemGridBase
{};
class ItemClass54 : public ItemGridBase
{};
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

// Doors.
class ItemDoor : public Item
{};
class ItemLiftDoor : public Item
{};
class ItemLobbyDoor : public ItemGridBase
{};

// Lamps and screens.
class ItemLight : public Item
{};
class ItemClass22 : public Item
{};
class ItemTv : public Item
{};
class ItemClass53 : public Item
{};

// Roads and road vehicles.
class ItemRoad : public Item
{
public:
    std::vector<int32_t> nodes;   // road node numbers of its sector's graph
    std::vector<int32_t> entries; // items standing on its links

    // Unless the road has the node already.
    void add_node(int32_t node)
    {
        if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) {
            nodes.push_back(node);
        }
    }
    void add_entry(int32_t item_number) { entries.push_back(item_number); }
    // Places the road's traffic items along its type's path nodes.
    void create_traffic() {}
    // Adds its type's path nodes, tagged with the number, to its sector's
    // road graph.
    void process_traffic(int32_t) {}
};
// Items standing on a road link between two road nodes.
class ItemClass56b : public Item
{
public:
    int32_t road_nodes[2] = {};
};

// Small kinds.
class ItemBath : public Item
{};
// Two flags its interaction scripts set; its default animation waits for both to clear.
class ItemClass7 : public Item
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
class ItemKindA : public Item
{};
class ItemKindB : public ItemGridBase
{};
class ItemKindC : public Item
{};
class ItemKindD : public Item
{};
class ItemClass28 : public Item
{};
class ItemClass29 : public Item
{};
class ItemClass33 : public Item
{};
class ItemClass89 : public Item
{};
class ItemPainting : public Item
{};
class ItemClass31 : public Item
{};
class ItemClass31b : public Item
{};
class ItemClass116 : public Item
{};
class ItemOutdoorFacility : public Item
{};
class ItemStage : public Item
{};
