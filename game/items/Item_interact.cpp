// Interaction positions at run time: where a position lies for the item's
// placement, which way a unit faces there, which groups are taken or
// reserved, how a free one is chosen, and the item's side of a unit's use.
#include "items/Item.h"

#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/Angle8.h"
#include "ilib/Degrees.h"
#include "ilib/Misc.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Room.h"
#include "tables/InteractionScriptRes.h"
#include "units/Unit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The turn and the degree step of the definition texts, as the data uses them.
constexpr float full_turn = 6.2832f;
// Items of this type id need a clear line to a position.
constexpr int32_t type_clear_line = 35;
// The set members searched for a free position of interaction type 2.
constexpr int32_t class_set_member = 11;

uint8_t angle8_of(float radians)
{
    Angle8 a;
    a.from_radians(radians);
    return a.value();
}

// The bit of group g; 0 for a group outside 1..32.
uint32_t group_bit(int32_t g)
{
    return g >= 1 && g <= Item::max_groups ? 1u << (g - 1) : 0u;
}

} // namespace

// ---- positions

namespace {

const ItemInteract* position_of(const Item& item, int32_t n)
{
    const ItemDef* d = item.def();
    if (!d || n < 1 || n > d->interact_count) {
        return nullptr;
    }
    return d->interact(n - 1);
}

} // namespace

int32_t Item::interact_count() const
{
    const ItemDef* d = def();
    const int32_t count = d ? d->interact_count : 0; // a copy: the record is packed
    return count > 0 ? count : 0;
}

bool Item::interaction_has_kind(int32_t n, int32_t type) const
{
    const ItemInteract* p = position_of(*this, n);
    return p && p->type == type;
}

int32_t Item::interaction_group(int32_t n) const
{
    const ItemInteract* p = position_of(*this, n);
    return p ? p->group : 0;
}

int Item::interact_rect(int32_t n, int32_t floor_number, int32_t& x1, int32_t& y1, int32_t& x2,
                        int32_t& y2) const
{
    const ItemInteract* p = position_of(*this, n);
    const Floor* f = floor_list.get(floor_number);
    if (!p || !f) {
        return 0;
    }
    const float X = position.x;
    const float Y = position.y;
    float ax = 0.0f;
    float ay = 0.0f;
    float bx = 0.0f;
    float by = 0.0f;
    switch (angle8_of(angle1)) {
    case ItemDef::dir_0:
        ax = X + p->x1, ay = Y + p->y1, bx = X + p->x2, by = Y + p->y2;
        break;
    case ItemDef::dir_90:
        ax = X - p->y2, ay = Y + p->x1, bx = X - p->y1, by = Y + p->x2;
        break;
    case ItemDef::dir_180:
        ax = X - p->x2, ay = Y - p->y2, bx = X - p->x1, by = Y - p->y1;
        break;
    case ItemDef::dir_270:
        ax = X + p->y1, ay = Y - p->x2, bx = X + p->y2, by = Y - p->x1;
        break;
    default:
        // Items stand only at quarter turns.
        return 0;
    }
    int32_t gx1 = 0;
    int32_t gy1 = 0;
    int32_t gx2 = 0;
    int32_t gy2 = 0;
    f->world_to_grid(ax, ay, gx1, gy1);
    f->world_to_grid(bx, by, gx2, gy2);
    // A far edge on a cell border does not take the next cell.
    x1 = std::min(gx1, gx2);
    y1 = std::min(gy1, gy2);
    x2 = std::max(gx1, gx2) - 1;
    y2 = std::max(gy1, gy2) - 1;
    return 1;
}

int32_t Item::interact_direction(int32_t n) const
{
    const ItemInteract* p = position_of(*this, n);
    if (!p) {
        return 0;
    }
    float a = p->direction + angle1;
    if (!std::isfinite(a)) {
        return 0;
    }
    // Negative sums wrap too, so that -90 degrees faces 270.
    a = std::fmod(a, full_turn);
    if (a < 0.0f) {
        a += full_turn;
    }
    if (a >= full_turn) {
        a = 0.0f;
    }
    const int32_t d = static_cast<int32_t>(a / radians_per_degree);
    if (d < 45 || d >= 315) {
        return 0;
    }
    if (d < 135) {
        return 90;
    }
    return d < 225 ? 180 : 270;
}

namespace {

// Every item of the room (of the floor without one) covering the cell lets
// units pass.
bool cell_passable(const Item& item, int32_t x, int32_t y)
{
    const auto covers = [x, y](const Item& o) {
        return x >= o.rect_x1 && x <= o.rect_x2 && y >= o.rect_y1 && y <= o.rect_y2;
    };
    const auto lets_pass = [](const Item& o) {
        const ItemDef* d = o.def();
        return d && d->is_class_9_48_or_type_156();
    };
    if (const Room* r = item.room_of()) {
        for (int32_t i = 1; i <= r->item_count(); ++i) {
            const Item* o = r->get_item(i);
            if (o && covers(*o) && !lets_pass(*o)) {
                return false;
            }
        }
        return true;
    }
    const Floor* f = item.floor_of();
    for (int32_t i = 1; f && i <= f->item_count(); ++i) {
        const Item* o = f->get_item(i);
        if (o && covers(*o) && !lets_pass(*o)) {
            return false;
        }
    }
    return true;
}

// The straight line of cells between position n's first cell and the item's
// own corner holds no item that blocks. Units on it do not count.
bool clear_line(const Item& item, int32_t n)
{
    const Floor* f = item.floor_of();
    int32_t px1 = 0;
    int32_t py1 = 0;
    int32_t px2 = 0;
    int32_t py2 = 0;
    if (!f || !item.interact_rect(n, item.floor, px1, py1, px2, py2)) {
        return true;
    }
    const int32_t xa = std::min(px1, item.rect_x1);
    const int32_t xb = std::max(px1, item.rect_x1);
    const int32_t ya = std::min(py1, item.rect_y1);
    const int32_t yb = std::max(py1, item.rect_y1);
    const auto blocks = [&](int32_t x, int32_t y) {
        const FloorGridCell* c = f->get_grid_cell(x, y);
        if (!c || !(c->get(FloorGridCell::item_cover) || c->get(FloorGridCell::item_block)) ||
            (x == item.rect_x1 && y == item.rect_y1)) {
            return false;
        }
        return !cell_passable(item, x, y);
    };
    if (xa == xb) {
        for (int32_t y = ya; y <= yb; ++y) {
            if (blocks(xa, y)) {
                return false;
            }
        }
    } else if (ya == yb) {
        for (int32_t x = xa; x <= xb; ++x) {
            if (blocks(x, ya)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool Item::interact_target(int32_t n) const
{
    if (!position_of(*this, n) || interaction_occupied(n) || picked_up) {
        return false;
    }
    if (type_id() == type_clear_line) {
        return clear_line(*this, n);
    }
    return true;
}

// ---- group masks

bool Item::group_free(int32_t g) const
{
    return !group_occupied(g);
}

bool Item::group_occupied(int32_t g) const
{
    return (occupied_groups & group_bit(g)) != 0;
}

void Item::set_group_occupied(int32_t g)
{
    occupied_groups |= group_bit(g);
}

void Item::clear_group_occupied(int32_t g)
{
    occupied_groups &= ~group_bit(g);
}

bool Item::group_unreserved(int32_t g) const
{
    return !group_reserved(g);
}

bool Item::group_reserved(int32_t g) const
{
    return (reserved_groups & group_bit(g)) != 0;
}

void Item::set_group_reserved(int32_t g)
{
    reserved_groups |= group_bit(g);
}

void Item::clear_group_reserved(int32_t g)
{
    reserved_groups &= ~group_bit(g);
}

bool Item::interaction_occupied(int32_t n) const
{
    return position_of(*this, n) && group_occupied(interaction_group(n));
}

bool Item::interact_free(int32_t n) const
{
    return position_of(*this, n) && group_unreserved(interaction_group(n));
}

bool Item::interaction_reserved(int32_t n) const
{
    return position_of(*this, n) && group_reserved(interaction_group(n));
}

int Item::reserve_interaction(int32_t n)
{
    if (!position_of(*this, n)) {
        return 0;
    }
    set_group_reserved(interaction_group(n));
    return 1;
}

int Item::unreserve_interaction(int32_t n)
{
    if (!position_of(*this, n)) {
        return 0;
    }
    clear_group_reserved(interaction_group(n));
    return 1;
}

int Item::occupy_interaction(int32_t n)
{
    if (!position_of(*this, n)) {
        return 0;
    }
    set_group_occupied(interaction_group(n));
    on_use_changed(n);
    return 1;
}

int Item::release_interaction(int32_t n)
{
    if (!position_of(*this, n)) {
        return 0;
    }
    clear_group_occupied(interaction_group(n));
    on_use_changed(n);
    play_default_anim();
    on_use_anim(n, 2, 1);
    return 1;
}

bool Item::is_in_use() const
{
    const uint32_t taken = occupied_groups | reserved_groups;
    if (taken == 0) {
        return false;
    }
    const ItemInteractTypeRes* types = item_res.item_interact_type;
    for (int32_t n = 1; n <= interact_count(); ++n) {
        const ItemInteract* p = position_of(*this, n);
        if (!p || (taken & group_bit(p->group)) == 0) {
            continue;
        }
        // A type that names no record keeps the item busy as well.
        const ItemInteractTypeRow* t = types ? types->row(p->type) : nullptr;
        if (!t || t->staff_kind != ItemInteractTypeRow::add_staff) {
            return true;
        }
    }
    return false;
}

namespace {

// A random position of the type whose group is free of the masks given;
// the first max_pick_candidates that qualify are the candidates.
int32_t pick_of_type(const Item& item, int32_t type, uint32_t taken)
{
    int32_t candidates[Item::max_pick_candidates];
    int32_t k = 0;
    for (int32_t n = 1; n <= item.interact_count() && k < Item::max_pick_candidates; ++n) {
        const ItemInteract* p = position_of(item, n);
        if (p && p->type == type && (taken & group_bit(p->group)) == 0) {
            candidates[k++] = n;
        }
    }
    return k > 0 ? candidates[misc.random(k)] : 0;
}

} // namespace

int32_t Item::pick_interaction(int32_t type)
{
    return pick_of_type(*this, type, occupied_groups | reserved_groups);
}

int32_t Item::pick_interaction_any(int32_t type)
{
    return pick_of_type(*this, type, reserved_groups);
}

// ---- group stack

namespace {

constexpr int stack_size = 3;

// Removes entry i, moving the later ones up; the last becomes 0.
void remove_entry(uint8_t (&stack)[stack_size], int i)
{
    for (int j = i; j + 1 < stack_size; ++j) {
        stack[j] = stack[j + 1];
    }
    stack[stack_size - 1] = 0;
}

// The last non-empty entry before index end (0 when none).
uint8_t last_before(const uint8_t (&stack)[stack_size], int end)
{
    for (int j = std::min(end, stack_size) - 1; j >= 0; --j) {
        if (stack[j] != 0) {
            return stack[j];
        }
    }
    return 0;
}

} // namespace

void Item::push_group(int32_t g)
{
    if (g == current_group) {
        return;
    }
    for (int i = 0; i < stack_size; ++i) {
        if (group_stack[i] == g) {
            remove_entry(group_stack, i);
            break;
        }
    }
    for (int i = 0; i < stack_size; ++i) {
        if (group_stack[i] == 0) {
            group_stack[i] = static_cast<uint8_t>(g);
            break;
        }
    }
    current_group = static_cast<uint8_t>(g);
}

int32_t Item::pop_group()
{
    for (int i = stack_size - 1; i >= 0; --i) {
        if (group_stack[i] != 0) {
            const uint8_t g = group_stack[i];
            remove_entry(group_stack, i);
            if (g == current_group) {
                current_group = last_before(group_stack, i);
            }
            return g;
        }
    }
    return 0;
}

int32_t Item::remove_group(int32_t g)
{
    if (g == 0) {
        return 0;
    }
    int at = -1;
    for (int i = stack_size - 1; i >= 0; --i) {
        if (group_stack[i] == g) {
            at = i;
            break;
        }
    }
    if (at >= 0) {
        remove_entry(group_stack, at);
    }
    if (g == current_group) {
        // A group that found the stack full was never entered on it: the
        // last group that is falls back in.
        current_group = last_before(group_stack, at >= 0 ? at : stack_size);
    }
    return g;
}

bool Item::has_group(int32_t g) const
{
    return g != 0 && (group_stack[0] == g || group_stack[1] == g);
}

int32_t Item::group_count() const
{
    return (group_stack[0] != 0 ? 1 : 0) + (group_stack[1] != 0 ? 1 : 0);
}

void Item::enter_interaction_group(int32_t n)
{
    if (n == 0) {
        current_group = 0;
    } else if (position_of(*this, n)) {
        push_group(interaction_group(n));
    }
}

int32_t Item::leave_interaction_group(int32_t n)
{
    if (!position_of(*this, n)) {
        return 0;
    }
    return remove_group(interaction_group(n));
}

bool Item::interaction_in_stack(int32_t n) const
{
    return position_of(*this, n) && has_group(interaction_group(n));
}

bool Item::interaction_is_current(int32_t n) const
{
    return position_of(*this, n) && interaction_group(n) == current_group;
}

bool Item::interaction_in_current_group(int32_t n) const
{
    return position_of(*this, n) && (current_group == 0 || interaction_group(n) == current_group);
}

void Item::select_interaction_group(int32_t n)
{
    selected_group = static_cast<uint8_t>(interaction_group(n));
}

bool Item::interaction_is_selected(int32_t n) const
{
    return position_of(*this, n) && interaction_group(n) == selected_group;
}

// ---- animation hand-over

void Item::hand_over_animation(int32_t n, int32_t flag, int32_t unit_number)
{
    const Unit* u = unit_array.get_as<Unit>(unit_number);
    if (!u) {
        return;
    }
    if (flag == 0) {
        play_default_anim();
        on_use_anim(n, 2, 1);
        return;
    }
    const int32_t code = u->anim_code;
    const Unit::AnimRow* row = u->anim_row(u->find_anim_row(code));
    if (!row) {
        return;
    }
    char name[sizeof row->name];
    std::memcpy(name, row->name, sizeof name);
    name[sizeof name - 1] = 0;
    const uint8_t mode = u->release_hand_for(code);
    const bool playing = actor && anim_name && std::strcmp(anim_name.get(), name) == 0;
    if (!playing) {
        play_anim(name, mode, false);
    }
    on_use_anim(n, code, mode);
}

// ---- the item's set

namespace {

// The first member of the item's set, in member order, that matches and
// offers a free position of the interaction type.
template <class Match> int32_t first_free_member(const Item& item, int32_t type, Match match)
{
    const ItemSet* set = item_set_array.get(item.item_set);
    if (!set) {
        return 0;
    }
    const ItemSetRow* row = item_set_res.row(set->def_number);
    const int32_t count = row ? row->member_count : ItemSet::max_members;
    for (int32_t i = 0; i < count && i < ItemSet::max_members; ++i) {
        Item* m = item_array.get(set->items[i]);
        if (m && match(*m) && m->pick_interaction(type) != 0) {
            return m->number;
        }
    }
    return 0;
}

} // namespace

int32_t Item::set_first_free_class11()
{
    return first_free_member(*this, 2,
                             [](const Item& m) { return m.class_id() == class_set_member; });
}

int32_t Item::set_first_free_of_class(int32_t item_class, int32_t interaction_type)
{
    return first_free_member(*this, interaction_type,
                             [item_class](const Item& m) { return m.class_id() == item_class; });
}

int32_t Item::set_first_free_of_type(int32_t type, int32_t interaction_type)
{
    return first_free_member(*this, interaction_type,
                             [type](const Item& m) { return m.type_id() == type; });
}

// ---- the scripts' view of the item

void Item::store_pick_mask(InteractionRef* record)
{
    if (!record) {
        return;
    }
    const int32_t count = std::min<int32_t>(pickable_count, 32);
    uint32_t mask = record->pickable_mask;
    for (int32_t i = 1; i <= count; ++i) {
        if (itempick_present(i)) {
            mask |= 1u << (i - 1);
        }
    }
    record->pickable_mask = mask;
}
