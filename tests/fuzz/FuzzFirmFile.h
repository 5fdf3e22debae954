// The world the firm file inputs are read into: firm type 1 "Duzav" with
// one firm row, item types 5 (plain, "F" placed) and 7 (a lamp), items
// "CHAIR" and "LAMP", the item set "PAIR" of two chairs, textures "OAK" and
// "TILE", and an open firm of that row with two floors of 32 x 32 cells.
// The seed writer fits the firm out and writes its pair.
#pragma once

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"
#include "tables/FirmDefTables.h"
#include "tables/TextureRes.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace fuzz {

struct FirmFileTables
{
    std::vector<FirmDefRow> firm_rows = std::vector<FirmDefRow>(1);
    FirmTypeRes firm_types;
    std::vector<ItemTypeRow> types = std::vector<ItemTypeRow>(7);
    ItemTypeRes type_table;
    std::vector<ItemDef> defs = std::vector<ItemDef>(2);
    std::vector<TextureRow> textures = std::vector<TextureRow>(2);
    std::vector<RoomRow> rooms = std::vector<RoomRow>(1);
    std::vector<ItemSetRow> sets = std::vector<ItemSetRow>(1);

    FirmFileTables()
    {
        firm_rows[0].head.number = 1;
        firm_rows[0].firm_type = 1;
        firm_res.records = reinterpret_cast<uint8_t*>(firm_rows.data());
        firm_res.count = 1;
        firm_types.reserve_cleared(1);
        firm_types.count = 1;
        firm_types.row(1)->head.number = 1;
        std::strcpy(firm_types.row(1)->head.name, "Duzav");
        firm_res.firm_type = &firm_types;
        for (int i = 0; i < 7; ++i) {
            types[i].head.number = static_cast<uint16_t>(i + 1);
            types[i].rooms[0] = ItemTypeRow::room_any;
            types[i].summary = 1;
            types[i].placement = 'F';
        }
        types[4].class_id = 5;
        types[6].class_id = 25;
        type_table.records = reinterpret_cast<uint8_t*>(types.data());
        type_table.count = 7;
        item_res.item_type = &type_table;
        const char* names[] = {"CHAIR", "LAMP"};
        for (int i = 0; i < 2; ++i) {
            defs[i].head.number = static_cast<uint16_t>(i + 1);
            std::snprintf(defs[i].head.name, sizeof defs[i].head.name, "%s", names[i]);
            defs[i].class_id = static_cast<int16_t>(i == 0 ? 5 : 25);
            defs[i].type_id = static_cast<int16_t>(i == 0 ? 5 : 7);
            defs[i].box[3] = defs[i].box[4] = 32.0f;
            defs[i].box[5] = 40.0f;
            defs[i].light_time_number = -1;
        }
        item_res.records = reinterpret_cast<uint8_t*>(defs.data());
        item_res.count = 2;
        for (int i = 0; i < 2; ++i) {
            textures[i].head.number = static_cast<uint16_t>(i + 1);
            std::strcpy(textures[i].head.name, i == 0 ? "OAK" : "TILE");
        }
        texture_res.records = reinterpret_cast<uint8_t*>(textures.data());
        texture_res.count = 2;
        rooms[0].head.number = 1;
        std::strcpy(rooms[0].head.name, "GUEST");
        rooms[0].min_size = 3, rooms[0].max_price = 200, rooms[0].min_price = 10;
        rooms[0].enclosures = RoomRow::walled;
        room_res.records = reinterpret_cast<uint8_t*>(rooms.data());
        room_res.count = 1;
        sets[0].head.number = 1;
        std::strcpy(sets[0].head.name, "PAIR");
        sets[0].width = 2, sets[0].height = 1, sets[0].member_count = 2;
        sets[0].members[0].def = sets[0].members[1].def = 1;
        sets[0].members[1].x = 1;
        item_set_res.records = reinterpret_cast<uint8_t*>(sets.data());
        item_set_res.count = 1;
    }
    ~FirmFileTables()
    {
        firm_res.records = nullptr, firm_res.count = 0, firm_res.firm_type = nullptr;
        firm_types.loaded = 1;
        firm_types.unload();
        item_res.records = nullptr, item_res.count = 0, item_res.item_type = nullptr;
        type_table.records = nullptr, type_table.count = 0;
        texture_res.records = nullptr, texture_res.count = 0;
        room_res.records = nullptr, room_res.count = 0;
        item_set_res.records = nullptr, item_set_res.count = 0;
    }
};

// The open firm of row 1 with its two floors; its number.
inline int32_t make_firm_file_firm()
{
    Group* g = group_list.get(group_list.add_new("", "", 0.0f));
    Firm* firm = firm_list.get(firm_list.append(new Firm()));
    firm->firm_row = 1;
    firm->state = Firm::state_open;
    firm->group = g ? g->number : 0;
    std::snprintf(firm->name, sizeof firm->name, "Inn");
    for (int level = 2; level <= 3; ++level) {
        Floor* f = new Floor();
        f->make_lists();
        const int32_t n = floor_list.append(f);
        f->set_size(32, 32);
        f->alloc_grid();
        f->position.x = f->position.y = 16.0f * 32;
        f->firm = firm->number;
        f->level = level;
        firm->add_floor(n);
    }
    return firm->number;
}

inline void free_firm_file_world()
{
    pool_sys.free();
    pool_tile_list.clear();
    item_set_array.clear();
    item_array.clear();
    room_area_list.free();
    room_list.free();
    firm_list.clear();
    group_list.clear();
    layout_area_list.free();
    layout_list.free();
    floor_list.free();
}

} // namespace fuzz
