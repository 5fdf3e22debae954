// A firm's floor of 32 x 32 cells with its grid, the firm's staff roster,
// the unit type rows staff are hired from, and item definitions whose
// interaction positions the test lends. Every unit, staff record, floor,
// firm and item made is taken back.
#pragma once

#include "ItemListFixture.h"

#include "firms/FirmList.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "support/TestFloor.h"
#include "support/TestUnits.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace item_test {

class StaffTest : public ::testing::Test
{
public:
    static constexpr float quarter = 1.5707964f;

    ItemTables tables;
    std::deque<std::vector<ItemInteract>> positions; // stable while lent
    Floor* floor = nullptr;
    Firm* firm = nullptr;

    void SetUp() override
    {
        const int32_t fn = firm_list.append(new Firm());
        firm = firm_list.get(fn);
        firm->state = Firm::state_open;
        firm->staff_roster = std::make_unique<StaffRoster>();
        firm->staff_roster->init(fn);
        floor = floor_list.get(add_test_floor());
        floor->firm = fn;
        floor->position.z = 40.0f;
        set_test_floor_grid(*floor, 32, 32);
        add_unit_rows();
    }
    // Row 1: a 2 x 2 staff class 23; row 2: a 1 x 1 class 8; row 3: a guest.
    static void add_unit_rows()
    {
        add_test_unit_row("STAFF23", 23);
        add_test_unit_row("STAFF8", 8);
        add_test_unit_row("GUEST", 1);
        UnitTypeRow& t = test_unit_type(23);
        t.cells_x = t.cells_y = 2;
    }
    void TearDown() override
    {
        tables.take_back();
        clear_test_units();
        floor_list.free();
        firm_list.clear();
        staff_list.clear();
    }

    // Whether the unit is a staff unit of the firm, and how many it has.
    bool has_staff_unit(int32_t unit) const
    {
        for (int32_t n = 1; n <= firm->staff_record_count(); ++n)
            if (const Staff* s = firm->get_staff_record(n); s && s->unit == unit)
                return true;
        return false;
    }
    int32_t staff_count() const { return firm->staff_record_count(); }

    // A position of that type and group over the world rectangle (x1, y1)-(x2, y2)
    // from the item, facing `deg` degrees from it.
    static ItemInteract position(int32_t type, int32_t group, float x1, float y1, float x2,
                                 float y2, float deg = 0.0f)
    {
        ItemInteract p{};
        p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
        p.direction = deg * 0.017453292f;
        p.group = group;
        p.type = type;
        return p;
    }
    // Definition n of the class and type with these positions.
    int32_t add_def(int32_t class_id, int32_t type_id, std::vector<ItemInteract> list)
    {
        ItemDef& d = tables.add_def("DEMO\\STAFFED", class_id, type_id);
        positions.push_back(std::move(list));
        d.interact_count = static_cast<int32_t>(positions.back().size());
        uint32_t mask = 0;
        for (const ItemInteract& p : positions.back()) {
            mask |= p.group >= 1 && p.group <= 32 ? 1u << (p.group - 1) : 0u;
        }
        d.group_mask = mask;
        item_res.parts_for(d.head.number).interacts = positions.back().data();
        return d.head.number;
    }
    // An item of the definition in the list, on the floor at (x, y) facing `angle`.
    template <class T> T* make(int32_t def, float x = 320.0f, float y = 320.0f, float angle = 0.0f)
    {
        T* item = dynamic_cast<T*>(item_array.get(item_array.add_item(def)));
        EXPECT_NE(item, nullptr);
        if (item) {
            item->floor = floor->number;
            item->position = {x, y, floor->position.z};
            item->angle1 = angle;
        }
        return item;
    }
    static Unit* unit(int32_t n) { return unit_array.get(n); }
    // A cell's unit counter and its reservations together.
    int32_t marks_on(int32_t x, int32_t y) const
    {
        const FloorGridCell* c = floor->get_grid_cell(x, y);
        return c ? c->get(FloorGridCell::units) + c->get(FloorGridCell::reserved) : 0;
    }
    // A unit outside any firm, on the floor's cell.
    Unit* add_unit(int32_t cx, int32_t cy)
    {
        Unit* u = &add_test_unit(3);
        u->floor = floor->number;
        u->cell_x = cx;
        u->cell_y = cy;
        return u;
    }
};

} // namespace item_test
