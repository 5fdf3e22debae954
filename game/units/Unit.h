// A unit (guest or staff), as the items and actors use it: a game object of
// kind 8 with its number. The units subsystem fills the rest.
#pragma once

#include "en3d/GameObject.h"
#include "ilib/PtrArray.h"
#include "units/OrderQueue.h"
#include "world/WorldSector.h"

#include <cstdint>
#include <vector>

class Actor;
class SceneSector;

class Unit : public GameObject
{
public:
    int32_t number = 0;

    // Turns the unit's head towards its look-at point for this frame.
    void update_look_at() {}

    // One row of the unit's animation set: the animation code it answers,
    // the animation's name and the play mode the unit uses for it.
    struct AnimRow
    {
        int32_t code = 0;
        char name[33] = {};
        uint8_t play_mode = 0;
    };
    int32_t anim_code = 0; // the animation code the unit plays now
    std::vector<AnimRow> anim_rows;

    // The row (1-based) of the animation set for the code; 0 when none.
    int32_t find_anim_row(int32_t code) const;
    // Row r of the animation set; null out of range.
    const AnimRow* anim_row(int32_t r) const;
    // The play mode the unit uses for the code; 0 without a row.
    uint8_t release_hand_for(int32_t code) const;

    int32_t type_row = 0; // unit type row, 0 = none
    int32_t floor = 0;    // floor number, 0 = none
    int32_t cell_x = 0;   // its cell on that floor
    int32_t cell_y = 0;
    float facing = 0.0f; // stored facing, radians
    uint8_t hidden = 0;
    int32_t serving = 0;     // the unit it serves
    int32_t work_item = 0;   // the staffed item it works at
    int32_t action_kind = 0; // current action, 0 = none
    int32_t order_count = 0; // orders waiting in its queue
    int32_t anim_state = 0;  // animation row
    int32_t play_mode = 0;
    int32_t staff_key = 0; // its staff record in its firm
    int32_t idle_grade = 0;
    int32_t needs[2] = {};
    int32_t carried[2] = {};
    uint8_t hand2_waiting = 0; // the second hand awaits an item
    // While set its footprint is off the grid and its moves change no
    // counters; a new unit stands off the grid until it marks its footprint.
    uint8_t off_grid = 1;
    int32_t lift = 0;              // the lift it rides, 0 none
    int32_t destination_level = 0; // where the lift-using activity takes it

    // The unit class of its type row; 0 without one.
    int32_t unit_class() const;
    // Also keeps its cell in step with its floor.
    void set_position(float x, float y, float z) override;
    // Into that world sector's scene (none: out of it).
    void set_floor(WorldSector* sector);
    // To another floor: its footprint leaves the old floor's cells and joins
    // the new one's (0: no floor).
    void set_floor_index(int32_t floor_number);
    void set_grid_pos(int32_t x, int32_t y) { cell_x = x, cell_y = y; }
    void set_hidden(bool on) { hidden = on ? 1 : 0; }
    // Cancels its display jobs and takes it out of its world sector and scene.
    void drop_display() {}
    // The reservation of its stored cell, and its footprint (its off-grid
    // flag goes with the footprint).
    void join_floor_cells();
    void leave_floor_cells();
    void mark_footprint();
    void unmark_footprint();
    // A random idle grade, 2 to 9, for its standing animation.
    void pick_random_grade(int32_t, int32_t);
    void stop_sound() {}
    void finish_pending() {}
    void stop_path_search() {}
    virtual bool is_idle_slot() { return action_kind == 0 && order_count == 0; }
    void set_need(int32_t index, int32_t value);
    void set_carried(int32_t hand, int32_t value);
    bool hand2_busy() const { return carried[1] != 0 || hand2_waiting != 0; }
    // Animation row `state`; mode -1 plays mode 1, 0 mode 5, any other 7.
    // Units in state 15 keep their state, and in 16 for the hand states.
    void release_hands(int32_t state, int32_t flag, int32_t mode);

    // Its place in its world sector's unit list, its actor and the scene
    // sector that actor stands in.
    WorldLink<Unit> sector_link;
    Actor* actor = nullptr;
    SceneSector* scene = nullptr;
    uint8_t model_wanted = 0; // its model has been asked for
    // The model jobs the world sector streams: the model itself, then the
    // clothes parts, then the attachments. Idle when nothing is left to do.
    void request_model() { model_wanted = 1; }
    void load_model_now() { model_wanted = 1; }
    void drop_model() { model_wanted = 0; }
    bool model_job_idle() const { return true; }
    void model_job_step() {}
    bool parts_job_idle() const { return true; }
    void parts_job_step(int32_t) {}
    bool attach_job_idle() const { return true; }
    void attach_job_step() {}
    void cancel_model_job() {}

    // A unit type row's collision shape in the unit's own space: kind 0 none,
    // 1 sphere (centre, radius), 2 box (min corner, max corner), 3 upright
    // cylinder (centre, radius, height).
    struct CollisionShape
    {
        int32_t kind = 0;
        float values[6] = {};
    };
    // The shapes of the unit type rows, row n at n - 1; the unit tables fill them.
    static inline std::vector<CollisionShape> type_collisions;
    // Its row's shape; null without one.
    const CollisionShape* collision_shape() const;
    int32_t item = 0; // the item a unit of class 10 stands for
    OrderQueue orders;
    // Highlight shading of its actor, for the unit modes' highlight.
    void set_alt_shading(bool on);

    int32_t town = 0; // the unit's own town

    int32_t target_item = 0; // the item it heads for
    // Leaves its target (a table's meal ends, a counter seat is free again)
    // for the new one: a table not laid is laid, a free seat is taken. A
    // laid table or a taken seat is refused and nothing changes.
    void set_target_item(int32_t item);
    int32_t called_to = 0; // the item its room last called it to
    // Its party: the leader's number (its own when it leads, 0 for none),
    // whether the party still waits for a room, and the members it knows.
    int32_t party_leader = 0;
    uint8_t party_waits_room = 0;
    std::vector<int32_t> party;
    bool is_leader() const { return party_leader != 0 && party_leader == number; }
    int32_t leader() const { return party_leader; }
    bool waits_for_room() const { return party_waits_room != 0; }
    int32_t room_item_count() const { return static_cast<int32_t>(party.size()); }
    // Member n (1-based); 0 outside.
    int32_t customer_room_item(int32_t n) const
    {
        return n >= 1 && n <= room_item_count() ? party[static_cast<size_t>(n - 1)] : 0;
    }

    int32_t desk_item = 0; // the reception counter it works at
    int32_t anim_mode = 0; // the mode its item gave with its animation
    int32_t use_flags = 0; // the flags its item gave with its animation

    int32_t customer = 0; // its customer group; 0 for staff
    int32_t get_customer() const { return customer; }
    // The room whose rectangle holds its cell on its floor; 0 when none.
    int32_t room_at_position() const;

    int32_t claimed_item = 0; // the class-28 item it has claimed
    // Claims another class-28 item (0: none), keeping both sides naming each
    // other: the old item lets go when it is bound to this unit, the new
    // one takes the unit when it is bound to none.
    void set_claimed_item(int32_t item);
};

// Every unit, 1-based.
extern PtrArray unit_array;

// A unit type row as the items read it: its unit class and that class's size in cells.
struct UnitTypeInfo
{
    int16_t unit_class = 0;
    float cells_x = 1.0f;
    float cells_y = 1.0f;
};
// The unit type rows, row n at n - 1; the unit tables fill them.
extern std::vector<UnitTypeInfo> unit_type_rows;
// Row n; null outside the rows.
const UnitTypeInfo* unit_type_info(int32_t row);
// A random unit type row of the class; 0 when the class has none.
int32_t random_unit_row_of_class(int32_t unit_class);
