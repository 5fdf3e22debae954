// The floor's own path grid and the four callbacks through which every
// path grid reads a floor's cells. (Kept apart from the item headers: the
// world's terrain cell shares the path grid's cell name.)
#include "floors/Floor.h"

#include "enpath/GridPath.h"

// The cell's flag word is the path grid's.
static_assert(FloorGridCell::flag_exists == PATH_CELL_EXISTS &&
              FloorGridCell::flag_occupied == PATH_CELL_OCCUPIED &&
              FloorGridCell::flag_walkable == PATH_CELL_WALKABLE &&
              FloorGridCell::flag_pool_rim == PATH_CELL_POOL_RIM &&
              FloorGridCell::flag_in_room == PATH_CELL_IN_ROOM &&
              FloorGridCell::flag_pool_water == PATH_CELL_POOL_WATER &&
              FloorGridCell::flag_path_state2 == PATH_CELL_PATH_STATE2);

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
