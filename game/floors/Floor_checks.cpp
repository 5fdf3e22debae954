// Whether an item or item set may stand where its cells and direction put
// it on the open floor or in a room of a layout, and whether a placed one
// may be moved or removed. A refusal is a false result that most often
// leaves its reason as the game's help text; nothing else changes.
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/FloorTables.h"
#include "floors/FloorWork.h"

#include "firms/FirmList.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "tables/FirmDefTables.h"

#include "ilib/Angle8.h"

#include <algorithm>
#include <cmath>

namespace {

// An angle in steps of which a quarter turn is 64, so the checks can switch on 0, 64, 128 and 192
// instead of comparing floats. Half a turn, pi radians, gives 128.
uint8_t steps_of(float radians)
{
    Angle8 a;
    a.from_radians(radians);
    return a.value();
}

char letter_of(const Item& it)
{
    const ItemTypeRow* t = item_res.type_row(it.type_id());
    return t ? t->placement : 0;
}

const ItemTypeRow* type_of(const Item& it)
{
    return item_res.type_row(it.type_id());
}

// Marks the items that an O item may be put on; check_object_support and check_item_movable both
// go by it.
bool is_surface(const Item& it)
{
    const ItemTypeRow* t = type_of(it);
    return t && (t->flags & 0x04) != 0;
}

float top_of(const Item& it)
{
    const ItemDef* d = it.def();
    return d ? d->box[5] : 0.0f;
}

bool is_pool_item(const Item& it)
{
    const int32_t c = it.class_id();
    const int32_t t = it.type_id();
    return (c == 25 && (t == 235 || t == 236)) || c == 66 || c == 81;
}

// The item's relative direction on the floor, in steps.
uint8_t relative(const Floor& f, const Item& it)
{
    // The subtraction wraps in eight bits: an item at 0 on a floor at 64 gives 192, not a negative
    // number.
    return static_cast<uint8_t>(steps_of(it.angle1) - steps_of(f.direction));
}

// Corners are inclusive, so on a floor 40 cells wide rect_x2 may be 39 at most. The last two tests
// turn away a reversed rectangle, whose cell loops would run zero times and let it pass later
// checks.
bool rect_in_grid(const Floor& f, const Item& it)
{
    return it.rect_x1 >= 0 && it.rect_x2 < f.width && it.rect_y1 >= 0 && it.rect_y2 < f.height &&
           it.rect_x1 <= it.rect_x2 && it.rect_y1 <= it.rect_y2;
}

// The lifts of the floor's firm's type.
struct Lifts
{
    const FirmLift* lifts = nullptr;
    int32_t count = 0;
};
Lifts lifts_of(const Floor& f)
{
    const Firm* firm = firm_list.get(f.firm);
    const FirmDefRow* r = firm ? firm_res.row(firm->firm_row) : nullptr;
    const FirmParts* p = firm ? firm_res.parts(firm->firm_row) : nullptr;
    // A missing link gives an empty list, so a floor without a firm simply has no lifts to keep
    // clear of.
    if (!r || !p || !p->lifts)
        return {};
    return {p->lifts, static_cast<int32_t>(r->lift_count)};
}

// The world box of an item's cell rectangle, to pass over the floor items
// whose interaction positions stand too far off to reach it without
// working their cell rectangles out. A position's rectangle lies within
// its largest offset of the item's position whatever the turn; a cell more
// swallows the rounding. Off a quarter turn, or far out where rounding
// grows, nothing is passed over.
class ReachBox
{
public:
    ReachBox(const Floor* f, const Item& item)
    {
        // While on_ stays false clear_of never skips an item, so leaving early costs time but
        // changes no result. Two opposite corners bound the rectangle only when the floor stands
        // at a quarter turn.
        if (!f || item.rect_x1 > item.rect_x2 || item.rect_y1 > item.rect_y2 ||
            steps_of(f->direction) % 64 != 0)
            return;
        float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
        f->grid_point_to_world(static_cast<float>(item.rect_x1), static_cast<float>(item.rect_y1),
                               ax, ay);
        f->grid_point_to_world(static_cast<float>(item.rect_x2) + 1.0f,
                               static_cast<float>(item.rect_y2) + 1.0f, bx, by);
        x1_ = std::min(ax, bx), y1_ = std::min(ay, by);
        x2_ = std::max(ax, bx), y2_ = std::max(ay, by);
        on_ = sane(f->position.x) && sane(f->position.y) && sane(x1_) && sane(y1_) && sane(x2_) &&
              sane(y2_);
    }
    // Whether a position of offsets (x1, y1)-(x2, y2) of an item at
    // (px, py) surely misses the rectangle.
    bool clear_of(float px, float py, const ItemInteract& p) const
    {
        if (!on_ || !sane(px) || !sane(py))
            return false;
        float reach = 0.0f;
        for (const float v : {p.x1, p.y1, p.x2, p.y2}) {
            if (!sane(v))
                return false;
            reach = std::max(reach, std::fabs(v));
        }
        // With offsets up to 48, m is 80: an item standing 81 units left of the box is passed
        // over, one at 79 is worked out in full.
        const float m = reach + margin;
        return px < x1_ - m || px > x2_ + m || py < y1_ - m || py > y2_ + m;
    }

private:
    static constexpr float margin = 32.0f;
    // A NaN fails this comparison too, so it turns the shortcut off instead of slipping through.
    static bool sane(float v) { return std::fabs(v) < 1.0e6f; }
    bool on_ = false;
    float x1_ = 0.0f, y1_ = 0.0f, x2_ = 0.0f, y2_ = 0.0f;
};

} // namespace

// ---- entry points

bool Floor::check_item_position(Item& item, bool skip_floor_code, bool skip_support)
{
    if (!allows_items() || !item_allowed_on_floor(item, skip_floor_code))
        return false;
    switch (letter_of(item)) {
    case 'C':
    case 'G':
    case 'S':
        return check_standing_item(item);
    case 'I':
    case 'W':
        return check_wall_item(item);
    case 'O':
        // skip_support drops only the search for a supporting item; the interaction cells are
        // tested either way.
        if (!skip_support && !check_object_support(item))
            return false;
        return check_interaction_cells(item);
    case 'D':
        return false;
    default:
        return true;
    }
}

bool Floor::item_allowed_on_floor(const Item& item, bool skip) const
{
    if (skip)
        return true;
    const ItemTypeRow* t = type_of(item);
    if (!t)
        return false;
    // These three types are turned away before their room list is read; only skip lets them by.
    const int32_t id = t->head.number;
    if (id == 210 || id == 211 || id == 212)
        return false;
    const int32_t code = floor_code();
    for (int i = 0; i < ItemTypeRow::room_kinds; ++i)
        if (t->rooms[i] == ItemTypeRow::room_any || t->rooms[i] == code)
            return true;
    return false;
}

bool Floor::check_standing_item(Item& item)
{
    // The order decides which reason the player reads when several apply. The grid test stands
    // first because rect_outside_rooms lets cells off the grid pass.
    if (!rect_in_grid(*this, item))
        return floor_work::refuse("OutsideFloor");
    if (!check_lift_clearance(item))
        return floor_work::refuse("OverlapLift");
    if (!rect_outside_rooms(item))
        return floor_work::refuse("NotInsideRoom");
    // Checks that pick their own help text are answered with a plain false, so that the text is
    // not overwritten.
    if (!check_item_ground(item))
        return false;
    if (!check_same_letter_overlap(item))
        return floor_work::refuse("AnotherObject");
    if (!check_wall_item_neighbours(item))
        return floor_work::refuse("BlockItemOnWall");
    // Two sides of one rule: a tall item must not go under a ceiling item, nor a ceiling item over
    // a tall one.
    if (!check_under_ceiling_items(item) || !check_ceiling_item_over_tall(item))
        return floor_work::refuse("AnotherObject");
    if (!check_interaction_cells(item))
        return false;
    if (!check_other_interactions(item))
        return floor_work::refuse("BlockInteractPos");
    if (!check_restrict_areas(item))
        return floor_work::refuse(item.type_id() == 302 ? "CannotAddWaveMachine"
                                                        : "BlockBySomething");
    if (!check_rooms_accept_item(item))
        return floor_work::refuse("BlockSomething");
    if (!check_land_entrance(item) || !check_changing_room_sides(item))
        return false;
    if (!check_back_to_wall(item))
        return floor_work::refuse("ItemNextToWall");
    return true;
}

bool Floor::check_lift_clearance(const Item& item) const
{
    return rect_clear_of_lifts(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2, 0);
}

bool Floor::rect_clear_of_lifts(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2,
                                uint8_t turn) const
{
    const Lifts l = lifts_of(*this);
    for (int32_t i = 0; i < l.count; ++i) {
        int32_t x1 = l.lifts[i].shaft[0], y1 = l.lifts[i].shaft[1];
        int32_t x2 = l.lifts[i].shaft[2], y2 = l.lifts[i].shaft[3];
        // Five cells on the side the angle points to have to stay clear along with the shaft. A
        // shaft of columns 10 to 13 at step 0 blocks columns 10 to 18. The cast wraps, so 192 with
        // a turn of 64 counts as 0.
        switch (static_cast<uint8_t>(steps_of(l.lifts[i].angle) + turn)) {
        case 0:
            x2 += 5;
            break;
        case 64:
            y2 += 5;
            break;
        case 128:
            x1 -= 5;
            break;
        case 192:
            y1 -= 5;
            break;
        default:
            break;
        }
        if (rects_meet(ax1, ay1, ax2, ay2, x1, y1, x2, y2))
            return false;
    }
    return true;
}

bool Floor::rect_outside_rooms(const Item& item) const
{
    for (int32_t y = item.rect_y1; y <= item.rect_y2; ++y)
        for (int32_t x = item.rect_x1; x <= item.rect_x2; ++x) {
            const FloorGridCell* c = get_grid_cell(x, y);
            if (c && c->get(FloorGridCell::in_room) != 0)
                return false;
        }
    return true;
}

bool Floor::check_item_ground(const Item& item) const
{
    const int32_t cls = item.class_id();
    const int32_t type = item.type_id();
    const char letter = letter_of(item);
    const bool land = row_kind() == FloorRow::kind_land;
    const bool pool_item = is_pool_item(item);
    const char* name = item.def() ? item.def()->display_name() : "";
    for (int32_t i = item.rect_x1; i <= item.rect_x2; ++i)
        for (int32_t j = item.rect_y1; j <= item.rect_y2; ++j) {
            const int v = item.use_state(i, j);
            if (v == 0)
                continue;
            const FloorGridCell* real = get_grid_cell(i, j);
            if (!real)
                return false;
            // Works on a copy, so that clearing fields below changes the judgement and not the
            // grid.
            FloorGridCell c = *real;
            // Without the 2 bit in v the item tolerates units and reservations on the cell.
            if ((v & 2) == 0) {
                c.put(FloorGridCell::units, 0);
                c.put(FloorGridCell::reserved, 0);
            }
            // With v at exactly 1 the cover of other items is ignored as well: 1 clears all three
            // fields, 2 and 3 clear none.
            if (v == 1)
                c.put(FloorGridCell::item_cover, 0);
            const uint8_t pool = c.get(FloorGridCell::pool);
            const bool covered = c.get(FloorGridCell::item_cover) != 0;
            const bool in_way =
                c.is_wall() || c.kind() == FloorGridCell::kind_void || c.is_window();
            // The first match wins, so the order matters: class comes before letter and letter
            // before type. A C item of a pool class is judged by the second rule and never reaches
            // the pool rules.
            if (cls == 17 || cls == 24 || cls == 26) {
                if (c.is_blocked() || c.kind() == FloorGridCell::kind_void)
                    return false;
            } else if (cls == 9 || letter == 'C') {
                if (in_way)
                    return floor_work::refuse("SomethingInTheWay");
            } else if (type == 236 || type == 302) {
                if (pool != FloorGridCell::pool_basin)
                    return floor_work::refuse("UnderWater");
                if (c.is_blocked() || covered)
                    return floor_work::refuse("BlockBySomething");
            } else if (type == 235 || type == 301) {
                if (pool >= 2 && pool != FloorGridCell::pool_deck)
                    return floor_work::refuse_named("PoolFacilitiesWrongPosition", name);
                if (c.is_blocked() || covered)
                    return floor_work::refuse("BlockBySomething");
            } else if (type == 305 || type == 6 || type == 223 || type == 224) {
                // Two texts for one demand, the deck: pool values 0 and 1 get the grassland text,
                // other unfit cells get the wrong position text.
                if (pool <= 1)
                    return floor_work::refuse_named("PoolFacilitiesGrassland", name);
                if (!c.is_pool_deck() || c.is_blocked() || covered)
                    return floor_work::refuse_named("PoolFacilitiesWrongPosition", name);
            } else if (!pool_item) {
                // Off land a cell of kind_clear is refused even when it is free; on land being
                // free is enough.
                if (!land) {
                    if (!c.is_free() || c.kind() == FloorGridCell::kind_clear)
                        return floor_work::refuse("SomethingInTheWay");
                } else if (!c.is_free()) {
                    return floor_work::refuse_named("AddPlaceItemNotAvailable", name);
                }
            } else if ((v & 2) == 0) {
                // Cells the item uses without the 2 bit may lie on any pool value above 1; those
                // with it must be on the deck.
                if (pool <= 1 || c.is_blocked() || covered)
                    return floor_work::refuse_named("PoolFacilitiesWrongPosition", name);
            } else if (!c.is_pool_deck() || c.is_blocked() || covered) {
                const bool two = type == 297 || type == 304 || type == 299;
                return floor_work::refuse_named(
                    two ? "PoolFacilitiesWrongPositionTwo" : "PoolFacilitiesWrongPosition", name);
            }
            // Stands after the type rules, so it applies to every used cell, whichever branch let
            // it through. Type 343 is the item that check_land_entrance ties to the street side.
            if (type != 343 && c.get(FloorGridCell::path) > 1)
                return floor_work::refuse("RockOnPathway");
        }
    return true;
}

bool Floor::check_same_letter_overlap(Item& item) const
{
    // An item whose type_flag is set neither blocks nor is blocked here.
    if (item.type_flag())
        return true;
    const char letter = letter_of(item);
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* o = get_item(n);
        if (!o || o == &item || o->picked_up || o->type_flag() || letter_of(*o) != letter)
            continue;
        if (item.overlaps_item2(*o))
            return false;
    }
    return true;
}

bool Floor::check_wall_item_neighbours(const Item& item) const
{
    const ItemDef* d = item.def();
    if (!d || !d->check_with_wall_items())
        return true;
    const int32_t x1 = item.rect_x1, y1 = item.rect_y1, x2 = item.rect_x2, y2 = item.rect_y2;
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* o = get_item(n);
        if (!o || letter_of(*o) != 'W')
            continue;
        const auto holds = [o](int32_t x, int32_t y) {
            return rect_holds(o->rect_x1, o->rect_y1, o->rect_x2, o->rect_y2, x, y);
        };
        // Looks one cell beyond each side, corners left out: for columns 4 to 5 and rows 7 to 8 it
        // asks about columns 3 and 6 and rows 6 and 9, but not about cell (3, 6).
        for (int32_t y = y1; y <= y2; ++y)
            if (holds(x1 - 1, y) || holds(x2 + 1, y))
                return false;
        for (int32_t x = x1; x <= x2; ++x)
            if (holds(x, y1 - 1) || holds(x, y2 + 1))
                return false;
    }
    return true;
}

bool Floor::check_under_ceiling_items(const Item& item) const
{
    const ItemDef* d = item.def();
    if (!d || !d->check_with_ceiling_items())
        return true;
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* o = get_item(n);
        if (o && o != &item && !o->picked_up && letter_of(*o) == 'C' && item.overlaps_item(*o))
            return false;
    }
    return true;
}

bool Floor::check_ceiling_item_over_tall(const Item& item) const
{
    if (letter_of(item) != 'C')
        return true;
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* o = get_item(n);
        if (!o || o == &item || o->picked_up)
            continue;
        const ItemDef* d = o->def();
        if (d && d->check_with_ceiling_items() && item.overlaps_item(*o))
            return false;
    }
    return true;
}

bool Floor::check_interaction_cells(const Item& item) const
{
    const ItemDef* d = item.def();
    if (!d || d->interact_count <= 0)
        return true;
    const int32_t type = item.type_id();
    const bool pool_facility = type == 305 || type == 6 || type == 223 || type == 224;
    const char* name = d->display_name();
    for (int32_t n = d->interact_count; n >= 1; --n) {
        if (d->interaction_is_kind4(n))
            continue;
        int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
        // A position that yields no rectangle on this floor makes no demand on it.
        if (!item.interact_rect(n, number, x1, y1, x2, y2))
            continue;
        for (int32_t y = y1; y <= y2; ++y)
            for (int32_t x = x1; x <= x2; ++x) {
                const FloorGridCell* c = get_grid_cell(x, y);
                // A cell off the grid counts as taken, so an item near the edge can be refused for
                // its interaction positions even though its own rectangle fits.
                if (!c ||
                    (c->kind() != FloorGridCell::kind_open &&
                     c->kind() != FloorGridCell::kind_clear) ||
                    c->is_blocked() || c->get(FloorGridCell::in_room) != 0)
                    return floor_work::refuse("InteractPosNotFree");
                const uint8_t p = c->get(FloorGridCell::pool);
                if (pool_facility && p != 3 && p != 4)
                    return floor_work::refuse_named("PoolFacilitiesGrassland", name);
            }
    }
    return true;
}

// The reverse of check_interaction_cells: the new item must not stand on the interaction positions
// of the items already there. Four types, ceiling items and items of height 0 are exempt.
bool Floor::check_other_interactions(const Item& item) const
{
    const int32_t type = item.type_id();
    if (type == 297 || type == 298 || type == 299 || type == 304 || top_of(item) == 0.0f ||
        letter_of(item) == 'C')
        return true;
    const bool grid = item.has_use_grid();
    const ReachBox near(floor_list.get(number), item);
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* o = get_item(n);
        const ItemDef* d = o ? o->def() : nullptr;
        if (!d || o->picked_up)
            continue;
        for (int32_t k = 1; k <= d->interact_count; ++k) {
            const ItemInteract* p = d->interact(k - 1);
            // interact counts from 0, while interaction_is_kind4 and interact_rect take k from 1.
            if (!p || near.clear_of(o->position.x, o->position.y, *p) || d->interaction_is_kind4(k))
                continue;
            int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
            if (!o->interact_rect(k, number, x1, y1, x2, y2))
                continue;
            // Without a use grid the whole rectangle counts as solid; with one only the cells with
            // the 2 bit do, so a position may reach over the others.
            if (!grid) {
                if (rects_meet(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2, x1, y1, x2,
                               y2))
                    return false;
                continue;
            }
            // Walks the shared cells only: an item on columns 4 to 8 and a position on 7 to 10
            // leave 7 to 8. Without an overlap the loop is empty.
            for (int32_t y = std::max(y1, item.rect_y1); y <= std::min(y2, item.rect_y2); ++y)
                for (int32_t x = std::max(x1, item.rect_x1); x <= std::min(x2, item.rect_x2); ++x)
                    if (item.use_state(x, y) & 2)
                        return false;
        }
    }
    return true;
}

bool Floor::check_restrict_areas(const Item& item) const
{
    const ItemDef* d = item.def();
    const ItemRestrictAreas* areas = d ? &d->restrict_areas() : nullptr;
    for (int32_t n = areas ? areas->count() - 1 : -1; n >= 0; --n) {
        int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
        if (!item.area_rect(n, number, x1, y1, x2, y2))
            continue;
        const int32_t type = areas->type ? areas->type[n] : 0;
        for (int32_t y = y1; y <= y2; ++y)
            for (int32_t x = x1; x <= x2; ++x) {
                const FloorGridCell* c = get_grid_cell(x, y);
                if (!c ||
                    (c->kind() != FloorGridCell::kind_open &&
                     c->kind() != FloorGridCell::kind_clear) ||
                    c->is_blocked())
                    return false;
                const uint8_t p = c->get(FloorGridCell::pool);
                // Area type 4 asks for pool value 2 or 4, type 5 for 2 and type 6 for 3; other
                // types accept any value. No help text is set here, as the caller does that.
                if ((type == 4 && p != 2 && p != 4) || (type == 5 && p != 2) ||
                    (type == 6 && p != 3))
                    return false;
            }
    }
    return true;
}

bool Floor::check_rooms_accept_item(const Item& item) const
{
    for (int32_t n = room_count(); n >= 1; --n) {
        const Room* r = get_room(n);
        if (r && !r->outside_restrict_areas(item))
            return false;
    }
    return true;
}

bool Floor::check_land_entrance(const Item& item) const
{
    if (item.type_id() != 343)
        return true;
    const Land* land = land_list.get(land_number());
    const LandRecord* r = land ? land->row() : nullptr;
    if (!r)
        return false;
    bool ok = false;
    // The item must touch the edge it faces, and the land must have a street there. At step 0 on a
    // land 64 cells wide rect_x2 has to be 63. Off a quarter turn ok stays false and the item is
    // refused.
    switch (steps_of(item.angle1)) {
    case 0:
        ok = r->street_0 && item.rect_x2 == width - 1;
        break;
    case 64:
        ok = r->street_90 && item.rect_y2 == height - 1;
        break;
    case 128:
        ok = r->street_180 && item.rect_x1 == 0;
        break;
    case 192:
        ok = r->street_270 && item.rect_y1 == 0;
        break;
    default:
        break;
    }
    if (ok)
        return true;
    return floor_work::refuse_named("AddLandEntranceCannotAdd", item.def()->display_name());
}

bool Floor::check_changing_room_sides(const Item& item) const
{
    const int32_t type = item.type_id();
    if (type != 344 && type != 345)
        return true;
    const uint8_t d = steps_of(item.angle1);
    // The first cell is the one on the pool side, the second the one outside, which must also be
    // unblocked.
    auto line_ok = [&](int32_t ax, int32_t ay, int32_t bx, int32_t by) {
        const FloorGridCell* a = get_grid_cell(ax, ay);
        const FloorGridCell* b = get_grid_cell(bx, by);
        return a && b && a->get(FloorGridCell::pool) >= 2 && b->get(FloorGridCell::pool) <= 1 &&
               !b->is_blocked();
    };
    const int32_t x1 = item.rect_x1, y1 = item.rect_y1, x2 = item.rect_x2, y2 = item.rect_y2;
    bool ok = true;
    // Direction 0 puts the pool side at column x1 - 1 and the outer side at x2 + 1; 128 swaps
    // them. The ok in the loop condition stops at the first bad row, so a later good one cannot
    // hide it.
    if (d == 0 || d == 128) {
        for (int32_t j = y1; j <= y2 && ok; ++j)
            ok = d == 0 ? line_ok(x1 - 1, j, x2 + 1, j) : line_ok(x2 + 1, j, x1 - 1, j);
    } else if (d == 64 || d == 192) {
        for (int32_t i = x1; i <= x2 && ok; ++i)
            ok = d == 64 ? line_ok(i, y1 - 1, i, y2 + 1) : line_ok(i, y2 + 1, i, y1 - 1);
    }
    return ok || floor_work::refuse("AddPlaceItemChangingRoom");
}

bool Floor::check_back_to_wall(const Item& item) const
{
    if (letter_of(item) != 'S')
        return true;
    const int32_t x1 = item.rect_x1, y1 = item.rect_y1, x2 = item.rect_x2, y2 = item.rect_y2;
    auto wall = [&](int32_t x, int32_t y) {
        const FloorGridCell* c = get_grid_cell(x, y);
        return c && (c->is_wall() || c->is_window());
    };
    // Every cell along the item's back is tested, at relative step 0 those of column x1 - 1. The
    // floor's turn is taken off first because the grid turns with the floor. Off a quarter turn no
    // side counts as the back and the item passes.
    switch (relative(*this, item)) {
    case 0:
        for (int32_t y = y1; y <= y2; ++y)
            if (!wall(x1 - 1, y))
                return false;
        return true;
    case 64:
        for (int32_t x = x1; x <= x2; ++x)
            if (!wall(x, y1 - 1))
                return false;
        return true;
    case 128:
        for (int32_t y = y1; y <= y2; ++y)
            if (!wall(x2 + 1, y))
                return false;
        return true;
    case 192:
        for (int32_t x = x1; x <= x2; ++x)
            if (!wall(x, y2 + 1))
                return false;
        return true;
    default:
        return true;
    }
}

bool Floor::check_object_support(const Item& item) const
{
    const ItemDef* d = item.def();
    const bool open_kind = d && d->is_open_kind();
    const int32_t type = item.type_id();
    const bool tv = type == 51 || type == 61 || type == 63 || type == 339;
    const bool no_interactions = !d || d->interact_count <= 0;
    bool supported = false;
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* o = get_item(n);
        if (!o || o == &item || o->picked_up)
            continue;
        const char letter = letter_of(*o);
        // Asked of each item even after a support is found, since another O item on the same
        // surface must still refuse; hence the loop does not end early.
        if (letter == 'O' && item.overlaps_item2(*o))
            return floor_work::refuse("AnotherObject");
        if (supported || (letter != 'G' && letter != 'S') || !is_surface(*o))
            continue;
        const bool inside = open_kind ? item.footprint_inside(*o) : item.rect_inside(*o);
        if (!inside)
            continue;
        const ItemTypeRow* t = type_of(*o);
        // The four types above and items without interaction positions may go on any surface;
        // others need column79 set in the surface's type. A surface that fails refuses at once,
        // without a search for another.
        if (tv || no_interactions || (t && t->column79))
            supported = true;
        else
            return floor_work::refuse("InteractCannotPutOn");
    }
    return supported || floor_work::refuse("OnObject");
}

bool Floor::check_wall_item(const Item& item)
{
    // The grid test must come first, since check_on_wall lets cells off the grid pass.
    if (!rect_in_grid(*this, item))
        return floor_work::refuse("OutsideFloor");
    if (!check_on_wall(item))
        return floor_work::refuse("MustBeOnWall");
    if (!check_wall_item_sides(item))
        return false;
    if (!check_wall_item_overlap(item))
        return floor_work::refuse("AnotherObject");
    return check_interaction_cells(item);
}

bool Floor::check_on_wall(const Item& item) const
{
    for (int32_t y = item.rect_y1; y <= item.rect_y2; ++y)
        for (int32_t x = item.rect_x1; x <= item.rect_x2; ++x) {
            const FloorGridCell* c = get_grid_cell(x, y);
            if (c && (!c->is_wall() || c->get(FloorGridCell::open_rooms) != 0 ||
                      c->get(FloorGridCell::door) != 0))
                return false;
        }
    return true;
}

bool Floor::check_wall_item_sides(const Item& item) const
{
    // The step from the wall to the cells in front of the item; at relative step 64 an item in row
    // 5 has them in row 6. Off a quarter turn it stays (0, 0): the item's own wall cells are then
    // tested as front cells and refuse it.
    int32_t fdx = 0, fdy = 0;
    switch (relative(*this, item)) {
    case 0:
        fdx = 1;
        break;
    case 64:
        fdy = 1;
        break;
    case 128:
        fdx = -1;
        break;
    case 192:
        fdy = -1;
        break;
    default:
        break;
    }
    const char letter = letter_of(item);
    const int32_t fx1 = item.rect_x1 + fdx, fy1 = item.rect_y1 + fdy;
    const int32_t fx2 = item.rect_x2 + fdx, fy2 = item.rect_y2 + fdy;
    for (int32_t y = fy1; y <= fy2; ++y)
        for (int32_t x = fx1; x <= fx2; ++x) {
            const FloorGridCell* c = get_grid_cell(x, y);
            if (!c)
                return false;
            if (c->is_wall() || c->is_window())
                return floor_work::refuse("OverlapWall");
            if (c->kind() == FloorGridCell::kind_void)
                return floor_work::refuse("OutsideFloor");
            if (letter == 'W' && c->get(FloorGridCell::in_room) != 0)
                return floor_work::refuse("NotInsideRoom");
        }
    if (letter == 'I') {
        for (int32_t y = item.rect_y1 - fdy; y <= item.rect_y2 - fdy; ++y)
            for (int32_t x = item.rect_x1 - fdx; x <= item.rect_x2 - fdx; ++x) {
                const FloorGridCell* c = get_grid_cell(x, y);
                if (c && c->kind() != FloorGridCell::kind_void)
                    return floor_work::refuse("WindowOnOutsideWall");
            }
    }
    const Lifts l = lifts_of(*this);
    for (int32_t i = 0; i < l.count; ++i) {
        // The lift records are packed: their corners are read in place,
        // never through a pointer of their own.
        const FirmLift& s = l.lifts[i];
        // Only the bare shaft counts here, without the five cells that rect_clear_of_lifts adds.
        if (rects_meet(fx1, fy1, fx2, fy2, s.shaft[0], s.shaft[1], s.shaft[2], s.shaft[3]))
            return floor_work::refuse("OverlapLift");
    }
    if (letter == 'I')
        return true;
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* o = get_item(n);
        const ItemDef* d = o ? o->def() : nullptr;
        // The counterpart of check_wall_item_neighbours for the other order of placing: there the
        // floor item comes second, here the wall item.
        if (d && d->check_with_wall_items() &&
            rects_meet(fx1, fy1, fx2, fy2, o->rect_x1, o->rect_y1, o->rect_x2, o->rect_y2))
            return floor_work::refuse("WallIBlockFloorI");
    }
    return true;
}

bool Floor::check_wall_item_overlap(const Item& item) const
{
    const uint8_t dir = steps_of(item.angle1);
    auto clashes = [&](const Item* o) {
        if (!o || o == &item || o->picked_up)
            return false;
        const char letter = letter_of(*o);
        // Items facing different ways may share wall cells, as two on opposite sides of one wall
        // do.
        return (letter == 'W' || letter == 'I') && steps_of(o->angle1) == dir &&
               item.overlaps_item2(*o);
    };
    for (int32_t n = item_count(); n >= 1; --n)
        if (clashes(get_item(n)))
            return false;
    // Rooms keep item lists of their own, so those that meet the rectangle are searched too.
    for (int32_t r = room_count(); r >= 1; --r) {
        const Room* room = get_room(r);
        if (!room || !rects_meet(room->x, room->y, room->last_column(), room->last_row(),
                                 item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2))
            continue;
        for (int32_t n = room->item_count(); n >= 1; --n)
            if (clashes(room->get_item(n)))
                return false;
    }
    return true;
}

// ---- rooms and sets

int32_t Floor::check_item_with_room(Item& item, int32_t layout, int32_t area, bool skip_kind,
                                    bool relaxed)
{
    if (!allows_items())
        return 0;
    if (letter_of(item) == 'I')
        return check_item_position(item, false, false) ? 1 : 0;
    Layout* l = layout_list.get(layout);
    if (!l)
        return 0;
    const int32_t x1 = item.rect_x1, y1 = item.rect_y1, x2 = item.rect_x2, y2 = item.rect_y2;
    const float dir = item.angle1;
    const D3DVECTOR pos = item.position;
    for (int32_t n = room_count(); n >= 1; --n) {
        Room* r = get_room(n);
        if (!r || r->layout != layout)
            continue;
        if (!(x1 >= r->x && x2 <= r->last_column() && y1 >= r->y && y2 <= r->last_row())) {
            // Fills only an empty text, so a reason left by an earlier room stays.
            if (game.help_text[0] == 0)
                floor_work::refuse("OUTSIDEROOM");
            continue;
        }
        int32_t lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;
        float ldir = 0.0f;
        // The layout checks in its own cells and direction, so the item is moved into that frame
        // for the call; the floor's turn is taken off the direction first.
        r->floor_to_layout(x1, y1, x2, y2, dir - direction, lx1, ly1, lx2, ly2, ldir);
        item.set_rect_fields(lx1, ly1, lx2, ly2);
        item.angle1 = ldir;
        // A cell is 32 units: layout columns 2 to 4 span 64 to 160, and (2 + 4) * 16 + 16 = 112 is
        // their middle.
        item.position = {static_cast<float>((lx1 + lx2) * 16 + 16),
                         static_cast<float>((ly1 + ly2) * 16 + 16), pos.z};
        const bool ok = l->check_item_position(item, area, skip_kind, relaxed);
        // Put back before the result is looked at, so the caller's item has its own cells and
        // direction again whether the room took it or not.
        item.set_rect_fields(x1, y1, x2, y2);
        item.angle1 = dir;
        item.position = pos;
        if (ok)
            return r->number;
    }
    return 0;
}

namespace {

// The set's member items that the set checks take, by its slot count.
template <class F> bool for_each_checked(ItemSet& set, F f)
{
    const ItemSetRow* row = item_set_res.row(set.def_number);
    const int32_t slots = row ? row->members_held() : 0;
    const ItemTypeRow* own = row ? item_res.type_row(row->type_id) : nullptr;
    const bool set_is_o = own && own->placement == 'O';
    for (int32_t i = 0; i < slots; ++i) {
        Item* it = item_array.get(set.items[i]);
        if (!it)
            continue;
        // O members of a set that is not O itself are passed over, so neither their support nor
        // their cells are tested.
        if (letter_of(*it) == 'O' && !set_is_o)
            continue;
        if (!f(*it))
            return false;
    }
    return true;
}

} // namespace

bool Floor::check_item_set_position(ItemSet* set)
{
    if (!allows_items() || !set)
        return false;
    return for_each_checked(*set, [&](Item& it) { return check_item_position(it, true, false); });
}

int32_t Floor::check_item_set_with_room(ItemSet* set, int32_t layout, int32_t area)
{
    if (!allows_items() || !set || !layout_list.get(layout))
        return 0;
    int32_t first = 0;
    bool taken = false;
    const bool ok = for_each_checked(*set, [&](Item& it) {
        const int32_t r = check_item_with_room(it, layout, area, true, false);
        // taken tells a first result of 0 from no result yet. The set gets the room of its first
        // checked member; if no member is checked, first stays 0 and the set is refused.
        if (!taken)
            first = r, taken = true;
        return r != 0;
    });
    return ok ? first : 0;
}

bool Floor::check_item_movable(Item& item)
{
    if (!item.is_available()) {
        game.show_in_use_help(5);
        return false;
    }
    if (item.holder_exists())
        return false;
    const ItemTypeRow* t = type_of(item);
    const int32_t carrier = t ? t->class_id : 0;
    if (carrier == 24 || carrier == 33 || carrier == 45 || carrier == 66 || carrier == 116)
        return false;
    if (Layout* l = layout_list.get(item.layout)) {
        // The question goes to the layout's source item, or to the item itself when there is none.
        // The rooms' answer is final: the surface test below is not reached.
        Item* source = item_array.get(l->source_item_of(item));
        return l->check_item_in_rooms(source ? *source : item);
    }
    // Only a surface can carry O items, and one of them in use keeps it from being moved.
    if (!is_surface(item))
        return true;
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* o = get_item(n);
        if (o && o != &item && letter_of(*o) == 'O' && item.overlaps_item(*o) &&
            !o->is_available()) {
            game.show_in_use_help(9);
            return false;
        }
    }
    return true;
}

bool Floor::check_item_set_movable(ItemSet* set)
{
    if (!set)
        return false;
    const ItemSetRow* row = item_set_res.row(set->def_number);
    const int32_t slots = row ? row->members_held() : 0;
    // Empty slots do not hold the set back. The first member that cannot be moved does, and no
    // later member is asked.
    for (int32_t i = 0; i < slots; ++i)
        if (Item* it = item_array.get(set->items[i]); it && !check_item_movable(*it))
            return false;
    return true;
}
