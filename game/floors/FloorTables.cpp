#include "floors/FloorTables.h"

FloorRes floor_res;

void FloorRes::open()
{
    if (loaded)
        return;
    open_sub(floor_bitmap);
}

void FloorRes::unload()
{
    drop_sub(floor_bitmap);
    ObjectResText::unload();
}

FloorRes::~FloorRes()
{
    FloorRes::unload();
}

void FloorRes::load_user_archive(const char* path)
{
    if (floor_bitmap)
        floor_bitmap->load(path, 1);
}
