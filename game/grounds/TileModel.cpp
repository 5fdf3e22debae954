/*
 * Holds the behaviour shared by path and pool tiles, each of which is one main item with up to
 * four corner and four fence items, kept as item numbers in the tile's own record. The setters
 * compare a new value with the record, replace the items concerned and store the result, and
 * several of them mark the tile for refresh on a change. New parts copy their place from the main
 * item, so the main item should exist before corners and fences are made. Loading, hiding, moving
 * and costs then run over whichever items exist.
 */
#include "grounds/TileModel.h"

#include "en3d/Actor.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/GroundSlice.h"
#include "grounds/Pathways.h"
#include "grounds/PoolSys.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"

namespace {

constexpr float half_pi = 1.5707964f;
constexpr float pi = 3.1415927f;
constexpr float three_half_pi = 4.712389f;

// Number 0 stands for no item and gives null without a lookup.
Item* item_of(int32_t n)
{
    return n ? item_array.get(n) : nullptr;
}

const Floor* floor_of_item(const Item& it)
{
    return it.floor ? floor_list.get(it.floor) : nullptr;
}

// Deletes the item when it exists; the number its field takes, 0. (The
// records are packed: their fields are never bound to references.)
int32_t remove_part(int32_t n)
{
    // The lookup keeps a number whose item is already gone from reaching remove_item.
    if (n && item_array.get(n))
        item_array.remove_item(n);
    return 0;
}

} // namespace

template <class Self> Item* TileModel<Self>::main_item() const
{
    return item_of(self().item);
}

// Visits the main item, then the corners, then the fences, and skips missing ones, so callers need
// no null checks.
template <class Self> template <class F> void TileModel<Self>::each_item(F f) const
{
    const Self& t = self();
    if (Item* it = item_of(t.item))
        f(*it);
    for (int i = 0; i < 4; ++i)
        if (Item* it = item_of(t.corner_items[i]))
            f(*it);
    for (int i = 0; i < 4; ++i)
        if (Item* it = item_of(t.fence_items[i]))
            f(*it);
}

// Returns the new item's number, or 0 when there is no type or the item can't be made. Without a
// main item the part gets its angle but no floor, room, world or position.
template <class Self> int32_t TileModel<Self>::make_part(int32_t type, float angle) const
{
    if (!type)
        return 0;
    const int32_t n = item_array.add_item(type);
    Item* it = item_of(n);
    if (!it)
        return 0;
    if (const Item* main = main_item()) {
        // The floor has to be set before floor_of_item is asked below, or the floor's direction
        // would be missing from the angle.
        it->floor = main->floor;
        it->room = main->room;
        it->set_world(main->world);
        const D3DVECTOR p = main->get_position();
        it->set_position(p.x, p.y, p.z);
        // The angle is relative to the floor: a quarter turn (1.57) on a floor turned by 3.14 ends
        // at 4.71.
        if (const Floor* f = floor_of_item(*it))
            angle += f->direction;
        it->set_hidden(main->hidden != 0);
    }
    it->set_direction(angle);
    return n;
}

template <class Self> void TileModel<Self>::bind_items(int32_t floor, int32_t room)
{
    each_item([&](Item& it) {
        // The new floor number goes in first, because the direction below is read through it.
        it.floor = floor;
        it.room = room;
        // Set again, so that the actor follows the floor.
        const D3DVECTOR pos = it.get_position();
        it.set_position(pos.x, pos.y, pos.z);
        if (const Floor* f = floor_of_item(it))
            it.set_direction(f->direction);
    });
}

template <class Self> void TileModel<Self>::destroy()
{
    Self& t = self();
    // Each field takes the 0 that remove_part returns, so a second destroy finds nothing to
    // remove.
    t.item = remove_part(t.item);
    for (int i = 0; i < 4; ++i) {
        t.corner_items[i] = remove_part(t.corner_items[i]);
        t.fence_items[i] = remove_part(t.fence_items[i]);
    }
}

template <class Self> void TileModel<Self>::activate()
{
    World* world = self().owner_world();
    each_item([&](Item& it) {
        it.set_world(world);
        it.load_model();
    });
    self().put_built();
}

// Differs from activate in calling request_model instead of load_model; put_built follows
// directly, without a check of the models.
template <class Self> void TileModel<Self>::activate_async()
{
    World* world = self().owner_world();
    each_item([&](Item& it) {
        it.request_model();
        it.set_world(world);
    });
    self().put_built();
}

template <class Self> void TileModel<Self>::load_sliced()
{
    load_sliced_since(ground_slice::start());
}

// Taking the start time from the caller lets several tiles share one time slice. A call that runs
// out of time keeps no position: the next one begins at the main item again and passes over the
// items whose model is idle.
template <class Self> void TileModel<Self>::load_sliced_since(uint32_t start)
{
    World* world = self().owner_world();
    auto step = [&](int32_t n) {
        Item* it = item_of(n);
        if (!it || it->model_idle() || !floor_of_item(*it))
            return;
        it->set_world(world);
        it->model_step();
    };
    const Self& t = self();
    if (ground_slice::over(start))
        return;
    step(t.item);
    // Indices 0 to 3 are corners and 4 to 7 are fences, so 5 means fence_items[1]. The time is
    // checked before each part, which is why each_item, with no way to stop early, isn't used.
    for (int i = 0; i < 8; ++i) {
        if (ground_slice::over(start))
            return;
        step(i < 4 ? t.corner_items[i] : t.fence_items[i - 4]);
    }
}

// The items themselves and their numbers stay, so activate can bring the same tile back.
template <class Self> void TileModel<Self>::deactivate()
{
    each_item([](Item& it) {
        it.set_world(nullptr);
        it.unload_model();
    });
}

template <class Self> void TileModel<Self>::set_shown(bool on)
{
    each_item([on](Item& it) { it.set_hidden(!on); });
}

template <class Self> void TileModel<Self>::set_position(float x, float y, float z)
{
    each_item([&](Item& it) { it.set_position(x, y, z); });
}

// The degrees are stored even when nothing turns. With turn set, only the main item is rotated;
// corners and fences keep their angles.
template <class Self> void TileModel<Self>::set_direction(int32_t degrees, bool turn)
{
    Self& t = self();
    if (t.direction != degrees)
        mark_refresh();
    t.direction = static_cast<int16_t>(degrees);
    Item* it = main_item();
    if (!turn || !it)
        return;
    // Degrees become radians: 90 gives about 1.5708, to which the floor's direction is added.
    float angle = static_cast<float>(degrees) * 0.017453292f;
    if (const Floor* f = floor_of_item(*it))
        angle += f->direction;
    it->set_direction(angle);
}

template <class Self> void TileModel<Self>::set_kind(uint8_t k)
{
    // The comparison must come before the store, or a change would never be seen.
    if (self().kind != k)
        mark_refresh();
    self().kind = k;
}

template <class Self> void TileModel<Self>::set_shape(uint8_t s)
{
    if (self().shape != s)
        mark_refresh();
    self().shape = s;
}

template <class Self> void TileModel<Self>::set_variant(uint8_t v)
{
    if (self().variant != v)
        mark_refresh();
    self().variant = v;
}

template <class Self> void TileModel<Self>::set_corner_flag(int32_t i, uint8_t v)
{
    if (i >= 0 && i < 4)
        self().corner_flags[i] = v;
}

// Swaps the main item for the one of tile number n. An unknown type, or one the main item already
// has, leaves the item in place.
template <class Self> void TileModel<Self>::set_model(int32_t n)
{
    Self& t = self();
    if (n != t.tile_number)
        mark_refresh();
    const int32_t type = Self::item_type(n);
    Item* old = main_item();
    if (!type || (old && old->def_number == type))
        return;
    // The new item is made while the old one still exists: a failure leaves the tile whole, and
    // the old item can still supply the world, floor, room, position and hidden state.
    const int32_t made = item_array.add_item(type);
    Item* it = item_of(made);
    if (!it)
        return;
    if (old) {
        it->set_world(old->world);
        it->floor = old->floor;
        it->room = old->room;
        const D3DVECTOR p = old->get_position();
        it->set_position(p.x, p.y, p.z);
        if (const Floor* f = floor_of_item(*it))
            it->set_direction(f->direction);
        it->set_hidden(old->hidden != 0);
        // t.item still holds the old number here; overwriting it first would lose the old item and
        // remove the new one.
        item_array.remove_item(t.item);
    }
    t.item = made;
    t.tile_number = static_cast<int16_t>(n);
}

template <class Self> void TileModel<Self>::set_corner(int32_t i, int32_t code)
{
    if (i < 0 || i >= 4)
        return;
    Self& t = self();
    if (code != t.corner_code(i))
        mark_refresh();
    const int32_t type = Self::item_type(code);
    if (const Item* it = item_of(t.corner_items[i]); it && type && it->def_number == type)
        return;
    // The old part goes first and its field becomes 0, so a code without an item type leaves the
    // corner empty.
    t.corner_items[i] = remove_part(t.corner_items[i]);
    // In degrees the corners stand at 0, 270, 90 and 180, before the floor's direction is added.
    static const float angles[4] = {0.0f, three_half_pi, half_pi, pi};
    if (type)
        t.corner_items[i] = make_part(type, angles[i]);
    t.put_corner_code(i, code);
}

template <class Self> void TileModel<Self>::set_fence(int32_t i, bool on)
{
    Self& t = self();
    // The stored flag decides, not the item, so switching a fence on twice doesn't build a second
    // one.
    if (i < 0 || i >= 4 || (t.fence_flag(i) != 0) == on)
        return;
    t.fence_items[i] = remove_part(t.fence_items[i]);
    // In degrees: 90, 270, 180 and 0. The order differs from the corners' table, so the two can't
    // be shared.
    static const float angles[4] = {half_pi, three_half_pi, pi, 0.0f};
    if (on)
        t.fence_items[i] = make_part(item_res.find("poolfence"), angles[i]);
    t.put_fence_flag(i, on ? 1 : 0);
}

template <class Self> bool TileModel<Self>::has_corner_flags() const
{
    const Self& t = self();
    return t.corner_flags[0] || t.corner_flags[1] || t.corner_flags[2] || t.corner_flags[3];
}

template <class Self> bool TileModel<Self>::has_fences() const
{
    const Self& t = self();
    return t.fence_flag(0) || t.fence_flag(1) || t.fence_flag(2) || t.fence_flag(3);
}

template <class Self> int32_t TileModel<Self>::bitmap_of_corner(int32_t i) const
{
    // The range test comes first, as it guards the index passed to corner_code.
    if (i < 0 || i >= 4 || !self().corner_code(i))
        return 0;
    return Self::bitmap(self().corner_code(i));
}

template <class Self> int64_t TileModel<Self>::item_costs() const
{
    int64_t sum = 0;
    // Items without a definition add nothing to the sum.
    each_item([&](Item& it) {
        if (const ItemDef* d = it.def())
            sum += d->cost;
    });
    return sum;
}

template <class Self> void TileModel<Self>::set_lights(int32_t on)
{
    each_item([on](Item& it) {
        // Only items that have an actor are changed; nothing is stored here for an actor made
        // later.
        if (it.actor)
            it.actor->set_part_value(1, on, false);
    });
}

// The template bodies live in this .cpp, so a further tile type needs its own instantiation here
// or its calls won't link.
template class TileModel<PathTileModel>;
template class TileModel<PoolTileModel>;
