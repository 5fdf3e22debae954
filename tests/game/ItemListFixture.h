// Item definitions and item types held by the test itself and lent to
// item_res in place of loaded records, for the item list, the factory and
// the items' effects. Everything lent and every item made is taken back.
#pragma once

#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"

#include "en/GameSys.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace item_test {

class ItemTables
{
public:
    std::vector<ItemDef> defs;
    std::vector<ItemTypeRow> types;
    ItemTypeRes type_table;

    // Room enough that the references add_def and add_type give stay valid.
    ItemTables()
    {
        defs.reserve(256);
        types.reserve(512);
    }
    ~ItemTables() { take_back(); }

    // Definition n + 1: its name, class id and type id.
    ItemDef& add_def(const char* name, int32_t class_id = 0, int32_t type_id = 0)
    {
        ItemDef d{};
        d.head.number = static_cast<uint16_t>(defs.size() + 1);
        std::snprintf(d.head.name, sizeof d.head.name, "%s", name);
        d.class_id = static_cast<int16_t>(class_id);
        d.type_id = static_cast<int16_t>(type_id);
        d.light_time_number = -1;
        defs.push_back(d);
        lend();
        return defs.back();
    }
    // Item type n + 1 of the class; in use unless told.
    ItemTypeRow& add_type(int32_t class_id, bool used = true)
    {
        ItemTypeRow t{};
        t.head.number = static_cast<uint16_t>(types.size() + 1);
        std::snprintf(t.head.name, sizeof t.head.name, "TYPE%zu", types.size() + 1);
        t.class_id = static_cast<int16_t>(class_id);
        t.summary = used ? 1 : 0;
        types.push_back(t);
        lend();
        return types.back();
    }
    // Types up to n, of no class and unused: the ids the factory tests ask for.
    void pad_types(int32_t n)
    {
        while (static_cast<int32_t>(types.size()) < n)
            add_type(0, false);
    }

    void lend()
    {
        item_res.records = reinterpret_cast<uint8_t*>(defs.data());
        item_res.count = static_cast<int32_t>(defs.size());
        type_table.records = reinterpret_cast<uint8_t*>(types.data());
        type_table.count = static_cast<int32_t>(types.size());
        item_res.item_type = &type_table;
    }
    void take_back()
    {
        item_array.clear();
        item_res.before_load(); // drops the parts lent through parts_for
        item_res.records = nullptr;
        item_res.count = 0;
        item_res.item_type = nullptr;
        type_table.records = nullptr;
        type_table.count = 0;
        game_sys.total_game_time = 0;
    }
};

} // namespace item_test
