// The places of the map (building sites and beaches), the place list and
// the road intersections of a world sector, as far as the world sectors use
// them. The grounds subsystem fills the rest.
#pragma once

#include "en3d/GameObject.h"
#include "en3d/Math3D.h"
#include "grounds/RoadIntersect.h"
#include "world/WorldSector.h"

#include <cstdint>
#include <memory>
#include <vector>

class File;
class Land;
class PathNodesp;
class World;

// 1 "BUILDING", 2 "BEACH", 0 anything else; any letter case.
int32_t place_kind_from_name(const char* name);

class Place : public GameObject
{
public:
    static constexpr int name_size = 64;

    int32_t number = 0;
    int32_t value = 0;
    int32_t place_kind = 0;
    char name[name_size + 1] = {};
    World* world = nullptr;
    Box3 box{};
    int32_t firm_type = 0;
    WorldLink<Place> sector_link;
    // Its land in land cells of 1024 units.
    int32_t land_width = 0;
    int32_t land_depth = 0;
    int32_t land = 0; // in the land list; 0 when its name is no land row

    Place() { kind = kind_place; }
    ~Place() override;

    void init(int32_t v, int32_t k, const char* text);
    // Out of its sector's list; the world is its container.
    void attach(World* w);
    using GameObject::set_position;
    // Stores the position and the box; joins the first sector of its world
    // whose box overlaps the box.
    void set_position(float x, float y, float z, const Box3& b);
    // The land list's land for the place's name (none when no land row has
    // it), and its removal.
    void create_land();
    void free_land();
    Land* get_land() const;
    // The ownership marker made again; the grounds subsystem fills it.
    void refresh_actor() {}
};

// Every place, 1-based; numbers are never reused while the list lives.
class PlaceList
{
public:
    int32_t add_new();
    // None out of range.
    Place* get(int32_t n) const;
    int32_t count() const { return static_cast<int32_t>(places_.size()); }
    void clear();
    // The game cycle's calls: nothing at game init; every place's frame
    // hook and loading step, which the places fill.
    void init() {}
    void frame_step() {}
    void load_step() {}

private:
    std::vector<std::unique_ptr<Place>> places_;
};

extern PlaceList place_list;

// The road intersections of one sector: groups of road nodes with their
// traffic lights.
class RoadIntersectList
{
public:
    void on_load() {}
    void build(PathNodesp& roads);
    void step() {}
    void bind_lights(WorldSector& sector);
    void reset_counters(WorldSector& sector);
    void on_sector_step(WorldSector&) {}
    void free() { list_.clear(); }
    // A new intersection; its number.
    int32_t add_new();
    // None out of range.
    RoadIntersect* get(int32_t n) const;
    int32_t count() const { return static_cast<int32_t>(list_.size()); }
    // The list's own save record.
    int save(File& file) const;
    int load(File& file);

private:
    std::vector<std::unique_ptr<RoadIntersect>> list_;
};
