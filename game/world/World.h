// The worlds the items stand in, as far as the items use them: a world is
// cut into sectors, each with its scene, an active flag and two object
// lists (the items that are saved, and the others). The world subsystem
// fills the rest.
#pragma once

#include "d3d9/D3D9Types.h"
#include "world/WorldSector.h"

#include <cstdint>
#include <vector>

class SceneSector;

class World
{
public:
    std::vector<WorldSector*> sectors; // not owned

    // The sector and scene under a point; both stay as they are where no
    // sector covers it.
    void find_sector_at(WorldSector*& sector, SceneSector*& scene, const D3DVECTOR& p) const;
};
