// The tables layout text files are read against: room kinds "GUEST" (at
// least 3 cells, walled) and "BATH" (its areas), item types 2 (a chair,
// standing), 42 (a picture) and 100 (a lamp), both on walls, their items
// "CHAIR", "PICTURE" and "LAMP", the set "DUO" of two chairs side by side
// and eight dyes. The seed writer furnishes layouts with them and writes
// them with our writer; the target reads into the same world.
#pragma once

#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/RoomTables.h"
#include "tables/DyeTables.h"

#include <cstdio>
#include <vector>

namespace fuzz {

// Owns the rows and lends them to the global tables by raw pointer, so an object must outlive
// every read of those tables, and two alive at once would displace each other.
struct LayoutFileTables
{
    static constexpr int32_t chair_type = 2, picture_type = 42, lamp_type = 100;
    std::vector<RoomRow> kinds = std::vector<RoomRow>(2);
    // One row for each type number up to the highest used: type n sits at index n - 1, so the
    // lamp's type 100 is the last row, at index 99.
    std::vector<ItemTypeRow> types = std::vector<ItemTypeRow>(lamp_type);
    ItemTypeRes type_table;
    std::vector<ItemDef> defs = std::vector<ItemDef>(3);
    std::vector<ItemSetRow> sets = std::vector<ItemSetRow>(1);
    std::vector<DyeColorRow> dyes = std::vector<DyeColorRow>(8);

    LayoutFileTables()
    {
        for (int i = 0; i < 2; ++i) {
            RoomRow& k = kinds[static_cast<size_t>(i)];
            // Numbers count from 1 while the vectors count from 0; the parent, type and set
            // references below all use the number.
            k.head.number = static_cast<uint16_t>(i + 1);
            std::snprintf(k.head.name, sizeof k.head.name, "%s", i ? "BATH" : "GUEST");
            k.min_size = 3, k.max_price = 200, k.min_price = 10;
            k.enclosures = RoomRow::walled;
        }
        // Links the two kinds from both sides: BATH names kind 1, GUEST, as its parent, and GUEST
        // counts one area kind.
        kinds[1].parent_count = 1;
        kinds[1].parents[0] = 1;
        kinds[0].area_kind_count = 1;
        // The table keeps the vector's own storage, so no vector here may grow once it has been
        // lent.
        room_res.records = reinterpret_cast<uint8_t*>(kinds.data());
        room_res.count = 2;
        // Every type gets a usable row first; the item loop below then overrides class and
        // placement for the three types that have a definition.
        for (size_t i = 0; i < types.size(); ++i) {
            ItemTypeRow& t = types[i];
            t.head.number = static_cast<uint16_t>(i + 1);
            t.rooms[0] = ItemTypeRow::room_any;
            t.summary = 1;
            t.placement = 'F';
        }
        const struct
        {
            const char* name;
            int16_t class_id, type_id;
            char placement;
        } items[] = {{"CHAIR", 5, chair_type, 'G'},
                     {"PICTURE", 13, picture_type, 'W'},
                     {"LAMP", 25, lamp_type, 'W'}};
        for (size_t i = 0; i < defs.size(); ++i) {
            // For the chair, type 2 selects types[1]; the definition must carry the same class and
            // type as this row.
            ItemTypeRow& t = types[static_cast<size_t>(items[i].type_id - 1)];
            t.class_id = items[i].class_id;
            t.placement = items[i].placement;
            ItemDef& d = defs[i];
            d.head.number = static_cast<uint16_t>(i + 1);
            std::snprintf(d.head.name, sizeof d.head.name, "%s", items[i].name);
            d.class_id = items[i].class_id;
            d.type_id = items[i].type_id;
            d.box[3] = d.box[4] = 32.0f;
            d.box[5] = 40.0f;
            d.light_time_number = -1;
        }
        type_table.records = reinterpret_cast<uint8_t*>(types.data());
        type_table.count = static_cast<int32_t>(types.size());
        item_res.item_type = &type_table;
        item_res.records = reinterpret_cast<uint8_t*>(defs.data());
        item_res.count = static_cast<int32_t>(defs.size());
        ItemSetRow& duo = sets[0];
        duo.head.number = 1;
        std::snprintf(duo.head.name, sizeof duo.head.name, "DUO");
        duo.width = 2, duo.height = 1, duo.member_count = 2;
        // Both members are definition 1, the chair; the second is moved by 1 in x, which fills the
        // 2 x 1 set.
        duo.members[0].def = duo.members[1].def = 1;
        duo.members[1].x = 1;
        item_set_res.records = reinterpret_cast<uint8_t*>(sets.data());
        item_set_res.count = 1;
        for (size_t i = 0; i < dyes.size(); ++i)
            dyes[i].head.number = static_cast<uint16_t>(i + 1);
        dye_color_res.records = reinterpret_cast<uint8_t*>(dyes.data());
        dye_color_res.count = static_cast<int32_t>(dyes.size());
    }
    ~LayoutFileTables()
    {
        // The vectors are freed after this body runs, so the global tables must drop their
        // pointers here or they would dangle.
        room_res.records = nullptr, room_res.count = 0;
        item_res.records = nullptr, item_res.count = 0, item_res.item_type = nullptr;
        type_table.records = nullptr, type_table.count = 0;
        item_set_res.records = nullptr, item_set_res.count = 0;
        dye_color_res.records = nullptr, dye_color_res.count = 0;
    }
    // A copy's destructor would empty the global tables while the first object still lends its
    // rows to them.
    LayoutFileTables(const LayoutFileTables&) = delete;
    LayoutFileTables& operator=(const LayoutFileTables&) = delete;
};

} // namespace fuzz
