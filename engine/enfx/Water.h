// A rectangular water surface made of square tiles, each tile a mesh that
// belongs to one scene sector; its vertices form a grid of cells (32 units
// for pools, 512 for the world's water). Pools carry a height field: droplets
// push the surface and each frame a wave equation spreads the disturbance
// over the wet vertices, which the pool's shape stamps in. Neighbouring
// tiles share their border row and column: the tile south or west of the
// border computes it and copies it over. WaterArray owns every water and
// shares reflection targets between waters of about the same height.
#pragma once

#include "d3d9/D3D9Types.h"
#include "en3d/Math3D.h"

#include <cstdint>
#include <vector>

class Plane;
class SceneSector;
class Texture;
struct PlaneMaterial;
struct PlaneVertex2;

// What a water is made from.
struct WaterDef
{
    D3DVECTOR corner1, corner2;
    int32_t unused1;
    SceneSector* sector; // the first tile, may be none
    float offset_x, offset_y;
    uint8_t kind;
    uint8_t unused2;
    int32_t unused3;
    const char* sphere_map;
    const char* texture;
    int32_t texture_width, texture_height;
    int32_t effect_code;
    uint8_t interactive;
    int32_t cells_per_grid;
};

class Water
{
public:
    static constexpr int tile_cells = 50;
    static constexpr float default_height_limit = 10.0f;

    Water() = default;
    ~Water() { free(); }
    Water(const Water&) = delete;
    Water& operator=(const Water&) = delete;

    void init(const WaterDef& def);
    void init_tiles(SceneSector* first);
    void free();
    // 1 placed; 0 for none, outside the tile grid or a taken tile.
    int add_tile_sector(SceneSector* sector);
    // The box of the first tile without a sector under the squares; false,
    // nothing written, when refused.
    bool find_free_tile(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Box3& out) const;
    void set_grid_offset(int32_t x, int32_t y);
    // Squares x0..y1 wet (with a mask of cells_per_grid per square) or dry;
    // 1 done, 0 refused with nothing changed.
    int set_area(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int wet, const uint8_t* mask,
                 int32_t mask_w, int32_t mask_h);
    // 0 flattens every tile.
    void set_active(int flag);
    void reset_tile_heights();
    void set_height_limit(float limit) { height_limit = limit; }
    // Position in world units (z unused), radius in world units.
    void add_droplet(const D3DVECTOR& p, float angle, float radius, float strength, int shape);
    void droplet_at_cell(int32_t x, int32_t y, float angle, float radius_cells, float strength,
                         int shape);
    void random_droplet();
    // The particle system name + ".TXT", compiled on demand; at most two.
    // 1 kept, 0 when unknown or both places are taken.
    int add_particle_system(const char* name);
    void process();
    static uint8_t vertex_alpha(const Plane* plane, int32_t index);

    // ---- drawing (Water_draw.cpp)
    void create_tile();
    void build_tile_mesh();
    void set_vertex_colours();
    void setup_material();
    void release_target();
    void refresh();
    void refresh_tile();
    void flatten_normals();
    void near_camera_pass();
    void update_bump_texture();

    float level() const { return max.z; }
    // The current tile's plane and its grid; none without one.
    Plane* tile_plane(int32_t tile) const;
    PlaneVertex2* tile_vertices(int32_t tile, int32_t& w, int32_t& h) const;
    // Vertex columns and rows of a tile's grid from its sector's box.
    void tile_size(int32_t tile, int32_t& w, int32_t& h) const;

    // ---- state
    uint8_t kind = 0;
    uint8_t alive = 0;
    uint8_t interactive = 0;
    int32_t effect_code = 0;
    int32_t particle_systems[2] = {};
    int32_t particle_count = 0;
    void* owner = nullptr;
    char sphere_map[64] = {};
    char texture[64] = {};
    int32_t texture_width = 0, texture_height = 0;
    SceneSector* current_sector = nullptr;
    int32_t current_tile = 0;
    Texture* target = nullptr;
    int32_t target_refs = 0;
    int32_t target_slot = -1; // the shared slot the target came from
    std::vector<int32_t> material_slots;
    std::vector<SceneSector*> tile_sectors;
    int32_t tile_count = 0, tiles_x = 0, tiles_y = 0;
    uint8_t near_camera_valid = 0;
    D3DVECTOR near_camera_pos{0.0f, 0.0f, 0.0f};
    int32_t wet_alpha = 160;
    D3DVECTOR offset{0.0f, 0.0f, 0.0f};
    D3DVECTOR min{0.0f, 0.0f, 0.0f}, max{0.0f, 0.0f, 0.0f};
    int32_t number = 0;
    int32_t cell = 512;
    uint8_t active = 0;
    int32_t cells_per_grid = 0;
    int32_t grid_offset_x = 0, grid_offset_y = 0;
    std::vector<uint8_t> wet_grid;
    int32_t wet_count = 0;
    int32_t grid_w = 0, grid_h = 0;
    uint8_t active_rect_dirty = 0;
    int32_t active_rect[4] = {};
    std::vector<std::vector<float>> velocities;
    float height_limit = default_height_limit;
    int32_t drop_countdown = 0;
    uint8_t tint = 0;

private:
    int32_t tile_of(SceneSector* s) const;
    // The tile east, north or north-east of t, -1 when it has no sector.
    int32_t east_of(int32_t t) const;
    int32_t north_of(int32_t t) const;
    int32_t north_east_of(int32_t t) const;
    // Vertices of the whole surface: columns and rows.
    int32_t surface_w() const;
    int32_t surface_h() const;
    // A vertex of the whole surface in every tile that holds it.
    template <class F> void for_each_copy(int32_t gx, int32_t gy, F&& f);
    bool global_wet(int32_t gx, int32_t gy) const;
    void set_global(int32_t gx, int32_t gy, bool wet);
    void update_active_rect();
    // The active rectangle in tile t's columns and rows; false when it misses.
    bool tile_rect(int32_t t, int32_t r[4]) const;
    void pass_heights(int32_t t);
    void pass_velocities(int32_t t, float c2, float damping);
    void pass_normals(int32_t t);
    void attach_all(bool attach);
};

// Light mode of the configuration (0..3) and its lighting flag.
int water_light_mode();
bool water_lighting_flag();

class WaterArray
{
public:
    static constexpr int slot_count = 64;
    static constexpr float share_distance = 10.0f;

    WaterArray() = default;
    ~WaterArray() { clear(); }
    WaterArray(const WaterArray&) = delete;
    WaterArray& operator=(const WaterArray&) = delete;

    // The new water's 1-based number.
    int32_t add(const WaterDef& def);
    void remove(int32_t n);
    void clear();
    void clear_slots();
    void process();
    // Every water's tiles rebuilt for the light mode.
    void refresh_all();
    // The water with the highest number whose box widened by margin holds
    // the point's x and y; 0 none.
    int32_t find_at(const D3DVECTOR& p, float margin) const;
    Water* get(int32_t n) const;
    int32_t count() const { return static_cast<int32_t>(waters.size()); }

    // A shared reflection target for height h and its slot (-1 and none
    // when all 64 are taken by other heights).
    Texture* get_target(float h, int32_t& slot);
    // One use of a slot given back.
    void release_target(int32_t slot);

    struct Slot
    {
        Texture* texture = nullptr;
        float height = 0.0f;
        int32_t uses = 0;
    };
    std::vector<Water*> waters; // removed numbers stay as none
    Slot* slots[slot_count] = {};
};

extern WaterArray water_array;
