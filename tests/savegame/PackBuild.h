// Pieces of games on the demo pack's tables, made through the owners' own
// factories: layouts with their areas, rooms with an area for each of their
// layout's, and an item-set row of our own (the pack has none). The save
// tests and the save benchmarks build their games from them.
#pragma once

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/Filetxt.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "support/TestRoom.h"

#include <cstdint>
#include <string>

namespace pack_build {

// An area of the kind over a rectangle of the layout; its number.
inline int32_t add_layout_area(int32_t layout, int32_t kind, int32_t x1, int32_t y1, int32_t x2,
                               int32_t y2)
{
    LayoutArea* a = layout_area_list.get(layout_area_list.add_new());
    a->kind = kind;
    a->layout = layout;
    a->x1 = x1, a->y1 = y1;
    a->x2 = x2, a->y2 = y2;
    layout_list.get(layout)->add_area_number(a->number);
    return a->number;
}

// A layout of the firm of the room kind over a rectangle, with one area of
// the kind over all of it when the kind is not 0; its number.
inline int32_t add_layout(int32_t firm, int32_t kind, int32_t area_kind, int32_t w, int32_t h)
{
    const int32_t n = layout_list.add_new(kind, firm);
    Layout* l = layout_list.get(n);
    l->width = w;
    l->height = h;
    if (area_kind)
        add_layout_area(n, area_kind, 0, 0, w - 1, h - 1);
    if (Firm* f = firm_list.get(firm))
        f->add_layout(n);
    return n;
}

// A room of the layout at (x, y) of the floor, with an area for each of
// the layout's; its number.
inline int32_t add_room(int32_t layout, int32_t floor, int32_t x, int32_t y)
{
    const Layout* l = layout_list.get(layout);
    Room& r = *room_list.get(room_list.create(l->kind));
    r.layout = layout;
    r.floor = floor;
    r.x = x;
    r.y = y;
    r.width = l->width;
    r.height = l->height;
    r.direction = floor_list.get(floor)->direction;
    r.reset();
    floor_list.get(floor)->append_room(r.number);
    for (int32_t k = 1; k <= l->area_count(); ++k) {
        const LayoutArea* la = layout_area_list.get(l->area_number(k));
        add_test_area(r, la->number, x + la->x1, y + la->y1, x + la->x2, y + la->y2, la->kind);
    }
    return r.number;
}

// An item-set row of one plant, added to the table once; its number.
inline int32_t demo_set_row()
{
    if (const int32_t n = item_set_res.find("DEMOSET"))
        return n;
    const std::string text = "ITEMSETVERSION 7\r\nItemSetClass DECOR\r\nItemSetType DECOR\r\n"
                             "Code DEMOSET\r\nName Corner\r\nWidth 2\r\nHeight 1\r\n"
                             "ItemCount 1\r\nItemCode DEMO\\PLANT01 ItemLocX1 0 ItemLocY1 0 "
                             "ItemLocZ1 0 ItemDir 0\r\nEND\r\n";
    Filetxt t;
    t.open_memory(text.data(), static_cast<int32_t>(text.size()));
    item_set_res.add_user_row(t);
    return item_set_res.find("DEMOSET");
}

} // namespace pack_build
