// Rooms and layouts on the floor fixture's floor: a room table lent to
// room_res (kind 1 the guest room, 2 a bar that allows walled and open
// rooms, 16 a bath and 15, 26, 27, 30 the area kinds with users, all of the
// firm's type 1), a firm definition of that type, layouts of the firm in
// layout cells, and the "HELPMESSAGE" sentences of the room checks in the
// fixture's "key|%1s|%2s" form. Everything is taken back after each test.
#pragma once

#include "FloorFixture.h"

#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"
#include "tables/FirmDefTables.h"
#include "units/Unit.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

namespace room_test {

using floor_test::quarter;

inline const char* const room_help_keys[] = {"OutsideSubRoomArea",
                                             "InsideSubRoomArea",
                                             "WallNotSelectedArea",
                                             "DoorNotWithOtherRoom",
                                             "DoorNotWithSubRoom",
                                             "RoomAreaOutsideRoom2",
                                             "RoomAreaTooSmall",
                                             "RoomAreaTouchRoomArea",
                                             "RoomAreaBlockDoor",
                                             "RoomAreaTouchObject",
                                             "RoomAreaItemOutside",
                                             "RoomTooSmall",
                                             "ItemInRoomOutside",
                                             "RoomAreaOutsideRoom",
                                             "OneRoomOnly",
                                             "RoomOutsideFloor",
                                             "RoomCannotAdd",
                                             "RoomExceedArea",
                                             "RoomInsideRoom",
                                             "DoorBlocked",
                                             "RoomTouchObjectIPoint",
                                             "RoomTouchObject",
                                             "RoomBlockDoor",
                                             "OneRoomOutsideFloor",
                                             "RoomNotResize",
                                             "RoomOverlapRoom",
                                             "RoomOverlapFloorItemIPoint",
                                             "RoomOverlapFloorItem",
                                             "RoomItemCanBeDeleted",
                                             "RoomAreaNotAdded",
                                             "RoomAreaWallBlock",
                                             "RoomAreaWallBlockIPoint",
                                             "BlockDoor",
                                             "ItemBeingUsedInRoom",
                                             "RoomBeingUsed",
                                             "SubRoomBeingUsed",
                                             "ItemOnObjectBeingUsedInRoom",
                                             "DuplicatedItemType",
                                             "NotFacingAnotherItem"};

class RoomFixture : public floor_test::FloorFixture
{
public:
    static constexpr int32_t guest = 1;
    static constexpr int32_t bar = 2;
    static constexpr int32_t bath = 16;

    std::vector<RoomRow> kinds;
    std::vector<FirmDefRow> firm_defs;
    struct RestrictBlock
    {
        ItemRestrictBlock block{};
        std::vector<float> x1, y1, x2, y2;
        std::vector<int32_t> type;
    };
    std::deque<RestrictBlock> restricts;

    void SetUp() override
    {
        FloorFixture::SetUp();
        for (const char* key : room_help_keys) {
            const std::string text = std::string(key) + "|%1s|%2s";
            dialog_res_sets.texts.collection.add("HELPMESSAGE", key, text.c_str(),
                                                 static_cast<int32_t>(text.size()));
        }
        kinds.assign(32, RoomRow{});
        for (int32_t n = 1; n <= 32; ++n) {
            RoomRow& r = kinds[static_cast<size_t>(n - 1)];
            r.head.number = static_cast<uint16_t>(n);
            std::snprintf(r.head.name, sizeof r.head.name, "KIND%d", n);
            std::snprintf(r.label, sizeof r.label, "kind %d", n);
            r.min_size = 1;
            r.enclosures = RoomRow::walled;
            r.firm_type_count = 1;
            r.firm_types[0] = 1;
        }
        RoomRow& g = kind(guest);
        std::snprintf(g.label, sizeof g.label, "guest room");
        g.default_price = 80, g.max_price = 200, g.min_price = 10, g.min_size = 3;
        g.value_base = 10;
        kind(bar).enclosures = RoomRow::walled | RoomRow::open;
        kind(bar).min_size = 3;
        for (int32_t area : {15, bath, 26, 27, 30}) {
            kind(area).parent_count = 1;
            kind(area).parents[0] = guest;
        }
        kind(guest).area_kind_count = 5;
        kind(bath).min_size = 2;
        room_res.records = reinterpret_cast<uint8_t*>(kinds.data());
        room_res.count = static_cast<int32_t>(kinds.size());
        firm_defs.assign(1, FirmDefRow{});
        firm_defs[0].head.number = 1;
        firm_defs[0].firm_type = 1;
        firm_res.records = reinterpret_cast<uint8_t*>(firm_defs.data());
        firm_res.count = 1;
        firm->firm_row = 1;
    }
    void TearDown() override
    {
        FloorFixture::TearDown();
        room_res.records = nullptr;
        room_res.count = 0;
        firm_res.records = nullptr;
        firm_res.count = 0;
    }

    RoomRow& kind(int32_t n) { return kinds[static_cast<size_t>(n - 1)]; }

    // A layout of the firm of that kind and size.
    Layout& layout(int32_t room_kind, int32_t w, int32_t h)
    {
        Layout& l = *layout_list.get(layout_list.add_new(room_kind, firm->number));
        l.width = w, l.height = h;
        return l;
    }
    // A room of the layout made on the floor, turned by quarters.
    Room& room(Layout& l, int32_t x, int32_t y, int quarters = 0)
    {
        return *room_list.get(floor->add_room_from_layout(x, y, quarters * quarter, l.number));
    }
    // A template in layout cells: its rectangle, direction, centre and area.
    Item& layout_templ(int32_t d, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int quarters = 0,
                       int32_t area = 0)
    {
        Item& t = templ(d, x1, y1, x2, y2, quarters);
        t.floor = 0;
        t.position = {static_cast<float>((x1 + x2) * 16 + 16),
                      static_cast<float>((y1 + y2) * 16 + 16), 0.0f};
        t.room_area = area;
        return t;
    }
    // The item added to the layout from such a template.
    Item& add_to(Layout& l, int32_t d, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                 int quarters = 0, int32_t area = 0)
    {
        return *item_array.get(l.add_item(layout_templ(d, x1, y1, x2, y2, quarters, area)));
    }
    // A layout area of the kind over layout cells; its record.
    LayoutArea& area_in(Layout& l, int32_t area_kind, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2)
    {
        LayoutArea probe;
        probe.init(l.number, area_kind);
        probe.set_rect(x1, y1, x2, y2);
        return *layout_area_list.get(l.add_area_copy(probe));
    }
    // Restrict areas in cells from the item's first cell (x1, y1, x2, y2,
    // type), at direction 0.
    void restrict_areas(int32_t d, const std::vector<std::array<int32_t, 5>>& cells)
    {
        RestrictBlock& b = restricts.emplace_back();
        for (const auto& c : cells) {
            b.x1.push_back(c[0] * 32.0f - 16.0f), b.y1.push_back(c[1] * 32.0f - 16.0f);
            b.x2.push_back((c[2] + 1) * 32.0f - 16.0f), b.y2.push_back((c[3] + 1) * 32.0f - 16.0f);
            b.type.push_back(c[4]);
        }
        b.block.count = static_cast<int32_t>(cells.size());
        ItemRestrictAreas& a = item_res.parts_for(d).restrict_areas;
        a.block = &b.block;
        a.x1 = b.x1.data(), a.y1 = b.y1.data(), a.x2 = b.x2.data(), a.y2 = b.y2.data();
        a.type = b.type.data();
    }
    // A unit standing on a cell of the floor.
    Unit& unit_at(int32_t x, int32_t y, int32_t customer = 0)
    {
        Unit& u = add_test_unit_of_class();
        u.floor = floor->number;
        u.cell_x = x, u.cell_y = y;
        u.customer = customer;
        return u;
    }
    // The first argument of the help text ("" for none).
    static std::string help_arg(int n)
    {
        std::string t = game.help_text;
        for (int i = 0; i <= n; ++i) {
            const size_t bar = t.find('|');
            if (bar == std::string::npos)
                return "";
            t = t.substr(bar + 1);
        }
        return t.substr(0, t.find('|'));
    }
    int64_t cash() const { return firm->accounts[0]; }
    int64_t buildings() const { return firm->accounts[2]; }
    int64_t losses() const { return firm->this_month[5]; }
};

} // namespace room_test
