/*
 * Keeps the floors in a pointer array that hands out their numbers and owns them until they are
 * removed. A new floor is created, stored to obtain its number, and only then set up. The array is
 * given the total game time as its clock.
 */
#include "floors/FloorList.h"
#include "floors/Floor.h"

#include "en/GameSys.h"
#include "enpath/GridPath.h"

FloorList floor_list;
int32_t pass_floor_number = 0;

FloorList::FloorList() : list_(grow_step, reuse_delay, PtrArray::kind_of<Floor>())
{
    list_.set_clock_counter(&game_sys.total_game_time);
    GridPath::set_grid_callback_a(&Floor::grid_width);
    GridPath::set_grid_callback_b(&Floor::grid_height);
    GridPath::set_grid_callback_c(&Floor::grid_query_none);
    GridPath::set_grid_callback_d(&Floor::grid_cell_flags);
}

FloorList::~FloorList()
{
    free();
}

int32_t FloorList::add_new(int32_t row)
{
    Floor* f = Floor::create(row);
    const int32_t n = append(f);
    // Tiles copy their floor's number when they are built, so it must be set before setup runs.
    if (n)
        f->setup(row);
    return n;
}

int32_t FloorList::append(Floor* floor)
{
    if (!floor)
        return 0;
    const int32_t n = list_.add(&floor);
    floor->number = n;
    return n;
}

void FloorList::add_blank()
{
    list_.add_blank(1);
}

void FloorList::remove(int32_t n)
{
    list_.remove(n);
}

void FloorList::free()
{
    list_.free();
}

Floor* FloorList::get(int32_t n) const
{
    return list_.get_as<Floor>(n);
}
