// The rooms' benchmark world: the floors' world with a room table lent to
// room_res (kind 1 the guest room with its area kinds 15, 16 (a bath), 26
// and 30, every kind of the firm's type 1) and a firm definition of that
// type, so that layouts of the firm may be built into rooms on its floors.
#pragma once

#include "FloorBenchWorld.h"

#include "items/ItemArray.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"
#include "support/TestRoom.h"
#include "tables/FirmDefTables.h"

#include <cstdio>
#include <memory>
#include <vector>

struct RoomBenchWorld : FloorBenchWorld
{
    static constexpr int32_t guest = 1;
    static constexpr int32_t bath = 16;

    std::vector<RoomRow> kinds;
    std::vector<FirmDefRow> firm_defs;

    RoomBenchWorld(int32_t w, int32_t h) : FloorBenchWorld(w, h)
    {
        kinds.assign(32, RoomRow{});
        for (int32_t n = 1; n <= 32; ++n) {
            RoomRow& r = kinds[static_cast<size_t>(n - 1)];
            r.head.number = static_cast<uint16_t>(n);
            std::snprintf(r.head.name, sizeof r.head.name, "KIND%d", n);
            r.min_size = 1;
            r.enclosures = RoomRow::walled;
            r.firm_type_count = 1;
            r.firm_types[0] = 1;
        }
        RoomRow& g = kinds[guest - 1];
        g.default_price = 80, g.max_price = 200, g.min_price = 10, g.min_size = 3;
        g.value_base = 10;
        g.area_kind_count = 4;
        for (int32_t area : {15, bath, 26, 30}) {
            kinds[static_cast<size_t>(area - 1)].parent_count = 1;
            kinds[static_cast<size_t>(area - 1)].parents[0] = guest;
        }
        room_res.records = reinterpret_cast<uint8_t*>(kinds.data());
        room_res.count = static_cast<int32_t>(kinds.size());
        firm_defs.assign(1, FirmDefRow{});
        firm_defs[0].head.number = 1;
        firm_defs[0].firm_type = 1;
        firm_res.records = reinterpret_cast<uint8_t*>(firm_defs.data());
        firm_res.count = 1;
        firm->firm_row = 1;
        firm->accounts[0] = 1.0e9f;
        layout_list.init();
        layout_area_list.init();
        room_list.init();
        room_area_list.init();
    }
    ~RoomBenchWorld()
    {
        free_test_rooms();
        room_res.records = nullptr;
        room_res.count = 0;
        firm_res.records = nullptr;
        firm_res.count = 0;
    }

    // A walled guest layout of the firm, w x h cells.
    Layout& layout(int32_t w, int32_t h)
    {
        Layout& l = *layout_list.get(layout_list.add_new(guest, firm->number));
        l.width = w, l.height = h;
        return l;
    }
    // A layout area of the kind over layout cells.
    void area_in(Layout& l, int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        LayoutArea probe;
        probe.init(l.number, kind);
        probe.set_rect(x1, y1, x2, y2);
        l.add_area_copy(probe);
    }
    // A one-cell template of the definition at layout cell (x, y).
    Item& layout_templ(int32_t d, int32_t x, int32_t y)
    {
        Item& t = *templates.emplace_back(ItemArray::create_item(d));
        t.init(d);
        t.floor = 0;
        t.set_rect_fields(x, y, x, y);
        t.position = {static_cast<float>(x * 32 + 16), static_cast<float>(y * 32 + 16), 0.0f};
        return t;
    }
    // A one-cell template of the definition standing at floor cell (x, y).
    Item& floor_templ(int32_t d, int32_t x, int32_t y)
    {
        Item& t = *templates.emplace_back(ItemArray::create_item(d));
        t.init(d);
        t.floor = floor->number;
        t.set_rect_fields(x, y, x, y);
        floor->grid_point_to_world(x + 0.5f, y + 0.5f, t.position.x, t.position.y);
        return t;
    }

    std::vector<std::unique_ptr<Item>> templates;
};
