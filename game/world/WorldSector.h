// One rectangular area of a world with its scene and object lists.
#pragma once

#include "d3d9/D3D9Types.h"
#include "en3d/Math3D.h"

#include <cstdint>
#include <vector>

class File;
class Item;
class World;
struct SectorTreeNode;
class SceneSector;
class WorldSector;

// Where an object stands in its sector's object list.
struct WorldLink
{
    WorldSector* sector = nullptr;
    Item* previous = nullptr;
    Item* next = nullptr;
};

class WorldSector
{
public:
    uint8_t active = 0; // its items hold their models only while set
    SceneSector* scene = nullptr;
    // The ground it covers: x1 <= x < x2, y1 <= y < y2.
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    Item* first[2] = {}; // heads of the saved items' list and of the others'

    // Into the first list when the item is saved, else the second; out of
    // its previous sector first; nothing when it is here already.
    void add_object(Item* item);
    void remove_object(Item* item);
    bool covers(float x, float y) const { return x >= x1 && x < x2 && y >= y1 && y < y2; }

    // Stand-in of the world sector's interface as the world calls it.
    enum LoadState : uint8_t
    {
        inactive = 0,
        active_state = 1,
        marked_for_loading = 2,
        marked_for_keeping = 3,
    };
    static constexpr int name_size = 32;
    World* world = nullptr;
    SectorTreeNode* tree_leaf = nullptr;
    Box3 box{};
    char name[name_size + 1] = {};
    uint8_t load_state = inactive;
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    std::vector<SceneSector*> scene_sectors;

    WorldSector() = default;
    virtual ~WorldSector() = default;
    virtual void init(const char* name, const Box3& box, int32_t origin_x, int32_t origin_y);
    virtual void step_hook() {}
    virtual int load_models() { return 0; }
    WorldSector* activate(const Box3* load_boxes, int n);
    void deactivate();
    void step_roads() {}
    int save(File& file) const;
    int load(File& file);
    SceneSector* scene_sector_holding(const D3DVECTOR& p) const;
};
