// The places of the town map: building grounds and beaches, each a box of
// the world map with a name, a kind, its land (plots bought by groups), the
// outdoor items standing on it, and while the land building mode works on
// it a marker over the ground showing whose plots are whose
// (Place_marker.cpp). Place items live in Place_items.cpp.
#pragma once

#include "en3d/GameObject.h"
#include "en3d/Math3D.h"
#include "grounds/GroundList.h"
#include "world/WorldLink.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class Actor;
class ActorDef;
class Dynarr;
class File;
class Item;
class Land;
class SceneSector;
class World;
class WorldSector;

// 1 "BUILDING", 2 "BEACH", 0 anything else; any letter case.
int32_t place_kind_from_name(const char* name);

#pragma pack(push, 1)
// The saved place: the object part, then the place's own fields; pointer
// words are 0 or 1 and tell which parts follow.
struct PlaceImage
{
    int32_t object_kind;   // 0
    float position[3];     // 4
    float angles[3];       // 16
    float scale;           // 28
    int32_t number;        // 32
    int32_t land;          // 36
    int32_t init_value;    // 40
    uint8_t kind;          // 44
    char name[33];         // 45
    float box_min[3];      // 78
    float box_max[3];      // 90
    int32_t firm_type;     // 102
    uint32_t sector;       // 106: run time from here to 133
    uint32_t actor;        // 110
    uint32_t actor_def;    // 114
    uint32_t world;        // 118
    uint32_t world_sector; // 122
    int32_t runtime[2];    // 126
    uint32_t items;        // 134
};
#pragma pack(pop)
static_assert(sizeof(PlaceImage) == 138, "place records are 138 bytes");
static_assert(offsetof(PlaceImage, position) == 4);
static_assert(offsetof(PlaceImage, kind) == 44);
static_assert(offsetof(PlaceImage, box_min) == 78);
static_assert(offsetof(PlaceImage, sector) == 106);
static_assert(offsetof(PlaceImage, runtime) == 126);
static_assert(offsetof(PlaceImage, items) == 134);

class Place : public GameObject
{
public:
    static constexpr int32_t name_size = 32;
    static constexpr int32_t item_cell = 32;   // world units of the item grid
    static constexpr int32_t land_cell = 1024; // world units of a land cell
    static constexpr float view_range = 10000.0f;

    int32_t number = 0;
    int32_t land = 0; // in the land list; 0 when its name is no land row
    int32_t init_value = 0;
    uint8_t kind = 0; // the place's kind; GameObject::kind is the object's
    char name[name_size + 1] = {};
    D3DVECTOR box_min{0.0f, 0.0f, 0.0f};
    D3DVECTOR box_max{0.0f, 0.0f, 0.0f};
    int32_t firm_type = 0; // a beach's firm type record
    SceneSector* sector = nullptr;
    Actor* actor = nullptr;
    ActorDef* actor_def = nullptr;
    World* world = nullptr;
    // The world sector whose place list holds the place: sector_link.sector.
    WorldLink<Place> sector_link;
    int32_t runtime[2] = {};
    std::unique_ptr<Dynarr> items; // item numbers, in the order bought

    Place() = default;
    ~Place() override;

    void init(int32_t init_value, int32_t kind, const char* name);
    void deinit() override;
    void destroy() { deinit(); }
    void take_number(int32_t n) { number = n; }
    // Places are never culled by distance.
    int view_distance(const Camera* camera, float& distance) override;

    // Out of its sector's list when the world changes.
    void attach(World* w);
    using GameObject::set_position;
    // The box and the position; a place outside its world sector joins
    // the first sector of its world that holds its first corner.
    void set_position(float x, float y, float z, const Box3& box);
    D3DVECTOR position_of() const { return position; }
    bool contains(const D3DVECTOR& p) const;
    WorldSector* world_sector() const { return sector_link.sector; }

    // ---- land
    void create_land();
    void free_land();
    Land* get_land() const;
    bool has_free_plot() const;
    // The first outdoor floor of the land's owning firm; 0 for none.
    int32_t firm_outdoor_floor() const;

    // ---- marker (Place_marker.cpp)
    void create_actor();
    // Only while the marker is shown: built again with the new owners.
    void refresh_actor();
    void free_actor();
    void ensure_sector();
    void build_actor();
    // The marker's quads into the actor's mesh.
    void fill_marker();

    // ---- loading the ground's buildings and items, at most 5 ms a call
    void load_step();
    void frame_hook() {}

    // ---- place items (Place_items.cpp)
    void create_items();
    void free_items();
    // The cell rectangle an item of the footprint covers and the position
    // it snaps to; never less than one cell a side.
    void item_geometry(const D3DVECTOR& pos, float heading, float scale, float width, float depth,
                       int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2,
                       D3DVECTOR& snapped) const;
    void cell_to_world(int32_t cx, int32_t cy, float& wx, float& wy) const;
    void world_to_cell(float wx, float wy, int32_t& cx, int32_t& cy) const;
    // The newest entry of the item; 0 when absent.
    int32_t find_item(int32_t item) const;
    int32_t item_count() const;
    Item* item_at(int32_t n) const;
    bool can_add_item(const Item* ghost, const Item* moving) const;
    bool can_remove_item(const Item* item) const;
    bool can_remove(const Item* item) const { return can_remove_item(item); }
    int32_t add_item(const Item& ghost, bool pay);
    int32_t move_item(Item& item, const Item& ghost);
    int32_t remove_item(Item& item);
    bool highlight_item(Item& item);
    bool unhighlight_item(Item& item);
    void request_item_models();
    // The group that owns an item: its firm's.
    static int32_t item_group(const Item& item);

    // ---- saved form
    int save(File& file) const;
    // Refused, changing nothing, when a value is out of range.
    int load(File& file);
    // A refused or replaced image's place leaves lands, items and sectors
    // alone.
    void forget();
};

// Every place by number; a freed number is taken by the next place.
class PlaceList : public GroundList<Place>
{
public:
    PlaceList() : GroundList(30, 0) {}
    // At the program's end the item and land lists may be gone already:
    // the places only let go of them.
    ~PlaceList();

    void init() {}
    int32_t add_new() { return PtrArray::add_new(); }
    void frame_step();
    void load_step();
    int32_t find_by_name(const char* name) const;
    int32_t find_at(const World* world, const D3DVECTOR& p) const;
    // The newest place of the world and kind whose land has a free plot.
    int32_t find_free(const World* world, int32_t kind) const;
    // The old places go before the new ones take their numbers; a refused
    // image leaves the list as it was.
    int load(File& file);
};

extern PlaceList place_list;
