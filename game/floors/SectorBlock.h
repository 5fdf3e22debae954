// What a floor's sector tile and the cell blocks of rooms and room areas
// share: a game object over a block of 32 x 32 cells that owns one actor
// (each over a mesh made in memory, with its own actor definition) per
// surface and puts them into one scene sector. The owner's class says
// which sector wins, which planes leave the sector's plane list first and
// what is due when the block joins.
#pragma once

#include "en3d/Actor.h"
#include "en3d/GameObject.h"
#include "en3d/SceneSector.h"

#include <cstdint>

class ActorDef;
class Camera;
class Plane;
class WorldSector;

namespace sector_block {

// The scene sector the world sector proposes for the point, else current.
SceneSector* world_choice(WorldSector* ws, SceneSector* current, const D3DVECTOR& p);
// The sector's box grown to the 1024-unit square around the point; its
// scene then builds its index again.
void hold_square(SceneSector* s, const D3DVECTOR& p);
// The actor out of its sector and deleted, the definition destroyed.
void release_actor(Actor*& a, ActorDef*& d);

} // namespace sector_block

template <int N> class SectorBlock : public GameObject
{
public:
    static constexpr int surface_count = N;
    static constexpr float view_range = 10000.0f;

    WorldSector* world_sector = nullptr;
    SceneSector* scene_sector = nullptr;
    int32_t first_x = 0; // the block's first cell, a multiple of 32
    int32_t first_y = 0;
    D3DVECTOR local_position{0.0f, 0.0f, 0.0f}; // from the owner's centre to the block's
    uint8_t built = 0;
    Actor* actors[N] = {};
    ActorDef* actor_defs[N] = {};

    // Stores and relocates, then moves every actor there.
    void set_position(float x, float y, float z) override
    {
        GameObject::set_position(x, y, z);
        relocate(x, y, z);
        for (Actor* a : actors)
            if (a)
                a->set_position(position);
    }
    // The root's relocation, then the block finds its scene sector again.
    void relocate(float x, float y, float z) override
    {
        GameObject::relocate(x, y, z);
        place_in_scene();
    }
    int view_distance(const Camera*, float& distance) override
    {
        distance = view_range;
        return 1;
    }

    void set_world_sector(WorldSector* s) { world_sector = s; }
    // Every actor out of the block's sector; nothing when s is that sector
    // or the block is in none.
    void leave_scene(SceneSector* s)
    {
        if (!scene_sector || s == scene_sector)
            return;
        detach_planes();
        for (Actor* a : actors)
            if (a)
                scene_sector->remove_actor(a);
        scene_sector = nullptr;
    }
    // Every actor into the sector, what the owner's lights need then due;
    // nothing for none.
    virtual void join_scene(SceneSector* s) = 0;
    // Finds the scene sector of the block's centre (the owner's own wins)
    // and joins it; the sector's box grows to the block's square.
    virtual void place_in_scene() = 0;

    // The mesh the surface's actor draws; none without an actor.
    Plane* mesh(int n) const
    {
        return n >= 0 && n < N && actors[n] ? actors[n]->main_plane : nullptr;
    }

protected:
    // Joins the scene sector of the block's centre, own when there is one.
    void place_at(SceneSector* own)
    {
        const D3DVECTOR p{position.x + local_position.x, position.y + local_position.y,
                          position.z + local_position.z};
        SceneSector* candidate = sector_block::world_choice(world_sector, scene_sector, p);
        if (own)
            candidate = own;
        leave_scene(candidate);
        join_scene(candidate);
        sector_block::hold_square(candidate, p);
    }
    // The surface's actor out of its sector and deleted, its definition
    // destroyed; both none after.
    void release_actor(int n)
    {
        if (n >= 0 && n < N)
            sector_block::release_actor(actors[n], actor_defs[n]);
    }
    // Every actor into the sector; false for none.
    bool add_actors(SceneSector* s)
    {
        if (!s)
            return false;
        scene_sector = s;
        for (Actor* a : actors)
            if (a)
                s->add_actor(a);
        return true;
    }
    // Every actor out of whatever sector holds it; no longer built.
    void remove_actors()
    {
        detach_planes();
        for (Actor* a : actors)
            if (a && a->sector)
                a->sector->remove_actor(a);
        built = 0;
    }
    // The planes that are on their sector's plane list taken off it before
    // their actors leave the sector (the plane forgets the sector then).
    virtual void detach_planes() = 0;
};
