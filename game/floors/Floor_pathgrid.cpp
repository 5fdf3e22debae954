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
    // Read straight from the bytes: the path finder asks for every cell
    // it looks at.
    const uint8_t* b = c->b;
    const uint8_t pool = (b[5] >> 4) & 7;
    uint16_t f = PATH_CELL_EXISTS;
    f |= b[4] ? PATH_CELL_OCCUPIED : 0;
    f |= c->blocks_walking() ? 0 : PATH_CELL_WALKABLE;
    f |= pool == FloorGridCell::pool_basin ? PATH_CELL_POOL_RIM : 0;
    f |= (b[2] & 0x07) ? PATH_CELL_IN_ROOM : 0;
    f |= pool == FloorGridCell::pool_deck ? PATH_CELL_POOL_WATER : 0;
    f |= (b[6] & 0x07) == 2 ? PATH_CELL_PATH_STATE2 : 0;
    return f;
}

uint16_t* Floor::grid_cell_flags(uint16_t* out, Floor* floor, int32_t x, int32_t y)
{
    *out = floor ? floor->cell_flags(x, y) : 0;
    return out;
}
