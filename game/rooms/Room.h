// A room of a firm's floor, as the tables and the items see it: its list
// number, name, room type ("room" record), floor, cell rectangle, scene and
// areas. The rooms themselves come with the rooms subsystem; until then the
// list holds what its callers add.
#pragma once

#include "ilib/PtrArray.h"

#include <cstdint>
#include <vector>

class Item;
class SceneSector;
class WorldSector;

// A marked-out part of a room with its own scene.
class RoomArea
{
public:
    int32_t number = 0;
    SceneSector* scene = nullptr;
    uint8_t needs_relight = 0;
    int32_t x1 = 0; // cell rectangle, inclusive
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;

    bool holds(int32_t x, int32_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

class Room
{
public:
    int32_t number = 0;
    char name[101] = {};
    int32_t room_type = 0;
    int32_t floor = 0;
    int32_t layout = 0; // the layout it was built from
    int32_t x1 = 0;     // cell rectangle, inclusive
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    SceneSector* scene = nullptr;
    uint8_t relight = 0;
    std::vector<RoomArea> areas;

    // The area of that number; null when the room has none.
    RoomArea* find_area(int32_t n);
    // Its own scene, else its floor's.
    SceneSector* get_scene() const;
    // A layout item's cells and direction in this room's placement.
    void check_placement_at(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float direction,
                            int32_t& out_x1, int32_t& out_y1, int32_t& out_x2, int32_t& out_y2,
                            float& out_angle) const;

    std::vector<int32_t> items; // item numbers of the room's items

    // What the floor asks of its rooms (their bodies come with the rooms).
    void set_world_sector(WorldSector*) {}
    void on_firm_closed() {}
    void on_firm_opened() {}
    void refresh_contents() {}
    // No restrict area of the room's items covers the item.
    bool outside_restrict_areas(const Item&) const { return true; }
    // A floor rectangle and direction (relative to the floor) in the room's
    // layout coordinates; as they stand until rooms turn them.
    void floor_to_layout(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float direction,
                         int32_t& out_x1, int32_t& out_y1, int32_t& out_x2, int32_t& out_y2,
                         float& out_direction) const
    {
        out_x1 = x1, out_y1 = y1, out_x2 = x2, out_y2 = y2, out_direction = direction;
    }

    // The n-th item (1-based) of the room; null where it names none.
    Item* get_item(int32_t n) const;
    int32_t item_count() const { return static_cast<int32_t>(items.size()); }
    bool holds(int32_t x, int32_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    // The number of the area whose rectangle holds the cell; 0 for none.
    int32_t area_at(int32_t x, int32_t y) const;

    // The base room kinds of room type record t: the room kinds that may
    // hold that kind as a room area, -1 standing for every kind; none for a
    // record the table does not hold.
    static const std::vector<int8_t>& base_kinds_of_type(int32_t room_type);
    // The lists by record number, until the room table's rows are read.
    static std::vector<std::vector<int8_t>> type_base_kinds;

    // The room area of that number in any room, with its room; null when none.
    static RoomArea* find_area_anywhere(int32_t n, Room** room);

    // Its lights; a new room's are on. set_lights brings every lamp of the
    // room in step with the flag.
    uint8_t lights_on = 1;
    void set_lights(bool on);
    std::vector<int32_t> staff; // unit numbers of the room's staff
    // The serving rooms (restaurant, bar, café) send an idle staff member
    // of the room to the item (an order to go there), unless one is on its
    // way there already.
    void summon_staff_to_item(int32_t item);

    int32_t kind_code = 0; // the code of its room kind; 0 none
    int32_t pool = 0;      // its pool; 0 none

    // The kind of each area, by its place in areas; 0 past the end.
    std::vector<int32_t> area_kinds;
    // The kind of the area of that number; 0 when the room has none.
    int32_t area_kind(int32_t area_number) const;
};

// The global room list, 1-based.
extern PtrArray room_array;

// The first room of the list on that floor whose rectangle holds the cell;
// 0 when none.
int32_t room_at_cell(int32_t floor, int32_t x, int32_t y);
