// The floor's own path grid and the four callbacks through which every
// path grid reads a floor's cells. (Kept apart from the item headers: the
// world's terrain cell shares the path grid's cell name.)
#include "floors/Floor.h"

#include "enpath/GridPath.h"

#include <algorithm>
#include <cstddef>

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
    hand_cell_flags_to_path_grid();
}

void Floor::hand_cell_flags_to_path_grid()
{
    if (!path_grid)
        return;
    const bool fits =
        cells && cell_flag_words && path_grid->width() == width && path_grid->height() == height;
    path_grid->set_cell_flag_array(fits ? cell_flag_words : nullptr);
}

void Floor::refresh_all_cell_flags()
{
    if (!cells) {
        delete[] cell_flag_words;
        cell_flag_words = nullptr;
    } else {
        const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
        if (!cell_flag_words)
            cell_flag_words = new uint16_t[n];
        for (size_t i = 0; i < n; ++i)
            cell_flag_words[i] = cells[i].path_flags();
    }
    hand_cell_flags_to_path_grid();
}

void Floor::refresh_cell_flags(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (!cells || !cell_flag_words)
        return;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width - 1);
    y2 = std::min(y2, height - 1);
    for (int32_t y = y1; y <= y2; ++y) {
        const ptrdiff_t row = static_cast<ptrdiff_t>(y) * width;
        for (int32_t x = x1; x <= x2; ++x)
            cell_flag_words[row + x] = cells[row + x].path_flags();
    }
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
