// One tile of 32 x 32 cells of a floor in the 3D scene: a game object of
// kind 13 that owns the actors of the tile's six surfaces (each over one
// mesh made in memory, with its own actor definition) and puts them into
// a scene sector: the floor's own when it has one, else the one of the
// world sector that holds the tile's centre. Kept in memory only; the
// floor's tile table makes and deletes them.
#pragma once

#include "floors/SectorBlock.h"

#include <cstdint>

class FloorSector : public SectorBlock<6>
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
    int32_t floor = 0;

    FloorSector() { kind = kind_floor_sector; }
    ~FloorSector() override { FloorSector::deinit(); }

    // Releases the six surfaces.
    void deinit() override;

    void set_floor(int32_t n) { floor = n; }
    // Every actor into the sector, the floor's lights then due again; nothing for none.
    void join_scene(SceneSector* s) override;
    // Every actor out of whatever sector holds it; no longer built.
    void hide();
    // The surface's actor out of its sector and deleted, its definition
    // destroyed; both none after.
    void release_surface(int n);
    // Finds the scene sector of the tile's centre (the floor's own wins)
    // and joins it; the sector's box grows to the tile's square.
    void place_in_scene() override;
    // Shows and hides surfaces by a display mode 0..2 (others: nothing);
    // the highlight overlay is left alone.
    void set_display_mode(int32_t mode);

private:
    // The floor-tile mesh off its sector's plane list.
    void detach_planes() override;
};
