// A floor of the test's size, without a floor table, owned by an open firm
// of a group; item definitions and item types of the test's ids lent to
// item_res; and a "HELPMESSAGE" set in which every key's sentence is the
// key itself, then "|" and the %1 text argument. Items are made as the build
// cursor makes them (templates outside the item list) or placed through the
// floor. Everything is taken back after each test.
#pragma once

#include "ItemListFixture.h"
#include "support/TestFloor.h"

#include "en/GameClock.h"
#include "en2d/DialogResSets.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Game.h"
#include "grounds/Pool.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace floor_test {

constexpr float quarter = 1.5707964f;

inline const char* const help_keys[] = {"OutsideFloor",
                                        "OverlapLift",
                                        "NotInsideRoom",
                                        "SomethingInTheWay",
                                        "UnderWater",
                                        "BlockBySomething",
                                        "PoolFacilitiesWrongPosition",
                                        "PoolFacilitiesGrassland",
                                        "AddPlaceItemNotAvailable",
                                        "PoolFacilitiesWrongPositionTwo",
                                        "RockOnPathway",
                                        "AnotherObject",
                                        "BlockItemOnWall",
                                        "InteractPosNotFree",
                                        "BlockInteractPos",
                                        "CannotAddWaveMachine",
                                        "BlockSomething",
                                        "AddLandEntranceCannotAdd",
                                        "AddPlaceItemChangingRoom",
                                        "ItemNextToWall",
                                        "OnObject",
                                        "InteractCannotPutOn",
                                        "MustBeOnWall",
                                        "OverlapWall",
                                        "WindowOnOutsideWall",
                                        "WallIBlockFloorI",
                                        "OUTSIDEROOM",
                                        "ItemBeingUsed",
                                        "ItemOnObjectBeingUsed"};

class FloorFixture : public ::testing::Test
{
public:
    item_test::ItemTables tables;
    Floor* floor = nullptr;
    Firm* firm = nullptr;
    Group* group = nullptr;
    std::vector<std::unique_ptr<Item>> templates;
    std::deque<std::vector<ItemInteract>> positions;

    void SetUp() override { make_floor(new Floor(), 32, 32); }
    void make_floor(Floor* f, int32_t w, int32_t h)
    {
        dialog_res_sets.init();
        for (const char* key : help_keys) {
            const std::string text = std::string(key) + "|%1s";
            dialog_res_sets.texts.collection.add("HELPMESSAGE", key, text.c_str(),
                                                 static_cast<int32_t>(text.size()));
        }
        game.set_help_text(nullptr);
        group = group_list.get(group_list.add_new("", "", 0.0f));
        firm = firm_list.get(firm_list.append(new Firm()));
        firm->state = Firm::state_open;
        firm->group = group->number;
        floor = floor_list.get(add_test_floor(f));
        floor->firm = firm->number;
        floor->level = 2;
        set_test_floor_grid(*floor, w, h);
        game_clock.day = 100;
        tables.pad_types(1);
    }
    void TearDown() override
    {
        item_set_array.clear();
        item_array.clear();
        templates.clear();
        floor_list.free();
        free_test_rooms();
        clear_test_units();
        pool_sys.free();
        pool_tile_list.clear();
        firm_list.clear();
        group_list.clear();
        tables.take_back();
        dialog_res_sets.free();
        game.set_help_text(nullptr);
    }

    // Item type `id` of the class, placed with the letter; the type table
    // is filled up to it.
    ItemTypeRow& type(int32_t id, int32_t class_id, char letter)
    {
        tables.pad_types(id);
        ItemTypeRow& t = tables.types[static_cast<size_t>(id - 1)];
        t.class_id = static_cast<int16_t>(class_id);
        t.placement = letter;
        t.rooms[0] = ItemTypeRow::room_any;
        t.summary = 1;
        return t;
    }
    // A definition of the type, sx x sy world units, top at z; its number.
    int32_t def(int32_t type_id, float sx = 32, float sy = 32, float top = 40, int32_t cost = 0)
    {
        const ItemTypeRow* t = item_res.type_row(type_id);
        ItemDef& d = tables.add_def("DEF", t ? t->class_id : 0, type_id);
        std::snprintf(d.head.name, sizeof d.head.name, "DEF%d", d.head.number);
        d.box[3] = sx, d.box[4] = sy, d.box[5] = top;
        d.cost = cost;
        d.quality = 50;
        return d.head.number;
    }
    // Interaction positions in cells from the item's first cell.
    void interactions(int32_t d, const std::vector<std::array<int32_t, 5>>& cells)
    {
        std::vector<ItemInteract>& block = positions.emplace_back();
        for (const auto& c : cells) {
            ItemInteract p{};
            // World units from the item's position (the centre of its first cell).
            p.x1 = c[0] * 32.0f - 16.0f, p.y1 = c[1] * 32.0f - 16.0f;
            p.x2 = (c[2] + 1) * 32.0f - 16.0f, p.y2 = (c[3] + 1) * 32.0f - 16.0f;
            p.group = c[4];
            block.push_back(p);
        }
        ItemDef& d_ = tables.defs[static_cast<size_t>(d - 1)];
        d_.interact_count = static_cast<int32_t>(block.size());
        d_.group_mask = 0;
        for (const ItemInteract& p : block)
            d_.group_mask |= 1u << (p.group - 1);
        item_res.parts_for(d).interacts = block.data();
    }
    // A template over the cells, turned by quarters of a turn, standing at
    // the centre of its first cell when it is one cell, else of its rectangle.
    Item& templ(int32_t d, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int quarters = 0)
    {
        Item* it = ItemArray::create_item(d);
        it->init(d);
        templates.emplace_back(it);
        it->floor = floor->number;
        it->set_rect_fields(x1, y1, x2, y2);
        floor->grid_point_to_world((x1 + x2 + 1) / 2.0f, (y1 + y2 + 1) / 2.0f, it->position.x,
                                   it->position.y);
        it->position.z = floor->position.z;
        it->angle1 = quarters * quarter;
        return *it;
    }
    Item& templ_at(int32_t d, int32_t x, int32_t y, int quarters = 0)
    {
        return templ(d, x, y, x, y, quarters);
    }
    // Placed through the floor, without charge; the new item.
    Item& put(int32_t d, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int quarters = 0)
    {
        return *item_array.get(floor->place_item(templ(d, x1, y1, x2, y2, quarters), false));
    }
    FloorGridCell& cell(int32_t x, int32_t y) { return *floor->get_grid_cell(x, y); }
    // The items in the item list (templates are outside it).
    static int32_t live_items()
    {
        int32_t n = 0;
        for (int32_t i = 1; i <= item_array.count(); ++i)
            n += item_array.get(i) != nullptr;
        return n;
    }
    // The key of the help text ("" for none).
    static std::string help_key()
    {
        const std::string t = game.help_text;
        return t.substr(0, t.find('|'));
    }
    static std::string help_name()
    {
        const std::string t = game.help_text;
        const size_t bar = t.find('|');
        return bar == std::string::npos ? "" : t.substr(bar + 1);
    }
    // Walls around the grid's border.
    void wall_ring()
    {
        for (int32_t x = 0; x < floor->width; ++x)
            for (int32_t y : {0, floor->height - 1})
                cell(x, y).set_kind(FloorGridCell::kind_wall);
        for (int32_t y = 0; y < floor->height; ++y)
            for (int32_t x : {0, floor->width - 1})
                cell(x, y).set_kind(FloorGridCell::kind_wall);
    }
};

} // namespace floor_test
