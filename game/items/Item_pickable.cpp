// An item's pickable sub-items: small real items of the item list (plates,
// glasses, a laptop) that stand on it, move and turn with it, hide while a
// unit carries one and go with it. The entry record is shared with the
// slots of the pickable groups.
#include "items/Item.h"

#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemPickGroup.h"
#include "items/ItemTables.h"
#include "units/Unit.h"
#include "units/UnitArray.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "ilib/ValueOr.h"

#include <algorithm>
#include <vector>

namespace {

// The definitions whose items are being made through an entry, outermost
// first: a definition that lists itself, directly or through others, would
// otherwise make items without end.
std::vector<int32_t>& entries_in_making()
{
    static std::vector<int32_t> making;
    return making;
}

// A put-back pickable fades in from clear at this many alpha units a second.
constexpr float put_back_fade_speed = 120.0f;

} // namespace

// ---- one entry

void Item::itempick_entry_init(PickableEntry& e, int32_t d)
{
    std::vector<int32_t>& making = entries_in_making();
    if (d != 0 && std::find(making.begin(), making.end(), d) != making.end())
        d = 0;
    e.default_def = static_cast<uint16_t>(d);
    e.current_def = static_cast<uint16_t>(d);
    e.unit = 0;
    e.item = 0;
    if (d == 0)
        return;
    making.push_back(d);
    e.item = item_array.add_item(d);
    making.pop_back();
}

void Item::itempick_entry_release(PickableEntry& e)
{
    e.default_def = 0;
    if (Unit* u = unit_array.get_as<Unit>(e.unit)) {
        // The item the unit carried is gone: both needs and hands clear.
        u->set_need(0, 0);
        u->set_need(1, 0);
        u->set_carried_type(0, 0);
        u->set_carried_type(1, 0);
    }
    e.unit = 0;
    const int32_t n = e.item;
    e.item = 0;
    item_array.remove_item(n);
}

void Item::itempick_entry_set_holder(PickableEntry& e, int32_t unit)
{
    Item* it = item_array.get(e.item);
    if (!it || !unit_array.get_as<Unit>(unit))
        return;
    e.unit = unit;
    it->set_hidden(true);
}

void Item::itempick_entry_clear_holder(PickableEntry& e, bool keep_anim)
{
    Item* it = item_array.get(e.item);
    if (!it)
        return;
    e.unit = 0;
    it->set_hidden(false);
    if (!keep_anim && it->actor) {
        it->actor->fade_speed = put_back_fade_speed;
        it->actor->fade_base_alpha = 0;
        it->actor->fade_start = game_sys.total_real_time;
    }
}

void Item::itempick_entry_change_code(PickableEntry& e, int32_t d)
{
    if (d == e.current_def)
        return;
    const int32_t old = e.item;
    e.item = 0;
    item_array.remove_item(old);
    // The slot keeps its default; only the current definition changes.
    const uint16_t keep_default = e.default_def;
    const int32_t unit = e.unit;
    itempick_entry_init(e, d);
    e.default_def = keep_default;
    e.unit = unit;
}

bool Item::itempick_entry_is_free(const PickableEntry& e)
{
    return e.current_def != 0 && e.unit == 0;
}

bool Item::itempick_stacks_on(int32_t holder_def)
{
    const ItemDef* d = item_res.row(holder_def);
    if (!d)
        return false;
    switch (d->class_id) {
    case 14:
    case 29:
    case 93:
        return true;
    default:
        break;
    }
    switch (d->type_id) {
    case 2:
    case 64:
    case 82:
    case 112:
    case 167:
    case 168:
    case 402:
        return true;
    default:
        return false;
    }
}

// ---- the holder's list

void Item::itempick_init()
{
    if (pickables_built)
        return;
    const ItemDef* d = def();
    const int32_t listed = d ? d->pickable_count : 0;
    const int32_t n = std::min(listed, int32_t(ItemDef::max_pickables));
    if (n >= 1) {
        // An array of another size is not reused: every entry lies inside.
        if (!pickables || pickable_count != n)
            pickables = std::make_unique<PickableEntry[]>(static_cast<size_t>(n));
        pickable_count = static_cast<uint16_t>(n);
        std::fill(pickables.get(), pickables.get() + n, PickableEntry{});
        for (int32_t i = 1; i <= n; ++i) {
            PickableEntry& e = pickables[i - 1];
            const ItemPickable* r = d->pickable(i - 1);
            itempick_entry_init(e, r ? r->number : 0);
            // The holder first, so that the placed item follows it rather
            // than loading its model on its own.
            Item* it = item_array.get(e.item);
            if (it)
                it->holder = number;
            itempick_place(i);
            if (it) {
                it->set_world(world);
                it->room = room;
                it->floor = floor;
                it->room_area = room_area;
            }
        }
    }
    pickables_built = 1;
}

void Item::itempick_release()
{
    for (int32_t i = pickables ? pickable_count : 0; i >= 1; --i)
        itempick_entry_release(pickables[i - 1]);
    pickables.reset();
    pickable_count = 0;
    pickables_built = 0;
}

void Item::itempick_refresh_all()
{
    if (!has_pickables())
        return;
    for (int32_t i = 1; pickables && i <= pickable_count; ++i) {
        itempick_set(i, pickables[i - 1].default_def);
        itempick_entry_clear_holder(pickables[i - 1], false);
    }
}

void Item::itempick_replace_all()
{
    for (int32_t i = pickables ? pickable_count : 0; i >= 1; --i)
        itempick_place(i);
}

PickableEntry* Item::itempick_get(int32_t i) const
{
    return pickables && i >= 1 && i <= pickable_count ? &pickables[i - 1] : nullptr;
}

int32_t Item::itempick_code(int32_t i) const
{
    return value_or_zero(itempick_get(i), [](const PickableEntry& e) { return e.current_def; });
}

int32_t Item::itempick_default(int32_t i) const
{
    return value_or_zero(itempick_get(i), [](const PickableEntry& e) { return e.default_def; });
}

int32_t Item::itempick_item_of(int32_t i) const
{
    return value_or_zero(itempick_get(i), [](const PickableEntry& e) { return e.item; });
}

bool Item::itempick_present(int32_t i) const
{
    const PickableEntry* e = itempick_get(i);
    return e && itempick_entry_is_free(*e);
}

int32_t Item::itempick_count_free() const
{
    int32_t n = 0;
    for (int32_t i = 0; pickables && i < pickable_count; ++i)
        if (!unit_array.get_as<Unit>(pickables[i].unit))
            ++n;
    return n;
}

bool Item::itempick_set(int32_t i, int32_t d)
{
    PickableEntry* e = itempick_get(i);
    if (!e)
        return false;
    itempick_entry_change_code(*e, d);
    Item* it = item_array.get(e->item);
    if (it)
        it->holder = number;
    itempick_place(i);
    if (it && model_loaded)
        it->load_model();
    return true;
}

void Item::itempick_set_model_level(int32_t i, int32_t position)
{
    Item* it = item_array.get(itempick_item_of(i));
    if (!it)
        return;
    it->set_model_level(it->class_value(position));
    if (model_loaded) {
        it->unload_model();
        it->load_model();
    }
}

void Item::itempick_set_holder(int32_t i, int32_t unit)
{
    if (PickableEntry* e = itempick_get(i))
        itempick_entry_set_holder(*e, unit);
}

void Item::itempick_clear_holder(int32_t i, bool keep_anim)
{
    if (PickableEntry* e = itempick_get(i))
        itempick_entry_clear_holder(*e, keep_anim);
}

void Item::itempick_place(int32_t i)
{
    Item* it = item_array.get(itempick_item_of(i));
    const ItemDef* d = def();
    // A saved entry beyond the definition's own pickables has no place.
    const ItemPickable* r = d ? d->pickable(i - 1) : nullptr;
    if (!it || !r)
        return;
    float x = position.x;
    float y = position.y;
    float z = position.z;
    PickableItemGroup::add_turned(x, y, r->x, r->y, angle1);
    if (itempick_stacks_on(def_number))
        z += d->tall;
    it->set_world(nullptr);
    it->firm = firm;
    it->floor = floor;
    it->room = room;
    it->room_area = room_area;
    it->set_world(world);
    it->set_position(x, y, z);
    it->set_direction(angle1 + r->direction);
}
