// One sector cell of 32 x 32 cells of a room area in the 3D scene: a game
// object of kind 17 that owns the actors of the area's four surfaces over
// its cells and puts them into the area's own scene sector, else the one
// of the world sector that holds its centre. Kept in memory only; the
// area's cell table makes and deletes them.
#pragma once

#include "floors/SectorBlock.h"

#include <cstdint>

class RoomAreaSector : public SectorBlock<4>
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
    int32_t area = 0;

    RoomAreaSector() { kind = kind_area_sector; }
    ~RoomAreaSector() override { RoomAreaSector::deinit(); }

    // Releases the four surfaces.
    void deinit() override;

    void set_area(int32_t n) { area = n; }
    // Every actor into the sector, the owner's lights then due again;
    // nothing for none.
    void join_scene(SceneSector* s) override;
    // Every actor out of whatever sector holds it; no longer built. A cell
    // never built is left alone.
    void hide();
    void release_surface(int n);
    // Finds the scene sector of the cell's centre (the area's own wins)
    // and joins it; the sector's box grows to the cell's square.
    void place_in_scene() override;

private:
    // The floor mesh off their sector's plane list.
    void detach_planes() override;
};
