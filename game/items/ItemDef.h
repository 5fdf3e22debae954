// The item definition record of table "item" and the records its pooled
// blocks hold: interaction positions, pickable items and groups, the light,
// road lanes with their points and traffic lights, and restrict areas.
//
// Every record is also its cache image. Its 32-bit reference slots are 0 in
// memory and in caches: the names and blocks they stand for are kept by the
// table, one ItemDefParts per record, reached through ItemDef::parts and the
// block accessors below.
#pragma once

#include "tables/RecordTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#pragma pack(push, 1)
// One interaction position.
struct ItemInteract
{
    float x1;             // 0: offsets from the item's position before rotation
    float y1;             // 4
    float x2;             // 8
    float y2;             // 12
    float direction;      // 16: radians, added to the item's direction
    int32_t group;        // 20: 1..32
    uint32_t type_code;   // 24: slot, 0
    int32_t type;         // 28: "itemityp" record
    uint32_t script_code; // 32: slot, 0
    int32_t script;       // 36: "inscr" record
};
static_assert(sizeof(ItemInteract) == 40, "interaction records are 40 bytes");

// A pickable item (number: "item" record) or a pickable group (number:
// "itempickgrp" record).
struct ItemPickable
{
    uint32_t code;   // 0: slot, 0
    int32_t number;  // 4
    float x;         // 8
    float y;         // 12
    float direction; // 16: radians
};
static_assert(sizeof(ItemPickable) == 20, "pickable records are 20 bytes");

struct ItemLightBlock
{
    enum : uint8_t
    {
        no_attenuation = 0,
        random_attenuation = 1,
        linear_attenuation = 2,
    };
    int8_t type;         // 0
    uint8_t attenuation; // 1
    uint8_t red;         // 2
    uint8_t green;       // 3
    uint8_t blue;        // 4
    uint8_t alpha;       // 5
    float x;             // 6
    float y;             // 10
    float z;             // 14
    float h_angle;       // 18: radians
    float v_angle;       // 22: radians
    float att0;          // 26
    float att1;          // 30
    float att2;          // 34
    float radius;        // 38
};
static_assert(sizeof(ItemLightBlock) == 42, "light blocks are 42 bytes");

struct ItemRoadPoint
{
    enum : int32_t
    {
        walker = 1,
        car = 2,
    };
    float x; // 0: in the item's own frame
    float y;
    float z;
    int32_t type; // 12: 0 when the name was not known
};
static_assert(sizeof(ItemRoadPoint) == 16, "road points are 16 bytes");

struct ItemRoadLane
{
    static constexpr int32_t always_on = 99;
    int32_t number;      // 0: 1-based position, or always_on
    int32_t point_count; // 4
    uint32_t from;       // 8: slots, 0; the arrays are in ItemLaneArrays
    uint32_t to;         // 12
    uint32_t speed;      // 16
    int32_t light_count; // 20
    uint32_t lights;     // 24: slot, 0
};
static_assert(sizeof(ItemRoadLane) == 28, "road lanes are 28 bytes");

struct ItemTrafficLight
{
    enum : int32_t
    {
        car = 1,
        walker = 2,
    };
    float x; // 0
    float y;
    float z;
    float direction; // 12: radians
    int32_t type;    // 16
};
static_assert(sizeof(ItemTrafficLight) == 20, "traffic lights are 20 bytes");

struct ItemRoadBlock
{
    int32_t point_count; // 0
    uint32_t points;     // 4: slot, 0
    int32_t lane_count;  // 8
    uint32_t lanes;      // 12: slot, 0
    int32_t light_count; // 16
    uint32_t lights;     // 20: slot, 0
};
static_assert(sizeof(ItemRoadBlock) == 24, "road lane blocks are 24 bytes");

struct ItemRestrictBlock
{
    int32_t count;           // 0
    uint32_t x1, y1, x2, y2; // 4: slots, 0
    uint32_t type;           // 20: slot, 0
};
static_assert(sizeof(ItemRestrictBlock) == 24, "restrict area blocks are 24 bytes");
#pragma pack(pop)

// The arrays of one lane: point_count entries of from, to and speed,
// light_count traffic light numbers.
struct ItemLaneArrays
{
    int32_t* from = nullptr; // 1-based into the road's points
    int32_t* to = nullptr;
    float* speed = nullptr; // 0 or less keeps the path graph's speed
    int32_t* lights = nullptr;
};

struct ItemRoadParts
{
    ItemRoadBlock* block = nullptr; // null: the definition has no road lanes
    ItemRoadPoint* points = nullptr;
    ItemRoadLane* lanes = nullptr;
    ItemLaneArrays* lane_arrays = nullptr; // one per lane
    ItemTrafficLight* lights = nullptr;
};

struct ItemRestrictAreas
{
    ItemRestrictBlock* block = nullptr; // null: no restrict areas
    float* x1 = nullptr;
    float* y1 = nullptr;
    float* x2 = nullptr;
    float* y2 = nullptr;
    int32_t* type = nullptr;

    int32_t count() const { return block ? block->count : 0; }
};

// What a definition's reference slots stand for. Blocks come from the
// table's pool, names from the persistent name store, so both last until
// the table is unloaded. The codes are read by the link step only.
struct ItemDefParts
{
    static constexpr int levels = 4;
    static constexpr int emitters = 4;

    // Codes the link step turns into numbers.
    const char* class_code = nullptr;
    const char* type_code = nullptr;
    const char* texture_change_code = nullptr;
    const char* light_time_code = nullptr;
    std::vector<const char*> interact_type_codes;   // one per interaction
    std::vector<const char*> interact_script_codes; // one per interaction
    std::vector<const char*> pickable_codes;        // one per pickable item
    std::vector<const char*> group_codes;           // one per pickable group

    const char* model_folder = nullptr; // "ITEM\..." or "USERDATA\"
    const char* model_file = nullptr;
    const char* display_name = nullptr;
    const char* message_name = nullptr;
    const char* description = nullptr;
    const char* default_action = nullptr;
    const char* level_models[levels] = {}; // levels 1..4
    const char* level_anims[levels] = {};
    const char* emitter_names[emitters] = {};
    const char* emitter_prefixes[emitters] = {};
    const char* emitter_suffixes[emitters] = {};

    ItemInteract* interacts = nullptr; // interact_count of them
    ItemPickable* pickables = nullptr; // pickable_count
    ItemPickable* groups = nullptr;    // group_count
    ItemLightBlock* light = nullptr;
    ItemRoadParts road;
    ItemRestrictAreas restrict_areas;
};

#pragma pack(push, 1)
struct ItemDef
{
    static constexpr int max_levels = 4;
    static constexpr int max_blur_vertices = 5;
    static constexpr int emitters = 4;
    static constexpr int max_pickables = 32;
    static constexpr int32_t user_item_number = 10000;

    // flags
    static constexpr uint8_t need_collision = 0x01;
    static constexpr uint8_t modify_camera = 0x02;
    static constexpr uint8_t enlarge_scene_sector = 0x04;
    static constexpr uint8_t has_anti_portal = 0x08;
    static constexpr uint8_t has_path = 0x10;
    static constexpr uint8_t random_start_animation = 0x20;
    static constexpr uint8_t has_dye = 0x40;
    static constexpr uint8_t no_check_with_wall_item = 0x80;
    // flags2
    static constexpr uint8_t no_check_with_ceiling_item = 0x01;

    enum : int32_t
    {
        collision_none = 0,
        collision_sphere = 1,
        collision_box = 2,
        collision_cylinder = 3,
    };
    enum : uint8_t
    {
        usage_both = 0,
        usage_ai = 1,
        usage_main = 2,
    };
    enum : uint8_t
    {
        style_none = 0,
        style_modern = 1,
        style_classic = 2,
        style_western = 3,
        style_oriental = 4,
    };
    static constexpr uint32_t lod_all = 4095;

    RecordHeader head;                          // 0: name = the first 32 characters of the code
    int32_t item_number;                        // 35: 10000 and above for user data
    uint32_t class_code_slot;                   // 39: slot, 0
    uint32_t type_code_slot;                    // 43: slot, 0
    int16_t class_id;                           // 47: "itemclas" record
    int16_t type_id;                            // 49: "itemtype" record
    uint8_t reserved1[4];                       // 51
    uint32_t model_folder_slot;                 // 55: slot, 0
    uint32_t model_file_slot;                   // 59: slot, 0
    int16_t main_model;                         // 63: model table entry, after load
    int16_t attach_bone;                        // 65: bone code 0..6
    int32_t user_pack;                          // 67: 0 for the game's own data
    int32_t effects_uses;                       // 71: run time
    uint32_t display_name_slot;                 // 75: slot, 0
    uint32_t message_name_slot;                 // 79: slot, 0
    uint32_t description_slot;                  // 83: slot, 0
    float tall;                                 // 87
    float camera_zoom;                          // 91
    int32_t quality;                            // 95: 20..100
    int32_t cost;                               // 99
    int32_t maintenance;                        // 103: monthly
    uint8_t reserved2[4];                       // 107
    int32_t model_levels;                       // 111: extra levels, 0..4
    uint32_t level_model_slots[max_levels];     // 115: slots, 0
    uint32_t level_anim_slots[max_levels];      // 131: slots, 0
    int32_t level_uses[max_levels + 1];         // 147: run time, levels 0..4
    int32_t level_anim_entries[max_levels + 1]; // 167: run time
    uint8_t effects_state;                      // 187: run time
    uint8_t level_states[max_levels + 1];       // 188: run time
    int16_t blur_vertex_count;                  // 193: 0..5
    char blur_texture[33];                      // 195
    float blur_vertices[max_blur_vertices][3];  // 228
    uint32_t lod_mask;                          // 288
    uint32_t road_slot;                         // 292: slot, 0
    uint32_t emitter_name_slots[emitters];      // 296: slots, 0
    float emitter_positions[emitters][3];       // 312
    float emitter_directions[emitters];         // 360
    int32_t emitter_handles[emitters];          // 376: run time
    int8_t emitter_lock_types[emitters];        // 392
    uint16_t emitter_model_masks[emitters];     // 396: bit n for model level n
    int32_t emitter_bone;                       // 404
    int32_t emitter_name_modes[emitters];       // 408: 0 whole name, 1 prefix and suffix
    uint32_t emitter_prefix_slots[emitters];    // 424: slots, 0
    uint32_t emitter_suffix_slots[emitters];    // 440: slots, 0
    uint32_t light_slot;                        // 456: slot, 0
    int32_t transparency;                       // 460
    int16_t anti_portal_percentage;             // 464
    uint8_t flags;                              // 466
    uint8_t flags2;                             // 467
    int8_t self_illumination;                   // 468
    uint8_t usage;                              // 469
    int32_t shadow_cast_level;                  // 470
    int32_t shadow_receive_level;               // 474
    int32_t collision_type;                     // 478
    float sphere[4];                            // 482: centre x, y, z, radius
    float box[6];                               // 498: lower x, y, z, upper x, y, z
    float cylinder[5];                          // 522: centre x, y, z, radius, height
    int32_t sounds[3];                          // 542: "SOUND" numbers
    int32_t interact_count;                     // 554
    uint32_t interacts_slot;                    // 558: slot, 0
    int32_t pickable_count;                     // 562: 0..32
    uint32_t pickables_slot;                    // 566: slot, 0
    int32_t group_count;                        // 570: 0..32
    uint32_t groups_slot;                       // 574: slot, 0
    uint32_t group_mask;                        // 578: bit g - 1 per interaction group g
    uint32_t restrict_slot;                     // 582: slot, 0
    int32_t physical;                           // 586: 1 when the values are given
    float physical_values[9];                   // 590
    uint32_t texture_change_code_slot;          // 626: slot, 0
    int32_t texture_change;                     // 630: "tmchange" record
    int32_t grid_row;                           // 634: "itemgrid" record
    uint8_t style;                              // 638
    uint32_t light_time_code_slot;              // 639: slot, 0
    int32_t light_time_number;                  // 643: -1 the type's, 0 none, else "lighttime"
    uint32_t default_action_slot;               // 647: slot, 0
    uint8_t need_unlock;                        // 651
    uint8_t extra_guest_room;                   // 652

    // The parts kept for this record by item_res; an empty set for a
    // record item_res does not hold.
    const ItemDefParts& parts() const;
    // Block entries, 0-based; null out of range or without the block.
    const ItemInteract* interact(int32_t i) const;
    const ItemPickable* pickable(int32_t i) const;
    const ItemPickable* group(int32_t i) const;
    const ItemLightBlock* light() const { return parts().light; }
    const ItemRoadParts& road() const { return parts().road; }
    const ItemRestrictAreas& restrict_areas() const { return parts().restrict_areas; }
    bool has_flag(uint8_t f) const { return (flags & f) != 0; }

    // Queries.
    // Directions are one-byte angles; only 0, 64, 128 and 192 are turns.
    static constexpr uint8_t dir_0 = 0;
    static constexpr uint8_t dir_90 = 64;
    static constexpr uint8_t dir_180 = 128;
    static constexpr uint8_t dir_270 = 192;

    // Its own display name, else its type's display name, else its type's
    // name; "" without a type.
    const char* display_name() const;
    bool is_class_9_48_or_type_156() const;
    // A type placed 'O' that is a TV type or has no interaction position.
    bool is_open_kind() const;
    // The footprint in cells along x and y at the direction: the box's upper
    // x and y, swapped unless the direction is 0 or 180 degrees.
    float extent_x(uint8_t direction, float scale) const;
    float extent_y(uint8_t direction, float scale) const;
    // Whether position n (1-based) exists and has interaction type k.
    bool interaction_is_kind(int32_t n, int32_t k) const;
    bool interaction_is_kind1(int32_t n) const { return interaction_is_kind(n, 1); }
    bool interaction_is_kind2(int32_t n) const { return interaction_is_kind(n, 2); }
    bool interaction_is_kind4(int32_t n) const { return interaction_is_kind(n, 4); }
    bool interaction_is_kind3568(int32_t n) const;
    bool interaction_not_kind4(int32_t n) const { return !interaction_is_kind4(n); }
    bool interaction_not_kind4b(int32_t n) const { return !interaction_is_kind4(n); }
    bool has_interaction_kind(int32_t k) const;
    bool has_interaction_kind2() const { return has_interaction_kind(2); }
    bool has_interaction_kind3() const { return has_interaction_kind(3); }
    bool has_interaction_kind4() const { return has_interaction_kind(4); }
    // Its own light time number unless -1, else its type's.
    int32_t light_time() const;
    // Placement checks against wall and ceiling items, by class and type
    // lists, unless the definition opts out.
    bool check_with_wall_items() const;
    bool check_with_ceiling_items() const;

    // Model cache.
    // Levels are 0 (the main model) to 4; a level outside counts as 0.
    static int32_t level_index(int32_t level)
    {
        return level >= 0 && level <= max_levels ? level : 0;
    }
    // The model table entry of a level: the main model unless the level
    // names a file of its own.
    int32_t model_entry(int32_t level) const;
    // True when the level's model entry holds a loaded model.
    bool model_loaded(int32_t level) const;
    // One more use of the level, loaded before it returns; the use count.
    int32_t load_model(int32_t level);
    // One more use of the level, loaded by poll_models; the use count.
    int32_t request_model(int32_t level);
    // One step of every pending load.
    void poll_models();
    bool model_ready(int32_t level) const;
    // Abandons the pending loads nobody uses any more.
    void drop_model_state(int32_t level);
    // One use less; the level's use count.
    int32_t release_model(int32_t level);
    // The animation entry of an animated level, found or made; 0 otherwise.
    int32_t level_anim_entry(int32_t level);

private:
    void prepare_model(int32_t level, int32_t entry);
    void find_emitters();
    void report_unloaded(int32_t level) const;
};
static_assert(sizeof(ItemDef) == 653, "item records are 653 bytes");
static_assert(offsetof(ItemDef, blur_vertices) == 228, "blur vertices at 228");
static_assert(offsetof(ItemDef, light_slot) == 456, "light block at 456");
static_assert(offsetof(ItemDef, sounds) == 542, "sounds at 542");
static_assert(offsetof(ItemDef, light_time_code_slot) == 639, "light time code at 639");
#pragma pack(pop)
