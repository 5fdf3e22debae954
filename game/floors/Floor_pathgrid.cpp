// The floor's own path grid and the four callbacks through which every
// path grid reads a floor's cells. (Kept apart from the item headers: the
// world's terrain cell shares the path grid's cell name.)
#include "floors/Floor.h"

#include "enpath/GridPath.h"

void Floor::create_path_grid()
{
    free_path_grid();
    path_grid = new GridPath();
    path_grid->set_floor(this);
    GridPathScope scope(path_grid);
    path_grid->rebuild();
}

void Floor::free_path_grid()
{
    delete path_grid;
    path_grid = nullptr;
}

int32_t Floor::grid_width(Floor* floor)
{
    return floor ? floor->width : 0;
}

int32_t Floor::grid_height(Floor* floor)
{
    return floor ? floor->height : 0;
}

int32_t Floor::grid_query_none(Floor*, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return 0;
}

uint16_t Floor::cell_flags(int32_t x, int32_t y) const
{
    const FloorGridCell* c = get_grid_cell(x, y);
    if (!c)
        return 0;
    uint16_t f = PATH_CELL_EXISTS;
    if (c->b[4] != 0)
        f |= PATH_CELL_OCCUPIED;
    if (!c->blocks_walking())
        f |= PATH_CELL_WALKABLE;
    if (c->is_pool_basin())
        f |= PATH_CELL_POOL_RIM;
    if (c->get(FloorGridCell::in_room) != 0)
        f |= PATH_CELL_IN_ROOM;
    if (c->is_pool_deck())
        f |= PATH_CELL_POOL_WATER;
    if (c->is_path_state2())
        f |= PATH_CELL_PATH_STATE2;
    return f;
}

uint16_t* Floor::grid_cell_flags(uint16_t* out, Floor* floor, int32_t x, int32_t y)
{
    *out = floor ? floor->cell_flags(x, y) : 0;
    return out;
}
