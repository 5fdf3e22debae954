#include "world/World.h"

void World::find_sector_at(WorldSector*& sector, SceneSector*& scene, const D3DVECTOR& p) const
{
    for (WorldSector* s : sectors) {
        if (s->covers(p.x, p.y)) {
            sector = s;
            scene = s->scene_sector_holding(p);
            return;
        }
    }
}
