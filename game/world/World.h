// A town's outdoor map: its bounds, the sectors it is cut into with a box
// tree over them for area and point queries, its navigation mesh and, while
// it is the current world, its scene with light sets and sky. WorldArray
// holds every world in stable 1-based slots and knows the current one.
#pragma once

#include "d3d9/D3D9Types.h"
#include "en3d/Math3D.h"
#include "ilib/Dynarrb.h"
#include "world/WorldSector.h"

#include <cstdint>
#include <vector>

class File;
class NavMesh;
class Scene;
class SceneSector;
struct NodeRecord;

// One node of the sectors' box tree; a leaf holds one sector.
struct SectorTreeNode
{
    SectorTreeNode* parent = nullptr;
    SectorTreeNode* left = nullptr;
    SectorTreeNode* right = nullptr;
    int32_t axis = 3; // 0 x, 1 y, 2 z; 3 not split yet
    Box3 box{};       // the union of the boxes below
    D3DVECTOR split{0.0f, 0.0f, 0.0f};
    WorldSector* sector = nullptr;
};

class World
{
public:
    static constexpr int name_size = 33; // 32 characters and the terminator
    static constexpr uint16_t default_block_size = 128;

    // How skies are built: from model files, as one quad or as six quads.
    static inline uint8_t sky_model_flag = 0;
    static inline uint8_t single_sky_flag = 0;

    uint8_t loaded = 0;
    uint8_t has_scene = 0;
    int16_t array_index = 0; // 1-based slot in the world array
    int16_t number = 0;
    char name[name_size] = {};
    char second_name[name_size] = {};
    Box3 bounds{};
    uint16_t block_size = default_block_size; // the last activated sector's script sets it
    uint8_t water_scanned = 0;
    NavMesh* nav_mesh = nullptr; // owned
    Scene* scene = nullptr;      // owned, while current

    World() = default;
    virtual ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Clears, then reads bounds and sectors from the world archive. A missing
    // archive or .wor leaves the world empty after an error box.
    virtual void load(int16_t world_number, const char* world_name, const char* second);
    virtual void clear();
    // Scene, navigation mesh, light sets and sky; once.
    virtual void create_scene();
    virtual const char* get_name() { return name; }
    // 1-based index of the first of n new, empty sectors.
    virtual int32_t add_sectors(int32_t n);
    // The world's navigation mesh from <name>.pfd; 1.
    virtual int32_t load_path_data();
    void release_scene();

    int32_t sector_count() const { return static_cast<int32_t>(sectors_.size()); }
    // 1-based; none outside 1..count.
    WorldSector* get_sector(int32_t i) const;
    // Deletes sector i and closes the gap; out of range does nothing.
    void remove_sector(int32_t i);

    // The sectors whose box overlaps the box (a point: both corners at it),
    // valid until the next query; null and 0 without sectors.
    WorldSector** sectors_at(const Box3& box, int32_t& count);
    // 1: the given scene sector still holds the point; 2: found, both set;
    // 0: no scene sector holds it, the sector set as well as can be.
    int32_t find_sector_at(WorldSector*& sector, SceneSector*& scene_sector, const D3DVECTOR& p);
    // Activates sectors overlapping a load box, keeps those overlapping a
    // keep box and deactivates the rest; n box pairs.
    void stream_sectors(const Box3* load_boxes, const Box3* keep_boxes, int32_t n);
    // Per game tick: the road intersections of every sector.
    void step_sectors();
    // The sky planes of the scene from the sky model's name ("none": none).
    void load_sky(const char* sky_name);

    void build_sector_tree();
    void free_sector_tree();
    const std::vector<SectorTreeNode>& sector_tree() const { return tree_; }

    // The world's part of a save: number, names, each sector's record. The
    // loader reads the map again, applies the records and numbers the world
    // by its slot. 1 on success; a short or bad file leaves the world as the
    // map reads.
    int32_t save(File& file) const;
    int32_t load_saved(File& file);

private:
    // One sector from a "CreateNode" record: the box of the turned rectangle.
    void add_node(const NodeRecord& node);
    void build_subtree(int32_t first, int32_t end, SectorTreeNode* parent, SectorTreeNode*& out);
    void query_overlap(const SectorTreeNode* node, const Box3& box);

    std::vector<WorldSector*> sectors_; // owned
    std::vector<SectorTreeNode> tree_;
    std::vector<WorldSector*> scratch_;
    std::vector<WorldSector*> query_;
    int32_t next_node_ = 0;
};

class WorldArray
{
public:
    Dynarrb worlds; // World* in stable 1-based slots
    int32_t initialised = 0;
    int32_t current_index = 0;
    World* current = nullptr;

    WorldArray();
    ~WorldArray();
    WorldArray(const WorldArray&) = delete;
    WorldArray& operator=(const WorldArray&) = delete;

    void init_state();
    int32_t add_new();
    // An empty or out-of-range slot is fatal.
    void remove(int32_t i);
    bool is_empty_slot(int32_t i) const;
    // Slot i's world, none when empty.
    World* get(int32_t i) const;
    int32_t slot_count() const;
    void set_current(int32_t i);
    void tick_all();
    void free_all();

    // Flag, current index, slot count, then each slot (int16 present flag
    // and the world) and the free list. 1 on success.
    int32_t save(File& file) const;
    // Frees what is there first; a short or bad file leaves no worlds (0).
    int32_t load_saved(File& file);
};

extern WorldArray world_array;
