// One rectangular area of a world with its own archive. Inactive it holds
// its roads, places, road intersections and the lists of the units, items
// and places standing on it; active (the camera is near) it also holds its
// scene sectors, ground, lights, scenery batches, water, particles,
// anti-portals, navigation mesh and models. Each unit, item and place keeps
// one link record (sector, previous, next), so moves between sectors are
// constant-time; new objects go to the head of a list.
#pragma once

#include "d3d9/D3D9Types.h"
#include "en3d/Math3D.h"
#include "world/AntiPortal.h"
#include "world/SectorGrid.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class File;
class Filetxt;
class Item;
class NavMesh;
class PathNodesp;
class Place;
class Plane;
class RoadIntersectList;
class Scene;
class SceneSector;
class Unit;
class World;
class WorldArchive;
struct ModelSlot;
struct SectorTreeNode;
// The token script's parsed records (SectorScript.h).
struct SceneSectorRecord;
struct LightRecord;
struct ObjectRecord;
struct WaterRecord;
struct ParticleRecord;

class WorldSector;

// Where a unit, item or place stands in its sector's list.
template <class T> struct WorldLink
{
    WorldSector* sector = nullptr;
    T* previous = nullptr;
    T* next = nullptr;
};

template <class T> struct WorldList
{
    T* head = nullptr;
    T* tail = nullptr;
};

class WorldSector
{
public:
    static constexpr int name_size = 32;
    static constexpr int32_t road_item_type = 188;      // item type id of road items
    static constexpr int32_t road_entry_type = 189;     // items standing on a road link
    static constexpr int32_t static_scenery_type = 187; // batched into the scene sector
    static constexpr int32_t static_batch_limit = 4092; // vertices before an object
    // The pass level of the sector's ground and scenery batch planes.
    static constexpr int8_t scenery_pass_level = 10;
    static constexpr int32_t animated_vertex_limit = 9830;
    static constexpr int32_t animated_index_limit = 13107;
    static constexpr uint32_t stream_budget_ms = 5;
    static constexpr int32_t occluder_kind = 1; // the scene's records of anti-portals

    enum LoadState : uint8_t
    {
        inactive = 0,
        active = 1,
        marked_for_loading = 2,
        marked_for_keeping = 3,
    };
    enum StreamStage : uint8_t
    {
        stream_idle = 0,
        stream_started = 1,
        stream_items = 2,
        stream_units = 3,
    };
    // Item list codes.
    enum : int32_t
    {
        no_list = 0,
        saveable_list = 1,
        scenery_list = 2,
    };

    WorldSector();
    virtual ~WorldSector();
    WorldSector(const WorldSector&) = delete;
    WorldSector& operator=(const WorldSector&) = delete;

    // ---- the life cycle, in the order of the virtual table
    // At world load: name, box and origin; the check pass of the token
    // script, the water-line check, the places and the roads.
    virtual void init(const char* name, const Box3& box, int32_t origin_x, int32_t origin_y);
    // Deactivates and frees everything the sector owns.
    virtual void release();
    // Per frame while kept active; does nothing.
    virtual void step_hook() {}
    // At deactivation; does nothing.
    virtual void release_hook() {}
    // One model streaming step; the stage after it.
    virtual int load_models();
    // The file part of activation; 1.
    virtual int load_content();

    // Loads everything, inside the loading screen's open range; nothing
    // unless inactive. The sector.
    WorldSector* activate(const Box3* load_boxes, int n);
    // Unloads what activation loaded; nothing when inactive.
    void deactivate();
    void unload_content();
    // One step of the road intersections (per game tick).
    void step_roads();
    bool is_active() const { return load_state == active || load_state == marked_for_keeping; }

    // ---- scene sectors, 1-based, in the world's scene
    int add_scene_sector();
    // 1, or 0 out of range.
    int remove_scene_sector(int i);
    SceneSector* get_scene_sector(int i) const;
    int scene_sector_count() const { return static_cast<int>(scene_sectors.size()); }
    void set_scene_sector_name(int i, const char* name);
    const char* get_scene_sector_name(int i) const;
    // The first whose name equals the text without regard to case; none.
    SceneSector* find_scene_sector(const char* name) const;
    // The first whose containment box holds the point; none.
    SceneSector* scene_sector_holding(const D3DVECTOR& p) const;

    // ---- the lists of what stands on the sector
    // Into this list at the head, out of the old sector's first; nothing when
    // here already; with no sector only unlinked.
    static void move_unit(Unit* unit, WorldSector* to);
    void add_unit(Unit* unit) { move_unit(unit, this); }
    // Takes the unit's actor out of its scene sector and unlinks it.
    static void remove_unit(Unit* unit);
    void remove_all_units();
    // The saveable list (code 1) or the scenery list (code 2) by the item's
    // kind; nothing when in that list already.
    void add_object(Item* item);
    // List code 0 and out of the list.
    void remove_object(Item* item);
    void add_place(Place* place);
    void remove_place(Place* place);

    // ---- what the token script's records make (scene-sector pass and
    // create pass).
    void create_scene_sector(const SceneSectorRecord& record);
    void create_light(const LightRecord& record);
    // The item definition of the name, 0 after the error box.
    static int32_t find_object_type(const char* type_name);
    // The item of definition type; the definition whose model it took for
    // the batches (0 none), which the script gives back at its end.
    int32_t create_object(const ObjectRecord& record, int32_t type);
    static void release_object_model(int32_t type);
    void create_water(const WaterRecord& record);
    void create_particle(const ParticleRecord& record);

    // ---- places, water-wave lines (member readers; 1)
    int read_places(Filetxt& text);
    int read_place_record(Filetxt& text);
    int read_water_lines(Filetxt& text, int create);

    // ---- anti-portals, numbered from 0
    int read_portals(Filetxt& text);
    int read_anti_portal(Filetxt& text);
    int read_anti_portal_local(Filetxt& text);
    int add_anti_portal();
    AntiPortal* anti_portal(int n);
    int anti_portal_count() const { return static_cast<int>(anti_portals.size()); }
    // The start's z raised by the offset; true when any record blocks.
    bool segment_blocked(const D3DVECTOR& start, const D3DVECTOR& end, int32_t height_offset) const;

    // ---- scenery batches: the scene sector holding the matrix's
    // translation when none is given; not batched when there is none.
    void batch_static_object(Plane* plane, SceneSector* scene, const D3DMATRIX& placement);
    void batch_animated_object(const ModelSlot& model, SceneSector* scene,
                               const D3DMATRIX& placement);

    // ---- model streaming
    // Started by the units as they ask for their models while the sector
    // is active (item models load with the activation itself).
    void start_model_streaming();
    void stop_models();

    // ---- road items, 1-based positions
    int add_road_item(int32_t item_number);
    int32_t road_item_number(int n) const;
    // The item of entry n; none above the count or for an unused number.
    Item* get_object(int n) const;
    void link_road_items();

    // ---- meshes
    NavMesh* nav_mesh(bool prefer_first) const;
    int nav_mesh_flags() const;

    // ---- save game: the sector's record, packed little-endian
    int save(File& file) const;
    // The intersections' record, then the stored link count; the lane
    // classes are applied only when that count equals the graph's.
    int load(File& file);

    // The scene of the sector's world; none while the world has none.
    Scene* world_scene() const;
    // What the ground code needs of the sector, after the scene-sector pass.
    GroundSite ground_site() const;

    // The sector archive's path, "MAP\<world>\<world>_<sector>.res".
    std::string archive_path() const;

    // ---- fields
    World* world = nullptr;
    SectorTreeNode* tree_leaf = nullptr;
    Box3 box{};
    char name[name_size + 1] = {};
    uint8_t load_state = inactive;
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    int16_t grid_rows = 0;
    int16_t grid_columns = 0;
    std::unique_ptr<NavMesh> mesh;
    NavMesh* mesh_2 = nullptr;   // the first again; both go to the slot table together
    uint8_t mesh_registered = 0; // the slot table took them
    std::unique_ptr<PathNodesp> roads;
    std::unique_ptr<RoadIntersectList> intersections;
    std::vector<int32_t> road_items;
    std::vector<SceneSector*> scene_sectors; // in the world's scene, which owns them
    std::vector<std::array<char, name_size + 1>> scene_sector_names;
    SectorGround ground;
    std::vector<AntiPortal> anti_portals;
    WorldList<Unit> units;
    WorldList<Item> objects[2]; // the saveable list, the scenery list
    WorldList<Place> places;
    uint8_t stream_stage = stream_idle;

public:
    // What a road's lane gives its link beyond the graph's own fields.
    struct RoadLane
    {
        float speed = 0.0f;    // 0: the graph's speed stands
        uint8_t free_flow = 0; // no signal stops it
    };
    std::vector<RoadLane> road_lanes; // entry l - 1 for link l
    // Entry of link l, made on first use; none for l below 1.
    RoadLane* road_lane(int32_t l)
    {
        if (l < 1) {
            return nullptr;
        }
        if (road_lanes.size() < static_cast<size_t>(l)) {
            road_lanes.resize(static_cast<size_t>(l));
        }
        return &road_lanes[static_cast<size_t>(l - 1)];
    }

private:
    void read_roads(WorldArchive& archive);
    void load_object_models(int32_t start, int32_t end);
    void load_unit_models(int32_t start, int32_t end);
    void link_roads();
    void load_mesh(WorldArchive& archive);
    void drop_mesh();
    void remove_waters();
    static void remove_emitters_in(SceneSector* scene);
};
