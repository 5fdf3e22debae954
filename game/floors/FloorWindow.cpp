// The window records of a floor: each window item of its outside walls is
// recorded with its cells and direction, so that a window dropped when the
// walls change is put back once the placement checks allow it again.
#include "floors/Floor.h"
#include "floors/FloorTables.h"
#include "floors/FloorWork.h"

#include "items/Item.h"
#include "items/ItemArray.h"

#include "ilib/Angle8.h"
#include "ilib/Mem.h"

#include <cstring>

// Returns the new record's number, counted from 1, so its index is one less. Growing can move the
// array: pointers to records do not last past this call.
int32_t Floor::add_window()
{
    if (window_count >= window_capacity) {
        window_capacity += window_grow_step;
        windows = static_cast<FloorWindow*>(
            MEM_RESIZE(windows, static_cast<size_t>(window_capacity) * sizeof(FloorWindow)));
        // The spare records are saved too: they hold nothing.
        std::memset(&windows[window_count], 0,
                    static_cast<size_t>(window_capacity - window_count) * sizeof(FloorWindow));
    }
    // Needed even when nothing grew: remove_window leaves a copy of the old last record behind the
    // count.
    std::memset(&windows[window_count], 0, sizeof(FloorWindow));
    return ++window_count;
}

void Floor::remove_window(int32_t item)
{
    for (int32_t i = 0; i < window_count; ++i) {
        if (windows[i].item != item)
            continue;
        // Records after the gap move down, so their numbers drop by one; with 5 records and i = 1,
        // three are moved.
        std::memmove(&windows[i], &windows[i + 1],
                     static_cast<size_t>(window_count - i - 1) * sizeof(FloorWindow));
        --window_count;
        return;
    }
}

int32_t Floor::window_of_item(int32_t item) const
{
    for (int32_t i = 0; i < window_count; ++i)
        if (windows[i].item == item)
            return i + 1;
    return 0;
}

int32_t Floor::window_at(int32_t x, int32_t y) const
{
    for (int32_t i = 0; i < window_count; ++i) {
        const FloorWindow& w = windows[i];
        if (rect_holds(w.x1, w.y1, w.x2, w.y2, x, y))
            return i + 1;
    }
    return 0;
}

int32_t Floor::window_item_type_at(int32_t x, int32_t y) const
{
    const FloorGridCell* c = get_grid_cell(x, y);
    if (!c || !c->is_window())
        return 0;
    // The first window kind is entry 0 of the row's window items. An entry of 0, or none, falls
    // back to TESTWINDOW.
    const int32_t t = floor_res.window_item_type(row, c->kind() - FloorGridCell::kind_window_first);
    if (t)
        return t;
    static int32_t cache = 0;
    return floor_work::cached_item(cache, "TESTWINDOW");
}

int32_t Floor::window_item_type(int32_t record) const
{
    if (record < 1 || record > window_count)
        return 0;
    // The record's first corner cell alone decides the type.
    return window_item_type_at(windows[record - 1].x1, windows[record - 1].y1);
}

void Floor::replace_items()
{
    for (int32_t i = 1; i <= window_count; ++i) {
        if (item_array.get(windows[i - 1].item))
            continue;
        const int32_t t = window_item_type(i);
        if (!t)
            continue;
        // A copy, with the count tested again after place_item, so the loop holds even if placing
        // changes the records.
        const FloorWindow w = windows[i - 1];
        floor_work::TempItem temp(t);
        Item* it = temp.get();
        it->floor = number;
        it->set_rect_fields(w.x1, w.y1, w.x2, w.y2);
        // The record's direction is relative to the floor, so the floor's own turn is added.
        Angle8 a;
        a.from_radians(w.direction);
        Angle8 b;
        b.from_radians(direction);
        it->set_direction(a.add(b).to_radians());
        float wx = 0.0f;
        float wy = 0.0f;
        // Corners are inclusive, hence the 1: cells 4 to 5 have their middle at 5.0.
        grid_point_to_world((w.x1 + w.x2 + 1) / 2.0f, (w.y1 + w.y2 + 1) / 2.0f, wx, wy);
        it->position = {wx, wy, position.z + it->def()->box[2]};
        floor_work::item_world_sector(*it, world_sector);
        if (check_item_position(*it, false, false)) {
            const int32_t n = place_item(*it, true);
            if (n && i <= window_count)
                windows[i - 1].item = n;
        }
        // Has to run on both outcomes before temp ends, or the sector's list would keep a pointer
        // to a destroyed item.
        floor_work::item_world_sector(*it, nullptr);
    }
}

void Floor::free_windows()
{
    if (windows)
        MEM_DEL(windows);
    windows = nullptr;
    window_count = window_capacity = 0;
}
