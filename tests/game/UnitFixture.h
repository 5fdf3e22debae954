// Units on the staff fixture's 32 x 32 floor (its low corner at the world
// origin, cells 32 units wide, the floor's height 40) with the floor's path
// grid, a clock that the test moves, a seeded game generator and the unit
// rows of the staff fixture (row 1 class 23, row 2 class 8, row 3 a guest).
// Every unit, row, floor and trigger made is taken back.
#pragma once

#include "ItemStaffFixture.h"
#include "UnitPaths.h"

#include "firms/Customer.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "flow/TriggerList.h"
#include "ilib/Misc.h"
#include "rooms/Room.h"
#include "support/TestClock.h"
#include "support/TestParty.h"
#include "support/TestRoom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace unit_test {

class UnitTest : public item_test::StaffTest
{
public:
    static constexpr float cell = 32.0f;

    void SetUp() override
    {
        StaffTest::SetUp();
        floor->create_path_grid();
        start_test_clock(4321, 600.0f);
    }
    void TearDown() override
    {
        trigger_list.free_all();
        clear_town_customers();
        free_test_rooms();
        free_unit_paths();
        StaffTest::TearDown();
    }

    // The centre of a cell in world units.
    static float at(int32_t c) { return (static_cast<float>(c) + 0.5f) * cell; }

    // A plain unit (class 10) standing on the floor at the centre of cell
    // (cx, cy), counted in the floor's unit counters.
    Unit& unit_on_cell(int32_t cx, int32_t cy, int32_t row = 0)
    {
        Unit& u = row ? add_test_unit(row) : add_test_unit_of_class();
        u.set_position(at(cx), at(cy), floor->position.z);
        u.set_floor_index(floor->number);
        return u;
    }
    // Cell (x, y) holds something the path finder walks round.
    void block(int32_t x, int32_t y)
    {
        floor->get_grid_cell(x, y)->set_kind(FloorGridCell::kind_obstacle);
        floor->refresh_cell_flag(x, y);
    }
    // A room of the kind over the cells, in the room list and the floor's,
    // its cells marked as in a room.
    Room& add_room(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t kind = 0)
    {
        Room& r = add_test_room(floor->number, x1, y1, x2, y2, kind);
        floor->inc_in_room_count(x1, y1, x2, y2);
        return r;
    }
    // An area of the room of that layout area over the cells, its cells
    // marked as covered.
    RoomArea& add_area(Room& r, int32_t layout_area, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                       int32_t kind = 0)
    {
        RoomArea& a = add_test_area(r, layout_area, x1, y1, x2, y2, kind);
        floor->inc_area_cover_count(x1, y1, x2, y2);
        return a;
    }
    int32_t units_on(int32_t x, int32_t y) const
    {
        return floor->get_grid_cell(x, y)->get(FloorGridCell::units);
    }
};

} // namespace unit_test
