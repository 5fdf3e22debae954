// The door models of a floor's wall openings: the door or lift-door item
// that stands on a cell, else the fallback model.
#include "floors/Floor.h"
#include "floors/FloorWork.h"

#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "rooms/Room.h"

namespace {

constexpr int32_t door_class = 17;
constexpr int32_t lift_door_class = 24;

bool holds_cell(const Item& it, int32_t x, int32_t y)
{
    return rect_holds(it.rect_x1, it.rect_y1, it.rect_x2, it.rect_y2, x, y);
}

} // namespace

// The floor's own items are searched before those of its rooms, each list from its last entry down
// to 1. Where two doors cover the cell, the later entry wins, and a floor item beats a room item.
// The result is the item's number, or 0 when no door covers the cell.
int32_t Floor::find_door_item(int32_t x, int32_t y) const
{
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* it = get_item(n);
        if (it && it->class_id() == door_class && holds_cell(*it, x, y))
            return it->number;
    }
    for (int32_t r = room_count(); r >= 1; --r) {
        const Room* room = get_room(r);
        // A null room counts as zero items, so the loop body never reaches through the null
        // pointer.
        for (int32_t n = room ? room->item_count() : 0; n >= 1; --n) {
            const Item* it = room->get_item(n);
            if (it && it->class_id() == door_class && holds_cell(*it, x, y))
                return it->number;
        }
    }
    return 0;
}

// The cell's door mark decides first: without it the answer is 0 even if a door item covers the
// cell.
int32_t Floor::door_item_type(int32_t x, int32_t y) const
{
    const FloorGridCell* c = get_grid_cell(x, y);
    if (!c || c->get(FloorGridCell::door) == 0)
        return 0;
    if (const Item* it = item_array.get(find_door_item(x, y)))
        return it->def_number;
    // One slot serves all floors; the lift door lookup keeps its own, as its fallback name
    // differs.
    static int32_t cache = 0;
    return floor_work::cached_item(cache, "Door_Cla01");
}

// Unlike find_door_item, this looks at the floor's own items only, not at those of its rooms.
int32_t Floor::find_lift_door_item(int32_t x, int32_t y) const
{
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* it = get_item(n);
        if (it && it->class_id() == lift_door_class && holds_cell(*it, x, y))
            return it->number;
    }
    return 0;
}

int32_t Floor::lift_door_item_type(int32_t x, int32_t y) const
{
    const FloorGridCell* c = get_grid_cell(x, y);
    if (!c || c->get(FloorGridCell::lift_door) == 0)
        return 0;
    if (const Item* it = item_array.get(find_lift_door_item(x, y)))
        return it->def_number;
    static int32_t cache = 0;
    return floor_work::cached_item(cache, "TESTLIFTDOOR");
}
