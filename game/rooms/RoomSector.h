// One cell block of 32 x 32 cells of a room in the 3D scene: a game object
// of kind 15 that owns the actors of the room's five surfaces over its
// cells and puts them into the room's scene sector (the floor's for an
// open room), else the one of the world sector that holds its centre.
// Kept in memory only; the room's block table makes and deletes them.
#pragma once

#include "en3d/GameObject.h"

#include <cstdint>

class Actor;
class ActorDef;
class Camera;
class Plane;
class SceneSector;
class WorldSector;

class RoomSector : public GameObject
{
public:
    // The five surfaces, in building order.
    enum Surface : int
    {
        floor_tiles = 0,
        ceiling_tiles = 1,
        overlay = 2,
        walls = 3,
        cover = 4,
    };
    static constexpr int surface_count = 5;
    static constexpr float view_range = 10000.0f;

    WorldSector* world_sector = nullptr;
    SceneSector* scene_sector = nullptr;
    int32_t first_x = 0; // the block's first column and row in the room
    int32_t first_y = 0;
    D3DVECTOR local_position{0.0f, 0.0f, 0.0f}; // from the room's centre to the block's
    int32_t room = 0;
    uint8_t built = 0;
    Actor* actors[surface_count] = {};
    ActorDef* actor_defs[surface_count] = {};

    RoomSector() { kind = kind_room_sector; }
    ~RoomSector() override { RoomSector::deinit(); }

    // Releases the five surfaces.
    void deinit() override;
    // Stores and relocates, then moves every actor there.
    void set_position(float x, float y, float z) override;
    // The root's relocation, then the block finds its scene sector again.
    void relocate(float x, float y, float z) override;
    int view_distance(const Camera* camera, float& distance) override;

    void set_room(int32_t n) { room = n; }
    void set_world_sector(WorldSector* s) { world_sector = s; }
    // Every actor into the sector, the room's lights then due again;
    // nothing for none.
    void join_scene(SceneSector* s);
    // Every actor out of the block's sector; nothing when s is that sector
    // or the block is in none.
    void leave_scene(SceneSector* s);
    // Every actor out of whatever sector holds it; no longer built. A block
    // never built is left alone.
    void hide();
    void release_surface(int n);
    // Finds the scene sector of the block's centre (the room's own wins)
    // and joins it; the sector's box grows to the block's square.
    void place_in_scene();

    // The mesh the surface's actor draws; none without an actor.
    Plane* mesh(int n) const;

private:
    // The floor and cover meshes off their sector's plane list before
    // their actors leave it.
    void detach_planes();
};
