// Baths, screens, stages and billiard tables.
#pragma once

#include "items/Item.h"
#include "items/ItemFlagPair.h"

#include "d3d9/D3D9Types.h"

#include <cstdint>
#include <memory>

class Actor;
class ActorDef;
class Dynarr;
class Plane;
class PerformanceG;
struct PerfGItemRecord;
struct PerfGUnitRecord;
class Unit;

// A bath; type 6 carries a rippling water surface, a mesh of its own shown
// as a second actor hung under the item's actor while the model is placed.
class ItemBath : public Item
{
public:
    static constexpr int32_t block_size = 16;
    static constexpr int32_t water_type = 6;
    static constexpr int32_t grid = 11; // vertices a side
    static constexpr int32_t vertex_count = grid * grid;
    static constexpr int32_t triangle_count = 2 * (grid - 1) * (grid - 1);
    static constexpr float span = 112.0f; // world units a side, centred on the item
    static constexpr float height = 28.0f;
    static constexpr float amplitude = 2.0f;
    static constexpr float wavelength = 16.0f;
    static constexpr uint32_t period_ms = 600;
    static constexpr uint32_t step_ms = 20; // at most one wave step this often
    static constexpr float sphere_radius = 168.0f;
    static constexpr uint32_t water_colour = 0x804040F0u; // alpha 128, red 64, green 64, blue 240
    static constexpr const char* water_name = "ItemBathWater";

    int32_t has_water = 0;
    // Run-time: never taken from a saved game.
    ActorDef* water_def = nullptr;
    Actor* water_actor = nullptr;
    uint32_t last_wave_time = 0; // the frame clock, ms

    ~ItemBath() override;
    void init(int32_t def) override;
    void deinit() override;
    void refresh_children() override;
    void on_model_placed() override;
    void on_model_unload() override;
    void on_scene_changed(SceneSector* s) override;
    int on_culled(int visible) override;
    int save(File& file) override;
    int load(File& file) override;

    // The water's definition and actor; nothing without water.
    void create_water();
    void drop_water();
    // The rings moved on to the frame clock's now; nothing within step_ms of the last.
    void wave_step(uint32_t now);
    // The mesh the water actor draws (its definition's plane); none without water.
    Plane* water_plane() const;
};

// A television: switches with its firm's opening hours and picks a channel
// that suits its room; its screen is texture change 1 of its definition.
class ItemTv : public Item
{
public:
    static constexpr int32_t block_size = 2;
    static constexpr int32_t channel_count = 7; // 0 is "Off"

    uint8_t channel = 0;
    uint8_t viewers = 0;

    void refresh_attachments() override;
    void refresh_children() override;
    void on_use_changed(int32_t) override {}
    // Data byte 0 of 0 switches off; anything else on, with a fresh channel.
    void script_command(uint8_t code, const uint8_t* data) override;
    void refresh_appearance() override { show_channel(); }
    int save(File& file) override;
    int load(File& file) override;

    // Channels 7 and above change nothing.
    void set_channel(int32_t c, bool show);
    void switch_off() { set_channel(0, true); }
    void switch_on();
    void show_channel();
    void add_viewer() { ++viewers; }
    void remove_viewer() { --viewers; }

    // The room kind the channel choice reads: the area's kind, the room's
    // kind byte, or without a room the floor firm's type class value (-3 on
    // floors of kind 1 and -2 elsewhere when that is 0).
    int32_t room_kind() const;
    // The channel for a room kind and a draw r of 0..99.
    static int32_t channel_for(int32_t kind, int32_t r);
    static const char* channel_name(int32_t c);
};

// A screen that is always lit, with the screens of its pickables; two flags
// its scripts set.
class ItemClass53 : public ItemFlagPair
{
public:
    void refresh_attachments() override;
    void refresh_appearance() override { show_screen(); }

    void show_screen();
};

// Lights or darkens an item's screen through its actor; nothing without one.
void screen_on(Item& item);
void screen_off(Item& item);

// A stage for booked performances: it places the performance's props as
// items of its floor, turned with it, and takes them away at the end.
class ItemStage : public Item
{
public:
    static constexpr int32_t block_size = 9;
    static constexpr int32_t prop_grow = 30;

    int32_t performance_number = 0; // in the performance list; 0 none
    uint8_t spare = 0;
    std::unique_ptr<Dynarr> props; // item numbers (int32)

    ItemStage();
    ~ItemStage() override;
    void init(int32_t def) override;
    void deinit() override;
    bool is_available() override;
    void load_model() override;
    void unload_model() override;
    int save(File& file) override;
    int load(File& file) override;

    void start_show(int32_t p);
    void stop_show();
    void place_props();
    void remove_props();
    PerformanceG* performance() const;
    // Prop list entry n (1-based); none out of range or when its item has gone.
    Item* prop(int32_t n) const;
    int32_t prop_count() const;
    // The prop made for that prop row, searched from the last; 0 when none.
    int32_t prop_of_row(int32_t row_id) const;
    // The performance kind row k takes this stage's room kind and item type.
    bool suits(int32_t k) const;
    // The world place of a prop row or a performer place row.
    void prop_position(const PerfGItemRecord& row, D3DVECTOR& out, float& direction) const;
    void performer_position(const PerfGUnitRecord& row, D3DVECTOR& out, float& direction) const;
    // The room kind the performance kinds test: the room's, 0 in none.
    int32_t room_kind() const;

private:
    void place_row(int32_t dx, int32_t dy, int32_t dz, float row_direction, D3DVECTOR& out,
                   float& direction) const;
};

// A pool or snooker table: two sides of up to two guests, turns among the
// first side and a numbered shot sound after each shot.
class ItemBilliardTable : public Item
{
public:
    static constexpr int32_t block_size = 33;
    static constexpr int32_t side_size = 2;
    static constexpr int32_t snooker_type = 123;
    static constexpr int32_t shot_names = 5;
    static constexpr uint32_t shot_delay_ms = 2000;

    int32_t shots = 0;
    uint8_t running = 0;
    int32_t team1[side_size] = {};
    int32_t team1_count = 0;
    int32_t team2[side_size] = {};
    int32_t team2_count = 0;
    int32_t current_player = 0; // into team1

    void init(int32_t def) override;
    void deinit() override;
    void refresh_attachments() override;
    void refresh_children() override;
    void on_use_changed(int32_t) override {}
    // Code 1 plays a shot.
    void script_command(uint8_t code, const uint8_t* data) override;
    void play_default_anim() override;
    int save(File& file) override;
    int load(File& file) override;

    bool start(int32_t unit);
    void reset();
    bool join(int32_t unit);
    void leave(int32_t unit);
    bool in_team1(int32_t unit) const;
    bool in_team2(int32_t unit) const;
    void next_turn();
    void clear_game();
    // Degrees 0..360 in which the table lies seen from (x, y).
    float heading_from(float x, float y) const;

private:
    void clear_block();
    bool team1_heads_here() const;
};
