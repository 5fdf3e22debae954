// A unit: every person in the world, guest or staff member. A game object
// of kind 8 with its "unit" row, a place in the world (world, world sector,
// scene sector, floor and cell, lift, stair), an animated model, three hand
// slots, an order queue, a current action with five suspended ones and the
// numbers of its customer, staff record and firms. Units live in unit_array,
// which makes them by the class id of their row (UnitArray.h); the kinds of
// that factory override a few of the operations below.
//
// The record is UnitFields (UnitRecord.h), laid out as it is saved; what a
// unit holds only while the game runs (its queue, actor, world and scene,
// owned part records) lies beside it here.
#pragma once

#include "en3d/GameObject.h"
#include "units/OrderQueue.h"
#include "units/UnitClothes.h"
#include "units/UnitPath.h"
#include "units/UnitRecord.h"
#include "world/WorldLink.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Actor;
class AnimGrp;
class Camera;
class File;
class Floor;
class Frame;
class NavMesh;
class Room;
class Scene;
class RoomArea;
class SceneSector;
class World;
class WorldSector;
struct AnimMember;
struct Customer;
struct GridPathResult;
struct InteractionRef;
class Staff;
struct UnitRow;

class Unit : public GameObject, public UnitFields
{
public:
    static constexpr int32_t clothes_record_size = 81;
    static constexpr int32_t part_texture_size = 36;
    static constexpr int32_t clothes_rows = 7;
    static constexpr float cell_size = 32.0f;
    // The activity states the code names: 2..9, 11 and 12 are the idle ones.
    static constexpr int32_t state_idle = 2;
    static constexpr int32_t state_walk = 13;
    static constexpr int32_t state_run = 14;
    static constexpr int32_t state_locked = 15;
    static constexpr int32_t state_held = 16;

    // ---- run time, beside the record
    OrderQueue* order_queue = nullptr;
    Actor* actor = nullptr;
    AnimGrp* anim_group = nullptr; // set with the model; else the row's group
    World* world = nullptr;
    WorldLink<Unit> sector_link; // its world sector and its neighbours there
    SceneSector* scene_sector = nullptr;
    NavMesh* nav_cell_hint_mesh = nullptr;
    uint8_t* clothes_records[8] = {}; // owned, clothes_record_size bytes each
    uint8_t* part_textures[3] = {};   // owned, part_texture_size bytes each
    // The texture names of the part texture records, owned by the texture table.
    const char* part_texture_names[3][4] = {};
    UnitPath route{path};

    // Every field from the record's unit part on zero (the construction of
    // every kind); the kinds then clear their own.
    Unit();
    ~Unit() override;

    // ---- the game object's operations (Unit_place.cpp)
    void deinit() override;
    void set_position(float x, float y, float z) override;
    void relocate(float x, float y, float z) override;
    void set_direction(float angle) override;
    void set_angle2(float angle) override;
    void set_angle3(float angle) override;
    bool visible_in_pass(const Camera* camera, int pass) override;

    // ---- the unit's own operations, in table order
    virtual void init(int32_t type, int32_t sql);
    virtual bool is_idle_slot() { return action.kind == 0; }
    virtual int process() { return 1; }
    virtual int take_item(int32_t item, int32_t interaction, int32_t n);
    virtual int take_item_with(int32_t item, int32_t interaction, int32_t partner, int32_t n);
    virtual int hand_hook(int32_t) { return 0; }
    virtual int hand_state(InteractionRef& record, int32_t hand);
    virtual int hand_hook2(int32_t) { return 0; }
    virtual int release_hand(int32_t) { return 0; }
    virtual int return_hand(int32_t) { return 0; }
    virtual void tidy_lists() {}
    virtual int choose_activity() { return 0; }
    virtual int finish_action(int8_t result);
    virtual void activity_step() {}
    virtual int activity_finish(int32_t) { return 0; }
    virtual int periodic_check() { return 0; }
    virtual int move_step();
    virtual int jump_to_target();
    virtual int group_step();
    virtual int path_wait_step();
    virtual int update_needs() { return 1; }
    virtual void daily_update() {}
    virtual int path_request(float x, float y, float z, int32_t forced);
    virtual void update_held(void*) {}
    virtual int save(File& file);
    virtual int load(File& file);

    // The kind's own saved block after the base record, in bytes.
    virtual int32_t block_size() const { return 0; }
    // The number of the item a staff member works at; none for kinds
    // without that word.
    int32_t work_item() const;
    void set_work_item(int32_t item);

    // ---- construction and tear-down (Unit.cpp)
    // The row, or none.
    const UnitRow* type_row() const;
    // The row's class id (its "unittype" record): the factory's kind; 0 none.
    int32_t class_id() const;

    // ---- field operations (Unit.cpp)
    void set_door_item(int32_t item);
    void set_next_door_item(int32_t item);
    void set_used_item(int32_t item);
    void set_carried_type(int32_t hand, int32_t item_type);
    void clear_held(int32_t hand);
    void hold_pickable(int32_t hand, int32_t flag, int32_t item, int32_t pickable);
    void hold_group_pickable(int32_t hand, int32_t flag, int32_t item, int32_t group,
                             int32_t entry);
    void set_grid_pos(int32_t x, int32_t y) { cell_x = x, cell_y = y; }
    void set_hidden(bool on);
    void set_money(int32_t value) { money = value; }
    void add_money_count(int32_t value) { money += value; }
    // A payment the unit makes: counted for it and, when the firm exists,
    // received by the firm (b its cost, a its room). Nothing for an amount
    // of 0 or less.
    void add_money(int32_t amount, int32_t firm_number, int32_t a, int32_t b);
    void set_pool_value1(int32_t v) { pool_value[0] = v; }
    void set_pool_value2(int32_t v) { pool_value[1] = v; }
    void set_pool_value3(int32_t v) { pool_value[2] = v; }
    void set_anim_mode(int32_t v) { anim_mode = v; }
    void set_carry_pose(int32_t v) { carry_pose = v; }
    void set_anim_variant(int32_t v) { anim_variant = v; }
    int32_t footprint_radius() const { return 0; }
    int32_t random_2_or_3() const;
    float walk_speed() const;
    void set_need(int32_t index, int32_t value);

    // ---- queries (Unit.cpp)
    Customer* get_customer() const;
    Staff* get_staff_record() const;
    char gender() const;
    int32_t outfit_kind() const;
    static bool is_busy_state(int32_t state)
    {
        return (state >= 2 && state <= 9) || state == 11 || state == 12;
    }
    bool is_busy_state() const { return is_busy_state(activity_state); }
    bool is_pool_mode() const { return movement_mode >= 2 && movement_mode <= 5; }
    bool is_swimming() const { return is_pool_mode(); }
    bool at_xy(float x, float y) const;
    int32_t room_at_position() const;
    int32_t area_at_position(int32_t room) const;
    bool is_in_room(int32_t room) const;
    bool near_cell(int32_t x, int32_t y) const;
    bool shows_hand_item() const;
    Floor* floor_of() const;

    // ---- placement (Unit_place.cpp)
    void snap_to_navmesh();
    float angle_to_unit(int32_t unit) const;
    float angle_to_item(int32_t item) const;
    void set_world(World* w);
    void set_world_sector(WorldSector* sector);
    SceneSector* scene_at_position() const;
    void enter_scene(SceneSector* scene);
    void set_scene(SceneSector* scene);
    bool wants_model() const;
    void set_floor_index(int32_t floor_number);
    // Into the world sector's scene at its own position (none: out of its scene).
    void set_floor(WorldSector* sector);
    void set_off_floor_cells(int32_t flag);
    void leave_floor_cells();
    void join_floor_cells();
    void mark_footprint();
    void unmark_footprint();
    // The chosen neighbour's centre, or false when none lies on the grid.
    bool step_aside(int32_t x, int32_t y);
    void set_movement_mode(int32_t mode);
    // May a new road user appear at the point: no walker's actor within the
    // sum of the radii (in the scene, or the unit's own).
    bool spawn_spot_free(float x, float y, float z, Scene* scene) const;
    // Cancels its display jobs and takes it out of its world sector and scene.
    void drop_display();

    // ---- the model and the clothes-part jobs (Unit_model.cpp)
    void request_model();
    bool model_job_idle() const { return model_job == 0; }
    void model_job_step();
    void cancel_model_job();
    void drop_model();
    // The model at once (after a pending request is dropped and running
    // jobs have ended); false when none could be had.
    bool load_model_now();
    void load_model_sync();
    void release_actor();
    void create_actor(int32_t texture_flag);
    // The weight of the row's bone scales for a customer's body: 0 below
    // index 20, 1 at 35.
    static float body_weight(const Customer* customer);
    void apply_bone_scales(float weight);
    void resolve_part_models(int16_t* slots);
    int32_t anim_group_number() const;
    void start_parts_job();
    void parts_job_step(int32_t texture_flag);
    bool parts_job_idle() const { return parts_job == 0; }
    void cancel_parts_job();
    void apply_part_textures(int32_t texture_flag);
    bool part_textures_ready() const;
    void apply_type_lighting();
    // The row's particle effect at the unit, when the row names one.
    void create_type_effect();
    // The season value of the month in its town's climate; 0 without one.
    int16_t season_climate() const;
    // Puts on clothes row 1..7; false, the clothes kept, for a row outside or
    // one without a model set to wear.
    bool set_clothes(int32_t row, int32_t remember);
    void set_clothes_colour(int32_t value);
    // The current row's parts and textures put on the actor at once.
    void redress();
    void copy_clothes_from(const Unit& other);
    bool same_clothes(const Unit& other) const;
    void load_clothes_models();
    void mark_clothes_refresh();
    // The tick's attachment check and a step of the attachment job.
    void model_checks();
    void stop_path_search();

    // ---- attached items (Unit_attach.cpp)
    int32_t attachment_type(int32_t slot) const;
    void set_attachment_type(int32_t slot, int32_t type);
    bool attachment_changed(int32_t slot) const;
    void check_attachments();
    void replace_attachment(int32_t slot);
    void hang_item(int32_t item);
    void unhang_item(int32_t item);
    void remove_attachments();
    void cancel_attach_job();
    void attach_job_step();
    bool attach_job_idle() const { return attach_job == 0; }
    void attach_items_now();

    // ---- fades, shading and the head (Unit_fade.cpp, Unit_head.cpp)
    int32_t actor_alpha() const;
    void fade_out(int32_t rate);
    void fade_in(int32_t rate, int32_t from_transparent);
    void set_alt_shading(bool on);
    Frame* head_frame() const;
    bool head_angles_now(float& a1, float& a2, float& a3) const;
    bool head_position(D3DVECTOR& out) const;
    void turn_head(float d1, float d2, float d3);
    void look_at_point(const D3DVECTOR& point);
    void look_at_object(GameObject* object);
    void look_at_unit(int32_t unit);
    void look_at_item(int32_t item);
    // The looked-at unit or item; none (and the head released) when gone.
    GameObject* look_target_object();
    int32_t refresh_look_point();
    void stop_looking() { look_release = 1; }
    void release_look2() { look_release2 = 1; }

    // ---- activity state and animation rows (Unit_anim.cpp)
    // The animation rows of its group, 1-based; none without a group.
    const AnimMember* anim_row_at(int32_t row) const;
    int32_t anim_row_count() const;
    int32_t find_anim_row(int32_t state) const;
    // Loop choice -1: the state's own rule; 0 once; 1 looping.
    void play_anim_row(int32_t row, uint32_t start_time, int32_t start_offset,
                       int32_t loop_choice = -1);
    void start_anim();
    int32_t anim_time_left() const;
    int32_t anim_loops_done() const;
    bool anim_loops(int32_t state);
    int32_t anim_start_offset(int32_t) const { return 0; }
    void update_carry_pose();
    bool set_state(int32_t state, int32_t force, int32_t start_option);
    // True when the unit `partner_unit` names holds this one bound by a busy
    // hand slot: a shared script then keeps it out of its idle poses.
    bool bound_by_partner() const;
    void set_activity_state(int32_t state);
    bool start_idle(int32_t force, int32_t start_option);

    // ---- sounds (Unit_sound.cpp)
    void update_sound();
    bool can_hear() const;
    void play_row_sound(int32_t row);
    void stop_row_sound(int32_t clear);
    void stop_sound() { stop_row_sound(1); }
    void set_sound_anim_row(int32_t row) { pending_sound_row = row; }
    void set_sound_id(int32_t id) { sound_id = id; }
    void set_sound_channel(int32_t channel) { sound_channel = channel; }
    int32_t get_sound_anim_row() const { return pending_sound_row; }
    int32_t get_sound_id() const { return sound_id; }
    int32_t get_sound_channel() const { return sound_channel; }

    // ---- the action stack (Unit_actions.cpp)
    int32_t start_action(int32_t kind, int32_t target, int32_t value);
    // False when five are suspended already: the current action stays.
    bool push_action();
    void pop_action();
    void end_all_actions();
    void count_action(int32_t kind);
    bool can_repeat_action(int32_t kind) const;
    std::string action_text() const;
    void set_target_item(int32_t item);
    void set_bound_item(int32_t item);
    void set_target_area(int32_t area);
    bool hand2_busy() const;
    bool hand1_holds_class7() const;
    bool has_action(int32_t kind) const;
    bool action_step_at_least(int32_t kind, int32_t n) const;
    bool action_step_above(int32_t kind, int32_t n) const;
    // A walk order to a random cell within n cells of the point, on the
    // unit's side of it and never the point's own; 0 when already near.
    int32_t walk_near_point(const D3DVECTOR& point, int32_t ignored, int32_t n);

    // ---- hands (Unit_hands.cpp)
    // The item exists and its interaction may be taken now; changes nothing.
    bool hand_process(int32_t item, int32_t interaction, int32_t n) const;
    // A loaded unit's hands within their scripts: a stage or a state past
    // its script's reads 0, a script of slot 0 outside the table none; a
    // door passage state the passage does not have reads 0.
    void settle_loaded_hands();

    // ---- item use and reservations (Unit_use.cpp)
    // The order that takes the unit to interaction n of the item and uses
    // it, by the item and the unit's hands; the flag is the orders' p6 (the
    // ms of a durational stage). The queue's answer; 0 when none is added.
    // plain_order is the order of the ordinary case.
    int32_t walk_to_item(int32_t item, int32_t n, int32_t flag,
                         uint32_t plain_order = ORDER_USE_ITEM);
    // The unit and its partner use one interaction together; both queues
    // must be empty.
    int32_t order_use_item(int32_t item, int32_t n, int32_t partner, int32_t flag);
    int32_t play_script_by_name(const char* name, int32_t flag);
    int32_t play_script(int32_t script, int32_t flag);
    int32_t play_script_with_by_name(const char* name, int32_t partner, int32_t flag);
    // Two units play one script face to face beside the partner.
    int32_t play_script_with(int32_t script, int32_t partner, int32_t flag);
    // A walk to the spot of the item in hand 2.
    int32_t walk_to_held_item();
    bool can_reserve(int32_t item, int32_t n) const;
    // An earlier reservation is released first.
    void reserve_spot(int32_t item, int32_t n);
    // The reserved item exists and its group still holds the reserved bit.
    bool reserved_spot_check() const;
    // Clears the bit while the item exists and holds it; the fields always.
    void release_reserved_item();
    bool has_reserved_item(int32_t item) const { return reserved_item == item; }
    bool has_reserved_spot(int32_t item, int32_t n) const
    {
        return reserved_item == item && reserved_spot == n;
    }
    int32_t reserved_item_number() const { return reserved_item; }
    int32_t reserved_spot_number() const { return reserved_spot; }

    // ---- pool tiles (Unit_pool.cpp)
    // A free place of a facility of the pool tile under the unit: the tile
    // (1-based index of the pool's grid), the facility, the place's group
    // and interaction; water-side (even) places with in_water 1, land-side
    // (odd) ones with 0. 1 when found.
    int32_t choose_pool_spot(int32_t& tile, int32_t& item, int32_t& group, int32_t& interaction,
                             int32_t in_water);
    int32_t pool_exit_cell(int32_t& x, int32_t& y);
    // Ends a pool-tile binding; nothing without one.
    void force_end_pool_interaction();

    // ---- waiting lines (Unit_line.cpp)
    // The cell centre (height 0) of the place the unit would take in the
    // line at head (hx, hy) running `degrees` from it; 0 when none.
    int32_t line_target_cell(int32_t hx, int32_t hy, D3DVECTOR& out, int32_t degrees) const;
    // Takes (or keeps) a place; the centre of the reserved place's cell.
    int32_t line_take_place(int32_t hx, int32_t hy, D3DVECTOR& out, int32_t degrees);
    // The reserved place moves up when the place ahead is free.
    void line_advance();
    void line_move_up();
    bool line_is_first() const { return line_place == 1; }
    bool in_line() const { return line_place != 0; }
    void leave_line();
    int32_t line_moved_flag() const { return line_moved; }

    // ---- paths (UnitPath.cpp)
    bool has_path() const { return route.has_points(); }
    // The unit's shared search result: one for all units.
    static GridPathResult& shared_path();

    // ---- the tick (Unit_tick.cpp, Unit_walk.cpp, Unit_group.cpp)
    int tick();
    int start_state_anim();
    int anim_step();
    int face_target_direction();
    int update_look_at();
    void update_visibility();
    void disturb_water(int32_t strong, int32_t splash);
    // 30.4 for a strong splash; else 0.3, less for ticks below 50 ms.
    static float splash_strength(int32_t strong, uint32_t tick_ms);
    float movement_speed() const;
    static D3DVECTOR group_slot_position(const D3DVECTOR& leader, float heading,
                                         int32_t member_count, int32_t place);

    // ---- save and load (Unit_save.cpp)
    // The record image as saved, pointer slots written 1 or 0.
    void fill_record(UnitRecord& out) const;

protected:
    // The kind's word that names its work item; none in the base.
    virtual int32_t* work_item_word() { return nullptr; }
    int save_block(File& file, const void* block, int32_t n);
    int load_block(File& file, void* block, int32_t n);

    // A saved unit as read and checked, not yet taken: a kind reads its own
    // block behind it before the unit takes either, so that a refused read
    // leaves the unit as it was.
    struct SavedUnit
    {
        SavedUnit();
        ~SavedUnit();
        UnitRecord record{};
        std::unique_ptr<OrderQueue> queue;
        UnitPathRecord path{};
        std::unique_ptr<PathPointList> points;
        std::unique_ptr<uint8_t[]> clothes[8];
        int32_t world_number = 0;
    };
    bool read_saved(File& file, SavedUnit& out);
    void take_saved(SavedUnit& in);

private:
    void free_owned();
    // The point at an offset from an item and the direction of one of its
    // interactions; false when the item does not exist.
    static bool item_spot(int32_t item, int32_t spot, int32_t dx, int32_t dy, D3DVECTOR& at,
                          float& heading);
};

// The game time an action or step noted; 0 stays "not begun".
inline uint32_t unit_time_stamp(uint32_t now)
{
    return now != 0 ? now : 1;
}
