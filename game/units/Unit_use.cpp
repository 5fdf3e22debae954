// What activities, staff and rooms ask of a unit's items: the order that
// takes it to an item's interaction and uses it (by the item and the
// unit's hands), two-unit uses and scripts, and the one interaction spot a
// unit may reserve ahead of its arrival.
#include "units/Unit.h"

#include "floors/Floor.h"
#include "floors/FloorGridCell.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "tables/InteractionScriptRes.h"
#include "units/UnitArray.h"

#include "ilib/Angle8.h"
#include "ilib/Misc.h"

namespace {

// Turns requests to use an item, play a script or walk to a held item into entries on the unit's
// order queue. Each request checks what it needs first and queues nothing when something is
// missing. Two-unit calls need both queues idle, then give each unit an order that carries the
// other's number. Apart from the orders, a unit keeps at most one reserved spot in reserved_item
// and reserved_spot, paired with a mark on the item itself, so both sides have to change together.
constexpr float radians_per_degree = 0.017453292f;

// The world point of the centre of interaction n's rectangle (halves kept);
// false without a rectangle on the item's floor.
bool spot_point(const Item& it, int32_t n, float& wx, float& wy)
{
    const Floor* f = it.floor_of();
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!f || !it.interact_rect(n, it.floor, x1, y1, x2, y2))
        return false;
    // Dividing by a float keeps the half: cells 3 to 4 give 3.5, where integer division would give
    // 3.
    f->grid_to_world((x1 + x2) / 2.0f, (y1 + y2) / 2.0f, wx, wy);
    return true;
}

// The spot's offset from the item's position, each cut to a whole number.
void spot_offset(const Item& it, int32_t n, int32_t& dx, int32_t& dy)
{
    // Starting from the item's own position makes the offset 0, 0 when spot_point fails, because
    // it then leaves wx and wy untouched.
    float wx = it.position.x, wy = it.position.y;
    spot_point(it, n, wx, wy);
    dx = static_cast<int32_t>(wx - it.position.x);
    dy = static_cast<int32_t>(wy - it.position.y);
}

bool is_type(int32_t t, std::initializer_list<int32_t> ids)
{
    for (int32_t id : ids)
        if (t == id)
            return true;
    return false;
}

// A cell packed as the script orders take it: x high, y low.
int32_t packed_cell(int32_t x, int32_t y)
{
    // Cell 2, 5 packs to 131077 (2 * 65536 + 5). The mask stops the sign bits of a negative y from
    // overwriting x.
    return static_cast<int32_t>((static_cast<uint32_t>(x) << 16) |
                                (static_cast<uint32_t>(y) & 0xFFFF));
}

// n plus a unit's number in the high half.
int32_t with_unit(int32_t n, int32_t unit)
{
    // Interaction 3 with unit 2 gives 131075. The number is added unmasked, so it must stay within
    // 0 to 65535 to leave the unit half intact.
    return static_cast<int32_t>(static_cast<uint32_t>(n) + (static_cast<uint32_t>(unit) << 16));
}

} // namespace

int32_t Unit::walk_to_item(int32_t item, int32_t n, int32_t flag, uint32_t plain_order)
{
    const Item* it = item_array.get(item);
    const ItemDef* d = it ? it->def() : nullptr;
    if (!d || !it->floor_of() || n < 1 || n > it->interact_count() || !order_queue)
        return 0;
    int32_t dx = 0, dy = 0;
    spot_offset(*it, n, dx, dy);
    const int32_t type = it->type_id();
    const int32_t cls = it->class_id();
    const Item* held = hand2_busy() ? item_array.get(hands[2].item) : nullptr;
    uint32_t order = plain_order;
    int32_t p3 = dx, p4 = dy;
    // The first matching branch wins, so both held-item cases are tried before the plain ones.
    // This one needs a shared, non-zero item set. The meaning of p3 and p4 follows the order
    // chosen: offsets from the item by default, whole world coordinates for the two approach
    // orders.
    if (hand2_busy() && it->item_set != 0 && held && held->item_set == it->item_set &&
        d->interaction_is_kind3568(n)) {
        order = ORDER_USE_ITEM_WITH_HELD;
    } else if (hand2_busy() && ItemRes::type_uses_group4(type) && d->interaction_is_kind4(n)) {
        order = ORDER_USE_ITEM_APPROACH_HELD;
        // Without a floor the unit's exact position is used; otherwise the point comes from its
        // cell.
        float wx = position.x, wy = position.y;
        if (const Floor* f = floor_of())
            f->grid_to_world(static_cast<float>(cell_x), static_cast<float>(cell_y), wx, wy);
        p3 = static_cast<int32_t>(wx);
        p4 = static_cast<int32_t>(wy);
    } else if (ItemRes::class_uses_group2(cls) && d->interaction_is_kind2(n)) {
        order = ORDER_PICK_UP;
    } else if (ItemRes::type_uses_group4(type) && d->interaction_is_kind4(n)) {
        float wx = 0.0f, wy = 0.0f;
        int32_t facing = 0;
        // A failed approach point returns before use_target is written, so the earlier target
        // stays.
        if (!it->approach_point(n, wx, wy, facing))
            return 0;
        order = ORDER_USE_ITEM_APPROACH;
        p3 = static_cast<int32_t>(wx);
        p4 = static_cast<int32_t>(wy);
    } else if (is_type(type, {297, 298, 304})) {
        order = ORDER_USE_ITEM_KIND_A;
    } else if (type == 299) {
        order = ORDER_USE_ITEM_KIND_B;
    } else if (type == 209) {
        order = ORDER_USE_POOL_ITEM;
    }
    use_target = item;
    return order_queue->add(this, order, 1, 0, item, n, p3, p4, 0, flag);
}

int32_t Unit::order_use_item(int32_t item, int32_t n, int32_t partner, int32_t flag)
{
    const Item* it = item_array.get(item);
    Unit* other = unit_array.get(partner);
    // Both queues are checked before either receives an order, so a refusal never leaves one unit
    // waiting for a partner that was not told.
    if (!it || n < 1 || n > it->interact_count() || !other || !order_queue || !other->order_queue ||
        order_queue->busy() || other->order_queue->busy())
        return 0;
    int32_t dx = 0, dy = 0;
    spot_offset(*it, n, dx, dy);
    use_target = item;
    const int32_t r =
        order_queue->add(this, hand2_busy() ? ORDER_USE_ITEM_LEAD_HELD : ORDER_USE_ITEM_LEAD, 1, 0,
                         item, with_unit(n, partner), dx, dy, 0, flag);
    other->order_queue->add(
        other, other->hand2_busy() ? ORDER_USE_ITEM_FOLLOW_HELD : ORDER_USE_ITEM_FOLLOW, 1, 0, item,
        with_unit(n, unit_number), dx, dy, 0, flag);
    return r;
}

int32_t Unit::play_script_by_name(const char* name, int32_t flag)
{
    const int32_t script = name ? interaction_script_res.find(name) : 0;
    return script ? play_script(script, flag) : 0;
}

int32_t Unit::play_script(int32_t script, int32_t flag)
{
    if (!order_queue || !UnitHand::always_true(script, 0))
        return 0;
    // The cast drops the fraction: 1.5708 radians gives 90 degrees.
    const int32_t degrees = static_cast<int32_t>(angle1 / radians_per_degree);
    return order_queue->add(this, hand2_busy() ? ORDER_PLAY_SCRIPT_HELD : ORDER_PLAY_SCRIPT, 1, 0,
                            packed_cell(cell_x, cell_y), degrees, script, 0, 0, flag);
}

int32_t Unit::play_script_with_by_name(const char* name, int32_t partner, int32_t flag)
{
    const int32_t script = name ? interaction_script_res.find(name) : 0;
    return script ? play_script_with(script, partner, flag) : 0;
}

int32_t Unit::play_script_with(int32_t script, int32_t partner, int32_t flag)
{
    Unit* other = unit_array.get(partner);
    const Floor* f = floor_of();
    if (!other || !f || !order_queue || !other->order_queue || order_queue->busy() ||
        other->order_queue->busy())
        return 0;
    Angle8 turn;
    turn.from_radians(f->direction);
    const uint8_t t = turn.value();
    // A full turn is 256 steps, so 64 is a quarter turn. A floor direction that is not exactly 64,
    // 128 or 192 counts as no rotation.
    const int32_t r = t == 64 ? 90 : t == 128 ? 180 : t == 192 ? 270 : 0;
    struct Side
    {
        int32_t dx, dy, own, partner;
    };
    // Each side holds a cell offset from the partner and two opposite headings, so the units face
    // each other. In the first, this unit stands one cell lower in y and heads 90 while the
    // partner heads 270, before the floor's rotation is added.
    static constexpr Side sides[4] = {
        {0, -1, 90, 270}, {0, 1, 270, 90}, {-1, 0, 0, 180}, {1, 0, 180, 0}};
    Side open[4];
    int32_t k = 0;
    for (const Side& s : sides) {
        const FloorGridCell* c = f->get_grid_cell(other->cell_x + s.dx, other->cell_y + s.dy);
        // Open sides are packed at the front of the array, so an index below k cannot pick a
        // blocked or missing cell.
        if (c && c->is_walkable())
            open[k++] = s;
    }
    if (k == 0)
        return 0;
    const Side& s = open[misc.random(k)];
    int32_t own = s.own + r, theirs = s.partner + r;
    if (own < 0)
        own += 360;
    if (theirs < 0)
        theirs += 360;
    const int32_t answer = order_queue->add(
        this, hand2_busy() ? ORDER_PLAY_SCRIPT_HELD : ORDER_PLAY_SCRIPT, 1, 0,
        packed_cell(other->cell_x + s.dx, other->cell_y + s.dy), own, script, partner, 0, flag);
    // The partner stays on its own cell and gets 0 in place of the script number; only the leading
    // order names the script.
    other->order_queue->add(
        other, other->hand2_busy() ? ORDER_PLAY_SCRIPT_FOLLOW_HELD : ORDER_PLAY_SCRIPT_FOLLOW, 1, 0,
        packed_cell(other->cell_x, other->cell_y), theirs, 0, unit_number, 0, flag);
    return answer;
}

int32_t Unit::walk_to_held_item()
{
    if (!hand2_busy())
        return 0;
    const Floor* f = floor_of();
    if (!f)
        return 1;
    const Item* it = item_array.get(hands[2].item);
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The rectangle is looked up on the unit's floor, not the item's, and the walk goes to its
    // first corner rather than its centre.
    if (!it || !order_queue || !it->interact_rect(hands[2].interaction, floor, x1, y1, x2, y2))
        return 0;
    float wx = 0.0f, wy = 0.0f;
    f->grid_to_world(static_cast<float>(x1), static_cast<float>(y1), wx, wy);
    return order_queue->add(this, ORDER_WALK, 1, 0, static_cast<int32_t>(wx),
                            static_cast<int32_t>(wy), 0, 0, 0, 0);
}

// ---- reservations

bool Unit::can_reserve(int32_t item, int32_t n) const
{
    const Item* it = item_array.get(item);
    // Any reservation already held refuses a new one, even for the same spot.
    return reserved_item == 0 && it && it->interact_free(n);
}

void Unit::reserve_spot(int32_t item, int32_t n)
{
    // An unknown item returns before the release below, so the current reservation survives a bad
    // request.
    Item* it = item_array.get(item);
    if (!it)
        return;
    // A reservation overwritten would keep its item's bit for good.
    if (reserved_item != 0)
        release_reserved_item();
    it->reserve_interaction(n);
    reserved_item = item;
    reserved_spot = n;
}

bool Unit::reserved_spot_check() const
{
    // The item's own mark decides, so the answer turns false once the item is gone or its mark was
    // cleared elsewhere.
    const Item* it = item_array.get(reserved_item);
    return it && it->interaction_reserved(reserved_spot);
}

void Unit::release_reserved_item()
{
    if (Item* it = item_array.get(reserved_item); it && it->interaction_reserved(reserved_spot))
        it->unreserve_interaction(reserved_spot);
    // Cleared even when the item no longer exists; otherwise can_reserve would refuse this unit
    // from then on.
    reserved_item = 0;
    reserved_spot = 0;
}
