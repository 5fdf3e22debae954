// One sector cell of 32 x 32 cells of a room area in the 3D scene: a game
// object of kind 17 that owns the actors of the area's four surfaces over
// its cells and puts them into the area's own scene sector, else the one
// of the world sector that holds its centre. Kept in memory only; the
// area's cell table makes and deletes them.
#pragma once

#include "en3d/GameObject.h"

#include <cstdint>

class Actor;
class ActorDef;
class Camera;
class Plane;
class SceneSector;
class WorldSector;

class RoomAreaSector : public GameObject
{
public:
    // The four surfaces, in building order.
    enum Surface : int
    {
        floor_tiles = 0,
        ceiling_tiles = 1,
        overlay = 2,
        walls = 3,
    };
    static constexpr int surface_count = 4;
    static constexpr float view_range = 10000.0f;

    WorldSector* world_sector = nullptr;
    SceneSector* scene_sector = nullptr;
    int32_t first_x = 0; // the cell's first column and row from the area's corner
    int32_t first_y = 0;
    D3DVECTOR local_position{0.0f, 0.0f, 0.0f}; // from the area's centre to the cell's
    int32_t area = 0;
    uint8_t built = 0;
    Actor* actors[surface_count] = {};
    ActorDef* actor_defs[surface_count] = {};

    RoomAreaSector() { kind = kind_area_sector; }
    ~RoomAreaSector() override { RoomAreaSector::deinit(); }

    // Releases the four surfaces.
    void deinit() override;
    // Stores and relocates, then moves every actor there.
    void set_position(float x, float y, float z) override;
    // The root's relocation, then the cell finds its scene sector again.
    void relocate(float x, float y, float z) override;
    int view_distance(const Camera* camera, float& distance) override;

    void set_area(int32_t n) { area = n; }
    void set_world_sector(WorldSector* s) { world_sector = s; }
    // Every actor into the sector, the area's lights then due again;
    // nothing for none.
    void join_scene(SceneSector* s);
    // Every actor out of the cell's sector; nothing when s is that sector
    // or the cell is in none.
    void leave_scene(SceneSector* s);
    // Every actor out of whatever sector holds it; no longer built. A cell
    // never built is left alone.
    void hide();
    void release_surface(int n);
    // Finds the scene sector of the cell's centre (the area's own wins)
    // and joins it; the sector's box grows to the cell's square.
    void place_in_scene();

    // The mesh the surface's actor draws; none without an actor.
    Plane* mesh(int n) const;

private:
    void detach_floor_plane();
};
