// The floor around an item: where a unit waits in line for a taken
// position, which item of a wanted class or type stands in line with a
// position, and the idle/die state of swinging doors.
#include "items/Item.h"

#include "floors/Floor.h"
#include "ilib/Angle8.h"
#include "ilib/Degrees.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "rooms/Room.h"

#include <climits>

namespace {

// The line reaches this many cells from the position.
constexpr int32_t strip_reach = 20;
// A unit waits at least this many cells from the position.
constexpr int32_t min_wait_distance = 3;
// Items of this class never stand in the way.
constexpr int32_t class_no_obstacle = 48;
// Types the search by class passes over.
constexpr int32_t type_not_facing_a = 30;
constexpr int32_t type_not_facing_b = 233;

// A line of cells behind a position, inclusive, with the facing it was made
// for (a quarter turn relative to the floor) and the position's cells.
struct Strip
{
    uint8_t dir = 0;
    int32_t sx = 0, ex = 0, sy = 0, ey = 0;
    int32_t px1 = 0, py1 = 0, px2 = 0, py2 = 0;

    bool overlaps(const Item& o) const
    {
        return o.rect_x2 >= sx && ex >= o.rect_x1 && o.rect_y2 >= sy && ey >= o.rect_y1;
    }
    // Moves the far end to just beyond the obstacle.
    void cut(const Item& o)
    {
        switch (dir) {
        case ItemDef::dir_0:
            if (o.rect_x2 >= sx)
                sx = o.rect_x2 + 1;
            break;
        case ItemDef::dir_90:
            if (o.rect_y2 >= sy)
                sy = o.rect_y2 + 1;
            break;
        case ItemDef::dir_180:
            if (ex >= o.rect_x1)
                ex = o.rect_x1 - 1;
            break;
        default:
            if (ey >= o.rect_y1)
                ey = o.rect_y1 - 1;
            break;
        }
    }
};

// The strip behind position n starting near cells from it; false when the
// floor or the position is missing or the facing is no quarter turn.
bool make_strip(const Item& item, int32_t n, int32_t near, Strip& s)
{
    const Floor* f = item.floor_of();
    if (!f || !item.interact_rect(n, item.floor, s.px1, s.py1, s.px2, s.py2)) {
        return false;
    }
    Angle8 facing;
    facing.from_radians(static_cast<float>(item.interact_direction(n)) * radians_per_degree -
                        f->direction);
    s.dir = facing.value();
    const int32_t x1 = s.px1;
    const int32_t y1 = s.py1;
    switch (s.dir) {
    case ItemDef::dir_0:
        s.sx = x1 - strip_reach, s.ex = x1 - near, s.sy = s.ey = y1;
        return true;
    case ItemDef::dir_90:
        s.sx = s.ex = x1, s.sy = y1 - strip_reach, s.ey = y1 - near;
        return true;
    case ItemDef::dir_180:
        s.sx = x1 + near, s.ex = x1 + strip_reach, s.sy = s.ey = y1;
        return true;
    case ItemDef::dir_270:
        s.sx = s.ex = x1, s.sy = y1 + near, s.ey = y1 + strip_reach;
        return true;
    default:
        return false;
    }
}

// The items an item's line meets: its room's, or its floor's without a room.
class Neighbours
{
public:
    explicit Neighbours(const Item& item) : room_(item.room_of()), floor_(item.floor_of()) {}
    int32_t count() const
    {
        return room_ ? room_->item_count() : floor_ ? floor_->item_count() : 0;
    }
    Item* get(int32_t i) const
    {
        return room_ ? room_->get_item(i) : floor_ ? floor_->get_item(i) : nullptr;
    }

private:
    const Room* room_;
    const Floor* floor_;
};

bool same_place(const Item& a, const Item& b)
{
    return a.room == b.room && a.room_area == b.room_area;
}

// Shortens the strip at every item in the way, from the last item to the
// first; items that spare() names do not count as in the way.
template <class Spare> void shorten(const Item& item, Strip& s, Spare spare)
{
    const Neighbours list(item);
    for (int32_t i = list.count(); i >= 1; --i) {
        const Item* o = list.get(i);
        if (!o || o->class_id() == class_no_obstacle || !same_place(item, *o) || !s.overlaps(*o) ||
            spare(*o)) {
            continue;
        }
        s.cut(*o);
    }
}

// Some group of the item is neither occupied nor reserved.
bool has_free_group(const Item& o)
{
    const ItemDef* d = o.def();
    return d && (o.occupied_groups | o.reserved_groups) != d->group_mask;
}

// The qualifying item with the smallest value (the first visited on ties).
// Items of the kind searched for do not stand in the way unless they face
// this item exactly; match() may ask more of a candidate than its kind.
template <class Kind, class Match, class Value>
int32_t best_facing(const Item& item, int32_t n, Kind kind, Match match, Value value)
{
    Strip s;
    if (!make_strip(item, n, min_wait_distance, s)) {
        return 0;
    }
    const auto spared = [&](const Item& o) { return kind(o) && item.not_opposite_to(o.number); };
    shorten(item, s, spared);
    const Neighbours list(item);
    int32_t best = 0;
    int32_t best_value = INT32_MAX;
    for (int32_t i = list.count(); i >= 1; --i) {
        const Item* o = list.get(i);
        if (!o || !match(*o) || !same_place(item, *o) || !s.overlaps(*o) ||
            !item.not_opposite_to(o->number) || !has_free_group(*o)) {
            continue;
        }
        const int32_t v = value(s, *o);
        if (v < best_value) {
            best_value = v;
            best = o->number;
        }
    }
    return best;
}

template <class Search> int32_t random_facing(const Item& item, Search search)
{
    int32_t found[Item::max_facing_candidates];
    int32_t k = 0;
    for (int32_t n = 1; n <= item.interact_count() && k < Item::max_facing_candidates; ++n) {
        if (const int32_t m = search(n)) {
            found[k++] = m;
        }
    }
    return k > 0 ? found[misc.random(k)] : 0;
}

} // namespace

int Item::approach_point(int32_t n, float& wx, float& wy, int32_t& facing) const
{
    const Floor* f = floor_of();
    if (!f) {
        return 0;
    }
    facing = interact_direction(n);
    Strip s;
    if (!make_strip(*this, n, 1, s)) {
        return 0;
    }
    shorten(*this, s, [](const Item&) { return false; });
    int32_t best = 9999;
    int32_t bx = 0;
    int32_t by = 0;
    bool found = false;
    for (int32_t x = s.sx; x <= s.ex; ++x) {
        for (int32_t y = s.sy; y <= s.ey; ++y) {
            const FloorGridCell* c = f->get_grid_cell(x, y);
            if (!c || !c->is_free()) {
                continue;
            }
            const int32_t r = room_at_cell(floor, x, y);
            const Room* cell_room = room_array.get_as<Room>(r);
            const int32_t area = cell_room ? cell_room->area_at(x, y) : 0;
            if (r != room || area != room_area) {
                continue;
            }
            int32_t score = 0;
            int32_t test = 0;
            switch (s.dir) {
            case ItemDef::dir_0:
                score = test = x - s.px1;
                break;
            case ItemDef::dir_90:
                score = test = y - s.py1;
                break;
            case ItemDef::dir_180:
                score = test = s.px1 - x;
                break;
            default:
                score = s.py1 - y;
                test = s.py2 - y;
                break;
            }
            if (score < best && test <= -min_wait_distance) {
                best = score;
                bx = x;
                by = y;
                found = true;
            }
        }
    }
    if (!found) {
        return 0;
    }
    f->grid_to_world(bx, by, wx, wy);
    return 1;
}

int32_t Item::facing_item_of_class(int32_t n, int32_t item_class) const
{
    const auto kind = [item_class](const Item& o) { return o.class_id() == item_class; };
    const auto match = [kind](const Item& o) {
        const int32_t t = o.type_id();
        return kind(o) && t != type_not_facing_a && t != type_not_facing_b;
    };
    // The nearest: the distance from the position towards the item.
    const auto value = [](const Strip& s, const Item& o) {
        switch (s.dir) {
        case ItemDef::dir_0:
            return s.px1 - o.rect_x2;
        case ItemDef::dir_90:
            return s.py1 - o.rect_y2;
        case ItemDef::dir_180:
            return o.rect_x1 - s.px1;
        default:
            return o.rect_y1 - s.py1;
        }
    };
    return best_facing(*this, n, kind, match, value);
}

int32_t Item::facing_item_of_type(int32_t n, int32_t type) const
{
    const auto match = [type](const Item& o) { return o.type_id() == type; };
    // Negative inside the strip and smallest for the farthest item.
    const auto value = [](const Strip& s, const Item& o) {
        switch (s.dir) {
        case ItemDef::dir_0:
            return o.rect_x1 - s.px1;
        case ItemDef::dir_90:
            return o.rect_y1 - s.py1;
        case ItemDef::dir_180:
            return s.px1 - o.rect_x2;
        default:
            return s.py1 - o.rect_y2;
        }
    };
    return best_facing(*this, n, match, match, value);
}

int32_t Item::random_facing_item_of_class(int32_t item_class) const
{
    return random_facing(*this, [&](int32_t n) { return facing_item_of_class(n, item_class); });
}

int32_t Item::random_facing_item_of_type(int32_t type) const
{
    return random_facing(*this, [&](int32_t n) { return facing_item_of_type(n, type); });
}

// ---- idle and die

bool Item::is_swing_door() const
{
    const int32_t t = type_id();
    return t == 67 || t == 69 || (t >= 71 && t <= 75);
}

void Item::set_idle_state(uint8_t state)
{
    idle_state = state;
    if (!is_swing_door_any() || !is_swing_door()) {
        return;
    }
    Floor* f = floor_of();
    if (state == state_idle) {
        if (f) {
            f->mark_item_cells(rect_x1, rect_y1, rect_x2, rect_y2, number);
        }
        play_anim("F_IDLE", 0, false);
    } else if (state == state_die) {
        if (f) {
            f->unmark_item_cells(rect_x1, rect_y1, rect_x2, rect_y2, number);
        }
        play_anim("F_DIE", 0, false);
    }
}
