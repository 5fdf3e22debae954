// One tile of 32 x 32 cells of a floor in the 3D scene: a game object of
// kind 13 that owns the actors of the tile's six surfaces (each over one
// mesh made in memory, with its own actor definition) and puts them into
// a scene sector: the floor's own when it has one, else the one of the
// world sector that holds the tile's centre. Kept in memory only; the
// floor's tile table makes and deletes them.
#pragma once

#include "en3d/GameObject.h"

#include <cstdint>

class Actor;
class ActorDef;
class Camera;
class Plane;
class SceneSector;
class WorldSector;

class FloorSector : public GameObject
{
public:
    // The six surfaces, in building order.
    enum Surface : int
    {
        floor_tiles = 0,
        ceiling_tiles = 1,
        highlight_overlay = 2,
        wall_faces = 3,
        outer_wall_faces = 4,
        wall_tops = 5,
    };
    static constexpr int surface_count = 6;
    static constexpr float view_range = 10000.0f;

    WorldSector* world_sector = nullptr;
    SceneSector* scene_sector = nullptr;
    int32_t first_x = 0; // the tile's first cell, a multiple of 32
    int32_t first_y = 0;
    D3DVECTOR local_position{0.0f, 0.0f, 0.0f}; // from the floor's position to the tile's centre
    int32_t floor = 0;
    uint8_t built = 0;
    Actor* actors[surface_count] = {};
    ActorDef* actor_defs[surface_count] = {};

    FloorSector() { kind = kind_floor_sector; }
    ~FloorSector() override { FloorSector::deinit(); }

    // Releases the six surfaces.
    void deinit() override;
    // Stores and relocates, then moves every actor there.
    void set_position(float x, float y, float z) override;
    // The root's relocation, then the tile finds its scene sector again.
    void relocate(float x, float y, float z) override;
    int view_distance(const Camera* camera, float& distance) override;

    void set_floor(int32_t n) { floor = n; }
    void set_world_sector(WorldSector* s) { world_sector = s; }
    // Every actor into the sector, the floor's lights then due again; nothing for none.
    void join_scene(SceneSector* s);
    // Every actor out of the tile's sector; nothing when s is that sector
    // or the tile is in none.
    void leave_scene(SceneSector* s);
    // Every actor out of whatever sector holds it; no longer built.
    void hide();
    // The surface's actor out of its sector and deleted, its definition
    // destroyed; both none after.
    void release_surface(int n);
    // Finds the scene sector of the tile's centre (the floor's own wins)
    // and joins it; the sector's box grows to the tile's square.
    void place_in_scene();
    // Shows and hides surfaces by a display mode 0..2 (others: nothing);
    // the highlight overlay is left alone.
    void set_display_mode(int32_t mode);

    // The mesh the surface's actor draws; none without an actor.
    Plane* mesh(int n) const;

    // Shared with the cell blocks of rooms and room areas.
    // The scene sector the world sector proposes for the point, else current.
    static SceneSector* world_choice(WorldSector* ws, SceneSector* current, const D3DVECTOR& p);
    // The sector's box grown to the 1024-unit square around the point; its
    // scene then builds its index again.
    static void hold_square(SceneSector* s, const D3DVECTOR& p);
    // The actor out of its sector and deleted, the definition destroyed.
    static void release_actor(Actor*& a, ActorDef*& d);

private:
    // Takes the floor-tile mesh off its sector's plane list before its
    // actor leaves the sector (the plane forgets the sector then).
    void detach_floor_plane();
};
