// The read-only questions game code asks about item definitions. Many test
// fixed lists of item class and item type ids: those ids are the record
// numbers of "itemclas" and "itemtype", so the lists are part of the data.
#include "items/Item.h"
#include "items/ItemTables.h"

#include "flow/Profile.h"
#include "tables/TextureRes.h"
#include "tables/TmChangeRes.h"

#include "en3d/Actor.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace {

bool in(int32_t v, std::initializer_list<int32_t> list)
{
    return std::find(list.begin(), list.end(), v) != list.end();
}

const ItemTypeRow* type_of(const ItemDef& d)
{
    return item_res.type_row(d.type_id);
}

// Anything but exactly 0 or 180 counts as turned, so an angle between quarter turns also swaps
// width and depth.
bool is_turned(uint8_t direction)
{
    return direction != ItemDef::dir_0 && direction != ItemDef::dir_180;
}

} // namespace

// ---- one definition

const char* ItemDef::display_name() const
{
    // The first name that isn't empty wins: the definition's own, then the type's display name,
    // then the type's record name. A definition without a type row gives "" and never null.
    const char* own = parts().display_name;
    if (own && *own)
        return own;
    const ItemTypeRow* t = type_of(*this);
    if (!t)
        return "";
    return t->display_name[0] ? t->display_name : t->head.name;
}

bool ItemDef::is_class_9_48_or_type_156() const
{
    return class_id == 9 || class_id == 48 || type_id == 156;
}

bool ItemDef::is_open_kind() const
{
    const ItemTypeRow* t = type_of(*this);
    // A TV type passes whatever interactions it has; other types of placement 'O' pass only when
    // the definition has no interactions.
    return t && t->placement == 'O' && (ItemRes::is_tv_type(type_id) || interact_count == 0);
}

float ItemDef::extent_x(uint8_t direction, float scale) const
{
    // Box units become grid cells at 32 to a cell. With box[3] = 64, box[4] = 32 and scale 1, the
    // x extent is 2 cells unturned and 1 cell after a quarter turn. The result may be fractional,
    // and ItemSet::member_cells cuts it to whole cells.
    return scale * (is_turned(direction) ? box[4] : box[3]) / 32.0f;
}

float ItemDef::extent_y(uint8_t direction, float scale) const
{
    return scale * (is_turned(direction) ? box[3] : box[4]) / 32.0f;
}

bool ItemDef::interaction_is_kind(int32_t n, int32_t k) const
{
    // Here n counts from 1, while interact() counts from 0, hence the n - 1 below.
    if (n < 1 || n > interact_count)
        return false;
    const ItemInteract* p = interact(n - 1);
    return p && p->type == k;
}

bool ItemDef::interaction_is_kind3568(int32_t n) const
{
    return interaction_is_kind(n, 3) || interaction_is_kind(n, 5) || interaction_is_kind(n, 6) ||
           interaction_is_kind(n, 8);
}

bool ItemDef::has_interaction_kind(int32_t k) const
{
    for (int32_t n = 1; n <= interact_count; ++n)
        if (interaction_is_kind(n, k))
            return true;
    return false;
}

int32_t ItemDef::light_time() const
{
    // Only -1 hands the question to the type; a 0 on the definition is a real answer and hides the
    // type's time.
    if (light_time_number != -1)
        return light_time_number;
    const ItemTypeRow* t = type_of(*this);
    return t ? t->light_time : 0;
}

bool ItemDef::check_with_wall_items() const
{
    // Class or type alone is enough to be listed, and the definition's flag then takes a single
    // item out again.
    const bool listed =
        in(class_id, {12, 28, 34, 52, 53, 62, 91}) ||
        in(type_id, {1,   7,   21,  22,  24,  36,  37,  40,  82,  91,  94,  95,  99,  113,
                     121, 145, 148, 152, 154, 155, 167, 171, 227, 237, 242, 247, 253, 269,
                     285, 301, 348, 358, 359, 371, 373, 378, 380, 393, 394, 396, 409, 410});
    return listed && !has_flag(no_check_with_wall_item);
}

bool ItemDef::check_with_ceiling_items() const
{
    return in(type_id, {1, 82, 237, 304, 348, 378}) && (flags2 & no_check_with_ceiling_item) == 0;
}

// ---- by number

bool ItemRes::is_standing_item(int32_t def) const
{
    const ItemDef* d = row(def);
    if (!d)
        return false;
    const ItemTypeRow* t = type_of(*d);
    // strchr also finds the closing zero of "CWIDO", so a placement of 0 has to be ruled out
    // first; otherwise a type without a placement would never be standing.
    if (t && t->placement && std::strchr("CWIDO", t->placement))
        return false;
    return d->box[5] > 0.0f;
}

bool ItemRes::is_placeable(int32_t def) const
{
    const ItemDef* d = row(def);
    return d && !in(d->class_id, {16, 45, 56, 66, 116});
}

bool ItemRes::is_class25_or_66_81(int32_t def) const
{
    const ItemDef* d = row(def);
    if (!d)
        return false;
    // Class 25 counts only with type 235 or 236, while classes 66 and 81 count whatever their
    // type.
    return (d->class_id == 25 && (d->type_id == 235 || d->type_id == 236)) || d->class_id == 66 ||
           d->class_id == 81;
}

bool ItemRes::class_uses_group2(int32_t class_id)
{
    return in(class_id, {2, 7, 8, 11, 43});
}

bool ItemRes::type_uses_group4(int32_t type_id)
{
    return in(type_id, {51, 61, 63, 339});
}

bool ItemRes::is_type_384_392_397(int32_t type_id)
{
    return (type_id >= 384 && type_id <= 392) || type_id == 397;
}

bool ItemRes::is_light_type(int32_t type_id) const
{
    const ItemTypeRow* t = type_row(type_id);
    // The class comes from the type's row, so an unknown type id is no light type.
    return t && t->class_id == 25 && !is_type_235_424(type_id);
}

// The row's requirement is the answer unless a pair of type and k overrides it. Type 35 gives 2
// for k = 4 and 5 for k = 7, but the row's value for k = 2. For k = 0 only type 156 differs, with
// 6.
int32_t ItemRes::type_requirement(int32_t t, int32_t k) const
{
    const ItemTypeRow* row = type_row(t);
    if (!row)
        return 0;
    const int32_t fallback = row->requirement;
    if (k == 0)
        return t == 156 ? 6 : fallback;
    switch (t) {
    case 35:
        return k == 1 ? 0 : k == 4 ? 2 : k == 7 ? 5 : fallback;
    case 55:
    case 58:
    case 118:
    case 205:
    case 220:
    case 351:
        return k == 1 ? 0 : fallback;
    case 59:
        return k == 1 ? 3 : k == 30 ? 0 : fallback;
    case 95:
    case 96:
        return k == 10 ? 6 : k == 32 ? 3 : fallback;
    case 148:
        return k == 15 ? 7 : fallback;
    case 156:
        return k >= 30 && k <= 32 ? 2 : fallback;
    // Each case above returns, so the two type families below are tested only for types without a
    // case of their own.
    default:
        break;
    }
    if (is_tv_type(t)) {
        if (k == 1)
            return 7;
        if (in(k, {3, 4, 15, 16, 26}))
            return 0;
        return k == 24 || k == 32 ? 2 : fallback;
    }
    if (is_type_49_50(t)) {
        if (k == 1)
            return 3;
        return k >= 22 && k <= 24 ? 2 : fallback;
    }
    return fallback;
}

int32_t ItemRes::class_requirement(int32_t c, int32_t k) const
{
    const ItemClassRow* row = class_row(c);
    if (!row)
        return 0;
    const int32_t fallback = row->requirement;
    // This comes before the switch, so class 11 still gives its row's value for k = 0. For other
    // k, classes 11 and 43 ignore the row: class 11 gives 7 for k = 1, 15 or 16 and otherwise 0.
    if (k == 0)
        return c == 43 ? 0 : fallback;
    switch (c) {
    case 11:
        return k == 1 || (k >= 15 && k <= 16) ? 7 : 0;
    case 12:
        return k == 4 ? 2 : k == 7 ? 5 : fallback;
    case 43:
        return k == 1 || k == 16 ? 7 : 0;
    case 53:
    case 62:
        return k == 1 ? 0 : fallback;
    default:
        return fallback;
    }
}

int32_t ItemRes::next_of_same_type(int32_t d, int32_t firm_type, int32_t step, int32_t mode) const
{
    const ItemDef* from = row(d);
    if (!from)
        return 0;
    // The lambda is the filter for the walk: a candidate must exist, share the start's type and
    // have a style the firm type allows. It refers to the start row, which must stay in place
    // during the walk.
    return step_in_name_order(d, step, [&](int32_t n) {
        const ItemDef* c = row(n);
        if (!c || c->type_id != from->type_id || !firm_type_allows_style(firm_type, c->style))
            return false;
        if (c->need_unlock && !profile.has_item(n))
            return false;
        // The guest room mark matters only in modes 1 and 16, where the profile must hold the
        // extra item; in other modes a marked item passes like the rest.
        return !((mode == 1 || mode == 16) && c->extra_guest_room && !profile.has_extra_item(n));
    });
}

// ---- on an item

void Item::apply_texture_change(int32_t group, const char* entry)
{
    if (!actor || !actor->main_plane)
        return;
    const ItemDef* d = item_res.row(def_number);
    // A definition whose texture_change names no record leaves the actor as it is.
    const TmChangeRec* set = d ? tm_change_res.row(d->texture_change) : nullptr;
    if (!set)
        return;
    // The group is cut to 16 bits here, so 65537 would arrive as 1.
    tm_change_res.apply_default(*set, actor->main_plane, static_cast<uint16_t>(group), entry);
}
