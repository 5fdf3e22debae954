// Items standing on a 64 x 64 floor at the origin, in rooms with areas, with
// definitions whose interaction positions the test gives in cells. The
// definitions go into item_res, the items into the item list; everything is
// taken back after each test.
#pragma once

#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Room.h"
#include "support/TestFloor.h"
#include "units/Unit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <vector>

namespace item_place_test {

constexpr float pi = 3.14159265f;
constexpr float cell = Floor::cell_size;

inline float radians(float degrees)
{
    return degrees * 0.017453292f;
}

// One interaction position in world units from the item's position.
struct Spot
{
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    float degrees = 0.0f;
    int32_t group = 1;
    int32_t type = 1;
};

// The position covering cells (dx1, dy1) to (dx2, dy2) counted from the
// cell under the item's position, for an item standing at a cell centre.
inline Spot cells(int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2, float degrees,
                  int32_t group = 1, int32_t type = 1)
{
    Spot s;
    s.x1 = dx1 * cell - cell / 2, s.y1 = dy1 * cell - cell / 2;
    s.x2 = (dx2 + 1) * cell - cell / 2, s.y2 = (dy2 + 1) * cell - cell / 2;
    s.degrees = degrees, s.group = group, s.type = type;
    return s;
}
inline Spot cell_at(int32_t dx, int32_t dy, float degrees, int32_t group = 1, int32_t type = 1)
{
    return cells(dx, dy, dx, dy, degrees, group, type);
}

class ItemPlaceFixture : public ::testing::Test
{
protected:
    static constexpr int32_t grid = 64;

    int32_t floor_number = 0;
    Floor* floor = nullptr;
    std::deque<std::vector<ItemInteract>> blocks; // one per definition, kept in place
    std::vector<ItemInteractTypeRow> type_rows;
    ItemInteractTypeRes type_table;

    void SetUp() override
    {
        item_res.loaded = 1;
        floor_number = add_test_floor();
        floor = floor_list.get(floor_number);
        set_test_floor_grid(*floor, grid, grid);
        misc.set_seed(12345);
    }
    void TearDown() override
    {
        item_set_array.clear();
        item_set_res.unload();
        item_array.clear();
        // The lent type table goes back before the item table drops its own.
        item_res.item_interact_type = nullptr;
        type_table.records = nullptr;
        type_table.count = 0;
        item_res.unload();
        unit_array.free();
        room_array.free();
        floor_list.free();
    }

    // A definition of the class and type with these positions; its number.
    int32_t add_def(int32_t class_id, int32_t type_id, const std::vector<Spot>& spots = {})
    {
        auto* d = reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        d->class_id = static_cast<int16_t>(class_id);
        d->type_id = static_cast<int16_t>(type_id);
        d->light_time_number = -1;
        const int32_t n = item_res.count;
        std::vector<ItemInteract>& block = blocks.emplace_back();
        for (const Spot& s : spots) {
            ItemInteract p{};
            p.x1 = s.x1, p.y1 = s.y1, p.x2 = s.x2, p.y2 = s.y2;
            p.direction = radians(s.degrees);
            p.group = s.group;
            p.type = s.type;
            block.push_back(p);
            if (s.group >= 1 && s.group <= 32) {
                d->group_mask |= 1u << (s.group - 1);
            }
        }
        d->interact_count = static_cast<int32_t>(block.size());
        item_res.parts_for(n).interacts = block.empty() ? nullptr : block.data();
        return n;
    }

    // Interaction types 1..n with their staff kinds.
    void set_staff_kinds(const std::vector<uint8_t>& kinds)
    {
        type_rows.assign(kinds.size(), ItemInteractTypeRow{});
        for (size_t i = 0; i < kinds.size(); ++i) {
            type_rows[i].head.number = static_cast<uint16_t>(i + 1);
            type_rows[i].staff_kind = kinds[i];
        }
        type_table.records = reinterpret_cast<uint8_t*>(type_rows.data());
        type_table.count = static_cast<int32_t>(type_rows.size());
        item_res.item_interact_type = &type_table;
    }

    // A room on the floor over the cells, with its areas.
    Room& add_room(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        const int32_t n = room_array.add_new();
        Room& r = *room_array.get_as<Room>(n);
        r.floor = floor_number;
        r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
        return r;
    }
    static void add_area(Room& r, int32_t number, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        RoomArea a;
        a.number = number;
        a.x1 = x1, a.y1 = y1, a.x2 = x2, a.y2 = y2;
        r.areas.push_back(a);
    }

    // An item of the definition over the cells, turned by degrees, standing
    // at the centre of its rectangle, listed by its room (or the floor).
    Item& place(int32_t def, int32_t x1, int32_t y1, int32_t x2, int32_t y2, float degrees = 0.0f,
                Room* room = nullptr, int32_t area = 0)
    {
        const int32_t n = item_array.add_item(def);
        Item& it = *item_array.get(n);
        it.floor = floor_number;
        it.set_rect_fields(x1, y1, x2, y2);
        it.position = {(x1 + x2 + 1) * cell / 2, (y1 + y2 + 1) * cell / 2, 0.0f};
        it.angle1 = radians(degrees);
        it.room_area = area;
        if (room) {
            it.room = room->number;
            room->items.push_back(n);
        } else {
            floor->items->add(&n);
        }
        return it;
    }
    Item& place_at(int32_t def, int32_t x, int32_t y, float degrees = 0.0f, Room* room = nullptr,
                   int32_t area = 0)
    {
        return place(def, x, y, x, y, degrees, room, area);
    }

    // A unit with its animation rows (code, name, play mode).
    Unit& add_unit(const std::vector<Unit::AnimRow>& rows = {})
    {
        const int32_t n = unit_array.add_new();
        Unit& u = *unit_array.get_as<Unit>(n);
        u.anim_rows = rows;
        return u;
    }
};

inline Unit::AnimRow anim_row(int32_t code, const char* name, uint8_t mode)
{
    Unit::AnimRow r;
    r.code = code;
    std::snprintf(r.name, sizeof r.name, "%s", name);
    r.play_mode = mode;
    return r;
}

} // namespace item_place_test
