// One cell block of 32 x 32 cells of a room in the 3D scene: a game object
// of kind 15 that owns the actors of the room's five surfaces over its
// cells and puts them into the room's scene sector (the floor's for an
// open room), else the one of the world sector that holds its centre.
// Kept in memory only; the room's block table makes and deletes them.
#pragma once

#include "floors/SectorBlock.h"

#include <cstdint>

class RoomSector : public SectorBlock<5>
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
    int32_t room = 0;

    RoomSector() { kind = kind_room_sector; }
    ~RoomSector() override { RoomSector::deinit(); }

    // Releases the five surfaces.
    void deinit() override;

    void set_room(int32_t n) { room = n; }
    // Every actor into the sector, the owner's lights then due again;
    // nothing for none.
    void join_scene(SceneSector* s) override;
    // Every actor out of whatever sector holds it; no longer built. A block
    // never built is left alone.
    void hide();
    void release_surface(int n);
    // Finds the scene sector of the block's centre (the room's own wins)
    // and joins it; the sector's box grows to the block's square.
    void place_in_scene() override;

private:
    // The floor and cover meshes off their sector's plane list.
    void detach_planes() override;
};
