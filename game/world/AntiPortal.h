// A flat four-cornered occluder of a world sector (a wall face, a building
// side): the sector keeps one record per quad of its portal member so that
// a segment can be tested against it; the scene keeps its own copy to cull.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

class WorldSector;
struct SceneOccluder;

struct AntiPortal
{
    D3DVECTOR corners[4] = {}; // perimeter order
    float plane[4] = {};       // normal x, y, z and the constant, through corners 0, 1, 2
    D3DVECTOR edges[4] = {};   // edge i runs from corner i to corner (i + 1) mod 4
    int32_t enabled = 0;       // a disabled record blocks nothing

    void set_corner(int i, const D3DVECTOR& p);
    void enable() { enabled = 1; }
    // The plane and the edges from the corners.
    void finish();
    // Whether the segment crosses the quad strictly between its ends; a hit
    // point on an edge is inside.
    bool blocks_segment(const D3DVECTOR& start, const D3DVECTOR& end) const;
};

// The scene's occluder records of a sector's anti-portals name their sector
// and the kind.
void set_occluder_owner(SceneOccluder& occluder, const WorldSector* sector);
const WorldSector* occluder_owner(const SceneOccluder& occluder);
