// One placed item: a game object with an item definition, a place in the
// world (world, sector, scene, firm, floor, room, area, layout, cells), an
// actor for its model and the attachments its definition asks for. The
// concrete item classes derive from it; every one has the 74 operations
// below (the root's 22, then the item's 52), in this order.
//
// The saved body is the fields from the object kind on, 316 bytes in a
// fixed layout (`body_size`); pointer words there only say whether a block
// follows, so they are written 1 or 0 and rebuilt on load.
#pragma once

#include "en3d/GameObject.h"
#include "world/World.h"

#include <cstdint>
#include <cstring>
#include <memory>

class Actor;
class File;
class Firm;
class Item;
class Floor;
class Layout;
class Light;
class ParticleEmitter;
class Room;
class SceneSector;
class UsageRecord;
struct InteractionRef;
struct ItemDef;

// The dye of a dyed item: dye number (0 = none) and its colour.
struct ItemDyeRecord
{
    uint16_t number = 0;
    uint16_t red = 0;
    uint16_t green = 0;
    uint16_t blue = 0;
};
static_assert(sizeof(ItemDyeRecord) == 8);

// One pickable slot of an item, also the slots of its pick groups.
struct PickableEntry
{
    uint16_t default_def = 0; // the definition the slot returns to
    uint16_t current_def = 0; // 0 = empty
    int32_t item = 0;         // the item in the slot
    int32_t unit = 0;         // the unit that took it
};
static_assert(sizeof(PickableEntry) == 12);

// One pick group of an item with its slots.
struct PickGroupEntry
{
    uint16_t holder_def = 0; // low 16 bits of the holder's definition number
    uint8_t group = 0;       // 1-based
    uint8_t slot_count = 0;
    std::unique_ptr<PickableEntry[]> slots;
};

class Item : public GameObject
{
public:
    static constexpr int32_t body_size = 316;
    static constexpr int32_t anim_name_size = 33;
    static constexpr int32_t texture_control_name_size = 65;
    static constexpr int32_t emitter_count = 6;

    // Saved body, in body order.
    int32_t def_number = 0; // 1-based "item" record
    int32_t number = 0;     // own number in the item list; 0 outside it
    int32_t firm = 0;       // the numbers name nothing when out of range
    int32_t layout = 0;
    int32_t room_area = 0;
    int32_t floor = 0;
    int32_t room = 0;
    int32_t item_set = 0;
    int32_t layout_placed = 0; // 0: area rectangles from the cell rectangle
    int32_t near_cull = 0;     // culled at the near unit distance
    int32_t light_number = 0;  // entry in the lens-flare list
    int32_t place = 0;         // place on the town map
    uint32_t occupied_groups = 0;
    uint32_t reserved_groups = 0;
    uint8_t idle_state = 0;
    uint8_t current_group = 0;
    uint8_t group_stack[3] = {};
    uint8_t selected_group = 0;
    std::unique_ptr<ItemDyeRecord> dye;
    int32_t holder = 0;     // the item that carries this one
    int32_t owner_unit = 0; // the unit an attachment item hangs on
    uint8_t pickables_built = 0;
    uint16_t pickable_count = 0;
    uint16_t pick_group_count = 0;
    std::unique_ptr<PickableEntry[]> pickables;
    std::unique_ptr<PickGroupEntry[]> pick_groups;
    uint8_t spare115[66] = {}; // the classes' own; saved as it stands
    int32_t rect_x1 = 0;       // cell rectangle, inclusive
    int32_t rect_x2 = 0;
    int32_t rect_y1 = 0;
    int32_t rect_y2 = 0;
    int32_t creation_day = 0;
    uint8_t spare201[8] = {}; // cleared on load
    uint8_t picked_up = 0;
    uint8_t cells_reserved = 0;
    uint8_t cells_marked = 0;
    Actor* actor = nullptr;
    int32_t model_variant = 0;
    int32_t anim_id = 0;
    uint32_t anim_start = 0;
    std::unique_ptr<char[]> anim_name; // anim_name_size bytes
    int32_t model_loaded = 0;
    int32_t model_word236 = 0;
    int32_t model_job_state = 0;
    int32_t hidden = 0;
    int32_t texture_control = 0;
    // The texture-control name a sector's script gave the item; empty for
    // none. Scenery only, which no save holds.
    char texture_control_name[texture_control_name_size] = {};
    float traffic_value = 0.0f;
    int32_t emitters[emitter_count] = {}; // definition, use and spawned effects
    uint8_t effects_suppressed = 0;
    uint8_t use_effect_flags[2] = {};
    uint8_t spare283 = 0;
    int32_t sound = 0;
    int32_t sound_channel = 0;
    // The definition found to have no sound, so that the tick does not
    // look it up again; never saved.
    int32_t silent_def = no_def;
    World* world = nullptr;
    SceneSector* scene = nullptr;
    WorldLink<Item> sector_link;
    int32_t sector_list = 0; // 1 or 2: which of the sector's lists; 0 unlinked
    // A build cursor's preview: in the list for the set checks alone, so
    // the game's walkers of the list pass it by and no save holds it.
    uint8_t ghost = 0;

    Item() = default;
    // The `delete` operation: each class's destructor runs its own deinit,
    // so every deinit must be safe to run again.
    ~Item() override;

    // The root's operations that items replace.
    void deinit() override;
    void set_position(float x, float y, float z) override;
    void relocate(float x, float y, float z) override;
    void set_direction(float angle) override;
    void set_scale(float s) override;
    int view_distance(const Camera* camera, float& distance) override;
    bool visible_in_pass(const Camera* camera, int pass) override;

    // The item's own operations, in table order.
    virtual void init(int32_t def);
    virtual void refresh_attachments();
    virtual void refresh_children();
    virtual bool type_flag();
    virtual bool is_available();
    virtual UsageRecord* linked_object() { return nullptr; }
    // How much it is used, for the floor's choices that favour the less used:
    // its users today by its usage record; 0 for the kinds that keep none.
    virtual int32_t usage_weight();
    virtual void add_staff() {}
    virtual void on_firm_closed() {}
    virtual void on_firm_opened() {}
    virtual void replace_staff() {}
    virtual void on_use_anim(int32_t, int32_t, int32_t) {}
    // What apply_settings and copy_settings_from take over, by flag bit; one
    // set of flags serves every class.
    static constexpr uint32_t settings_light = 1u << 1;   // a lamp's light values
    static constexpr uint32_t settings_texture = 1u << 2; // the texture number
    static constexpr uint32_t settings_dye = 1u << 3;
    static constexpr uint32_t settings_offset = 1u << 4; // the height on the wall
    virtual int apply_settings(uint32_t flags);
    virtual int copy_settings_from(Item* item, uint32_t flags);
    virtual int32_t pick_interaction(int32_t type);
    virtual int32_t pick_interaction_any(int32_t type);
    virtual int32_t price() { return 0; }
    virtual int32_t set_price(int32_t) { return 0; }
    virtual void on_use_changed(int32_t) {}
    virtual void store_pick_mask(InteractionRef* record);
    virtual void script_command(uint8_t, const uint8_t*) {}
    virtual void play_default_anim();
    virtual bool has_pickables() { return true; }
    virtual bool has_pick_groups() { return true; }
    virtual void refresh_appearance() {}
    virtual void create_effects();
    virtual void release_effects();
    virtual void update_effects();
    virtual void prune_effects();
    virtual void set_effects_scene(SceneSector* scene);
    virtual void create_light();
    virtual void wait_model_ready();
    virtual void model_job_step();
    virtual void model_job_cancel();
    virtual void release_actor();
    virtual void set_model_level(int32_t variant);
    virtual void load_model();
    virtual void request_model();
    virtual void model_step();
    virtual bool model_idle();
    virtual void cancel_model();
    virtual void unload_model();
    virtual void on_model_placed() {}
    virtual void on_model_unload() {}
    virtual void on_scene_changed(SceneSector*) {}
    virtual void spare_hook1() {}
    virtual void spare_hook2() {}
    virtual void spare_hook3(int32_t) {}
    virtual void spare_hook4(int32_t) {}
    virtual void restore_anim();
    // The body, then dye, pickables, groups with their slots and the
    // animation name where there are any; 1 on success, 0 on a failed
    // write or read (the item keeps what was read up to there).
    virtual int save(File& file);
    virtual int load(File& file);
    // The empty block that a class without fields of its own saves and loads.
    static int save_empty_block(File& file);
    static int load_empty_block(File& file);

    // Life cycle.
    void destroy();
    // Makes this item the room's copy of a layout item.
    void init_from_record(const Item& layout_item, const Room& room);

    // Placement.
    void set_world(World* w);
    void refresh_scene_pos();
    void set_sector(WorldSector* sector);
    SceneSector* scene_of();
    void set_scene(SceneSector* s);
    void detach_scene(SceneSector* s);
    void set_rect_fields(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    // State.
    void set_highlight(bool on);
    void set_hidden(bool on);
    void enable_effects(bool on);
    bool should_load() const;
    bool should_unload() const;
    bool holder_exists() const;

    // Queries.
    const ItemDef* def() const;
    int32_t type_id() const;
    bool type_id_is(int32_t id) const { return type_id() == id; }
    int32_t class_id() const;
    bool is_swing_door_any() const;
    bool is_saveable() const;
    int not_opposite_to(int32_t item_number) const;
    bool has_use_grid() const;
    int use_state(int32_t x, int32_t y) const;
    int area_rect(int32_t n, int32_t floor_number, int32_t& x1, int32_t& y1, int32_t& x2,
                  int32_t& y2) const;
    bool overlaps_item(const Item& other) const;
    bool overlaps_item2(const Item& other) const;
    bool rect_inside(const Item& other) const;
    bool footprint_inside(const Item& other) const;
    // Entry of the definition's texture-change set applied to the actor
    // (with the definition queries).
    void apply_texture_change(int32_t group, const char* entry);

    // The places the numbers name; null where they name nothing.
    Firm* firm_of() const;
    Floor* floor_of() const;
    Room* room_of() const;
    Layout* layout_of() const;

    // Model and actor.
    // The model variant of "itemml" for a position (0 init, 1 units); 0
    // when the item's type names no row.
    int32_t class_value(int32_t position) const;
    int32_t class_value_1() const { return class_value(1); }
    // The actor of the current variant's model, set up for drawing; none
    // when the model did not load.
    void build_actor();
    // The model's sphere, or the definition's own shape, on the actor.
    void setup_collision();
    // Starts the named animation (play mode 1 loops); with recollect the
    // actor collects its planes again.
    void play_anim(const char* name, uint8_t mode, bool recollect);
    // Game time left of the current animation; 0 without one.
    uint32_t anim_time_left() const;
    // The sound "<code after its last \>_<animation>", or none.
    void play_anim_sound(const char* anim);
    void alloc_anim_name();
    void free_anim_name();

    // Effects, light, sound and dye.
    // The sound that an ended one-shot leaves, so that it is not played again.
    static constexpr int32_t sound_done = -1;
    static constexpr int32_t no_def = INT32_MIN;
    // Use effect n (1 or 2): started (an emitter number, or 0) and stopped,
    // at once or left to fade (1 when there was an emitter).
    int32_t start_use_effect(int32_t n, bool restart);
    int32_t stop_use_effect(int32_t n, bool at_once);
    bool use_effect_on(int32_t n) const;
    // A particle system a unit starts at the item, in one of two slots; a
    // third replaces the older. The emitter number, or 0.
    int32_t spawn_effect(ParticleEmitter* system, const D3DVECTOR& offset, float direction,
                         uint32_t a, uint32_t b, int32_t attach);
    // The spawned effects stop emitting and end by themselves.
    void release_spawned_effects();
    void release_light();
    bool has_light() const;
    // The scene light of the item's lens-flare object, or none.
    Light* light() const;
    void mark_light_dirty();
    // Sound row s on the item's channel: 1 when in hearing range, 0 when
    // already playing or out of range (then it starts when in range).
    int32_t play_sound(int32_t s);
    void stop_sound(bool forget = true);
    // The sound while its channel still plays it, else 0.
    int32_t current_sound();
    bool in_hearing_range() const;
    void update_ambient_sound();
    void update_glow();
    // The dye record: made on the first dye, kept until deinit.
    bool itemdye_has() const { return dye != nullptr; }
    int32_t itemdye_current() const { return dye ? dye->number : 0; }
    // Dye number n of "dyecolor", 0 for white; the current number and
    // numbers outside the table change nothing.
    void itemdye_apply(int32_t n);
    // False without a record; values are clamped to 0..255.
    bool itemdye_set_colour(int32_t r, int32_t g, int32_t b);
    bool itemdye_get_colour(int32_t& r, int32_t& g, int32_t& b) const;
    void itemdye_create();
    void itemdye_release();
    // The colour into the dyeable materials of the actor's mesh.
    void itemdye_apply_colours();
    // Definition effect k (0..3) made for the actor; its emitter number or 0.
    int32_t create_def_effect(int32_t k);

    // Pickables and groups.
    // Pickable i is 1-based; an i outside 1..count gives none, 0 or false.
    // Builds the definition's pickables once; run by init.
    void itempick_init();
    // Every pickable item leaves the item list, last first; the array goes.
    void itempick_release();
    // Every slot gets its default definition back and is put back by its
    // unit (when the has_pickables slot says the item has them).
    void itempick_refresh_all();
    // Every pickable placed again, last first (after a move or turn).
    void itempick_replace_all();
    PickableEntry* itempick_get(int32_t i) const;
    int32_t itempick_code(int32_t i) const;
    int32_t itempick_default(int32_t i) const;
    int32_t itempick_item_of(int32_t i) const;
    // The slot holds an item that no unit has taken.
    bool itempick_present(int32_t i) const;
    // Slot i has a current definition and no unit holds its item.
    bool itempick_is_free(int32_t i) const { return itempick_present(i); }
    // The pickables whose holding unit no longer exists (or never did).
    int32_t itempick_count_free() const;
    // The slot's item becomes one of definition d (0 empties it); true.
    bool itempick_set(int32_t i, int32_t d);
    // The pickable item's model variant for a position of "itemml".
    void itempick_set_model_level(int32_t i, int32_t position);
    // The pickable item at its place on this item.
    void itempick_place(int32_t i);
    // A unit took pickable i (hidden) or put it back (shown).
    void itempick_set_holder(int32_t i, int32_t unit);
    void itempick_clear_holder(int32_t i, bool keep_anim);

    // One entry of a pickable or a group slot.
    // Default and current definition d and a new item of it (none for 0).
    static void itempick_entry_init(PickableEntry& e, int32_t d);
    // The item leaves the list; its unit's needs and carried items clear.
    static void itempick_entry_release(PickableEntry& e);
    // When the unit and the item exist: the unit holds it, it is hidden.
    static void itempick_entry_set_holder(PickableEntry& e, int32_t unit);
    // When the item exists: no unit holds it and it shows; unless kept, its
    // actor fades in again.
    static void itempick_entry_clear_holder(PickableEntry& e, bool keep_anim);
    // A new item of definition d in place of the current one (none for 0);
    // nothing when d is the current one.
    static void itempick_entry_change_code(PickableEntry& e, int32_t d);
    static bool itempick_entry_is_free(const PickableEntry& e);
    // Holders whose pickables stand on top of them (tables and the like).
    static bool itempick_stacks_on(int32_t holder_def);

    // Interaction positions, waiting points and facing items.
    // Positions are numbered 1..interact_count(); groups 1..32 are bit g - 1
    // of the occupied and reserved masks. Queries give 0 (false) for a
    // position or group out of range.
    static constexpr int32_t max_groups = 32;
    // A choice among positions collects at most this many.
    static constexpr int32_t max_pick_candidates = 16;
    // The random facing searches collect at most this many items.
    static constexpr int32_t max_facing_candidates = 10;
    // The idle/die byte of swinging doors.
    static constexpr uint8_t state_idle = 0;
    static constexpr uint8_t state_die = 1;

    int32_t interact_count() const;
    bool interaction_has_kind(int32_t n, int32_t type) const;
    // The cells position n covers on that floor, inclusive; 1, with the
    // outputs untouched when the floor does not exist or n names nothing.
    int interact_rect(int32_t n, int32_t floor_number, int32_t& x1, int32_t& y1, int32_t& x2,
                      int32_t& y2) const;
    // The way a unit faces at position n: 0, 90, 180 or 270 degrees.
    int32_t interact_direction(int32_t n) const;
    // Position n can be used now: it exists, its group is not occupied, the
    // item is not picked up and, for the items that need one, the line
    // between the position and the item is clear.
    bool interact_target(int32_t n) const;
    // A door that must stand open before a unit passes (types 67, 69 and
    // 71 to 75), and whether it does (door state 2).
    bool is_door() const;
    bool door_is_open() const;
    bool group_free(int32_t g) const;
    bool group_occupied(int32_t g) const;
    void set_group_occupied(int32_t g);
    void clear_group_occupied(int32_t g);
    bool group_unreserved(int32_t g) const;
    bool group_reserved(int32_t g) const;
    void set_group_reserved(int32_t g);
    void clear_group_reserved(int32_t g);
    // The group of position n; 0 out of range.
    int32_t interaction_group(int32_t n) const;
    bool interaction_occupied(int32_t n) const;
    bool interact_free(int32_t n) const;
    bool interaction_reserved(int32_t n) const;
    int reserve_interaction(int32_t n);
    int unreserve_interaction(int32_t n);
    // Occupying and releasing tell the item's class (on_use_changed);
    // releasing also returns the item to its default animation.
    int occupy_interaction(int32_t n);
    int release_interaction(int32_t n);
    // Some occupied or reserved group has a position whose interaction type
    // keeps the item busy (every staff kind but "ADDSTAFF").
    bool is_in_use() const;
    int32_t pick_interaction_group1() { return pick_interaction(1); }

    // The group stack: up to three groups in the order they were entered.
    void push_group(int32_t g);
    int32_t pop_group();
    int32_t remove_group(int32_t g);
    bool has_group(int32_t g) const;
    int32_t group_count() const;
    void set_current_group(int32_t g) { current_group = static_cast<uint8_t>(g); }
    void enter_interaction_group(int32_t n);
    int32_t leave_interaction_group(int32_t n);
    bool interaction_in_stack(int32_t n) const;
    bool interaction_is_current(int32_t n) const;
    bool interaction_in_current_group(int32_t n) const;
    void set_selected_group(int32_t g) { selected_group = static_cast<uint8_t>(g); }
    void select_interaction_group(int32_t n);
    bool interaction_is_selected(int32_t n) const;

    // The item plays the animation that goes with what the unit (by number)
    // plays at position n; flag 0 returns it to its default animation.
    void hand_over_animation(int32_t n, int32_t flag, int32_t unit);

    // The first member of the item's set (in member order) with a free
    // position of the interaction type; its item number, 0 when none.
    int32_t set_first_free_class11();
    int32_t set_first_free_of_class(int32_t item_class, int32_t interaction_type);
    int32_t set_first_free_of_type(int32_t type_id, int32_t interaction_type);

    // Where a unit waits for position n: the centre of the free cell
    // farthest from it (at least 3 cells) in the line behind it. 1 when
    // found; the facing (degrees) is set whenever the floor exists.
    int approach_point(int32_t n, float& wx, float& wy, int32_t& facing) const;
    // In the line behind position n: the nearest usable item of the class,
    // the farthest of the type id; 0 when none.
    int32_t facing_item_of_class(int32_t n, int32_t item_class) const;
    int32_t facing_item_of_type(int32_t n, int32_t type_id) const;
    // One of the answers over all positions, at random; 0 when none.
    int32_t random_facing_item_of_class(int32_t item_class) const;
    int32_t random_facing_item_of_type(int32_t type_id) const;

    // Swinging doors: item type ids 67, 69 and 71 to 75.
    bool is_swing_door() const;
    // Stored for every item; a swinging door marks its cells and plays
    // "F_IDLE" in the idle state, releases them and plays "F_DIE" in the
    // die state.
    void set_idle_state(uint8_t state);
    uint8_t get_idle_state() const { return idle_state; }
    bool idle_state_is(uint8_t value) const { return idle_state == value; }

    // Staff and usage.
    // Over the members of the item's set, in set order (0 without a set):
    // seats of item class 2 free and taken, and one free seat at random.
    int32_t set_free_class2_count() const;
    int32_t set_used_class2_count() const;
    int32_t set_random_free_class2() const;
    // Empties the first seat slot, among the set's members of type 2, that
    // serves the unit and holds a free item.
    void clear_seat_pickable(int32_t unit);
    // A random position of interaction type 26; 0 when none.
    int32_t random_interaction_of_kind26() const;

    // Dining tables and the seats of their set: seats of item class 11 hold
    // one place, benches of class 8 and type 25 two.
    // The member holding seat n, and which side of a bench it is (1 or 2;
    // left as it was for a bench whose seats start at 2 or 4); 0 and side 0
    // when no member reaches seat n.
    int32_t set_seat_item(int32_t n, int32_t& side) const;
    // The rank (1-based) among the positions of interaction type 3, 5, 6 or
    // 8 of the one whose cells hold the unit's cell; 0 when none.
    int32_t unit_interaction_slot(int32_t unit) const;
    // A companion of the unit sitting across the table from it; 0 when none.
    int32_t facing_partner(int32_t unit) const;
    // One of the first four positions of interaction type `type` that
    // belong to the unit's seat, at random; 0 when none.
    int32_t place_for_unit(int32_t unit, int32_t type) const;

    // No unit uses the item now.
    bool is_unused() const { return !is_in_use(); }

    // Units pass: true for every item but a swinging door that is not opened.
    bool door_passable() const;
    // No cell of the item's rectangle holds a unit or an occupancy count.
    bool cells_free() const;
    // The first cell of position 1 as a world point, and the position's
    // direction (degrees), which is also returned; 0 and the outputs
    // untouched without the position or the floor.
    int32_t first_interaction_point(float& wx, float& wy, int32_t& direction) const;

    // A performance prop keeps its prop row and its stage's item number in
    // the first eight spare body bytes (body offsets 115 and 119), so that an
    // item of any class can be a prop; they are saved with the body.
    int32_t prop_row() const { return spare_word(0); }
    int32_t prop_stage() const { return spare_word(4); }
    void set_prop_row(int32_t row) { set_spare_word(0, row); }
    void set_prop_stage(int32_t stage) { set_spare_word(4, stage); }
    int32_t spare_word(int at) const
    {
        int32_t v = 0;
        std::memcpy(&v, spare115 + at, sizeof v);
        return v;
    }
    void set_spare_word(int at, int32_t v) { std::memcpy(spare115 + at, &v, sizeof v); }

    // The last item of type 113 in the room that shares this item's room
    // area, remembered as the screen of a controller of type 114; its
    // number, 0 when none (always outside a room).
    int32_t find_room_item_type113();
    // Pickable slots 1 and 2 are the places a guest puts things down; a
    // slot beyond the item's count is no place, and holds nothing.
    // The item has pickables and slot 1 or 2 is an empty place.
    bool has_free_pickable_place() const;
    // No pickables, or slots 1 and 2 both hold nothing.
    bool pickable_places_empty() const;
    // Slots 1 and 2 emptied, when the item has pickables.
    void itempick_clear_first_two();
};
