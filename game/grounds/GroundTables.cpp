#include "grounds/GroundTables.h"

TownRes town_res;
ItemBitmapRes item_bitmap_res;
PathBitmapRes path_bitmap_res;
LandRes land_res;
LandGridRes land_grid_res;

void TownRes::open()
{
    if (loaded)
        return;
    open_sub(weather);
}

void TownRes::unload()
{
    drop_sub(weather);
    ObjectResSet::unload();
}

TownRes::~TownRes()
{
    TownRes::unload();
}
