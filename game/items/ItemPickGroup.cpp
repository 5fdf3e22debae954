/*
 * Reads, links and saves the table of pickable groups, and creates and places the items that fill
 * those groups on a placed item. A row carries its slot count, while the slots and their
 * unresolved item codes sit in slots_ and codes_, indexed by the row's number. parse_row fills
 * both, and link_row2 later turns the codes into item definitions. For a placed item, init builds
 * one entry per slot; the other group methods then work on these entries, and release ends them.
 * Groups and slots are numbered from 1 in calls and from 0 in the arrays.
 */
#include "items/ItemPickGroup.h"

#include "ilib/Degrees.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "items/PickableKind.h"
#include "tables/SaveBlock.h"
#include "tables/TextureRes.h"

#include "ilib/Angle8.h"
#include "ilib/File.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"
#include "ilib/ValueOr.h"

#include <cstring>

// ---- the table

const PickableSlot* PickableGroupRow::slot(int32_t n) const
{
    // The slots are found through the row's number, so a copied row still reaches the table's
    // slots. A number outside 1..slot_count gives null.
    const PickableSlot* s = item_pick_grp_res.slots(head.number);
    return s && n >= 1 && n <= slot_count ? &s[n - 1] : nullptr;
}

uint8_t PickableGroupRow::slot_kind(int32_t n) const
{
    return value_or_zero(slot(n), [](const PickableSlot& s) { return s.kind; });
}

int32_t PickableGroupRow::slot_item(int32_t n) const
{
    return value_or_zero(slot(n), [](const PickableSlot& s) { return s.item; });
}

float PickableGroupRow::slot_x(int32_t n) const
{
    return value_or_zero(slot(n), [](const PickableSlot& s) { return s.x; });
}

float PickableGroupRow::slot_y(int32_t n) const
{
    return value_or_zero(slot(n), [](const PickableSlot& s) { return s.y; });
}

float PickableGroupRow::slot_dir(int32_t n) const
{
    return value_or_zero(slot(n), [](const PickableSlot& s) { return s.direction; });
}

void ItemPickGrpRes::before_load()
{
    slots_.clear();
    codes_.clear();
}

void ItemPickGrpRes::unload()
{
    RecordTable::unload();
    // slots_ holds plain pointers into blocks from alloc_block. Clearing it frees nothing; it
    // stops slots() from handing them out after the unload.
    slots_.clear();
    codes_.clear();
}

const PickableSlot* ItemPickGrpRes::slots(int32_t n) const
{
    // The row number is the index itself, so element 0 belongs to no row. The size is tested as
    // well as the count, because the vector's length is separate from the number of rows.
    return n >= 1 && n <= count && static_cast<size_t>(n) < slots_.size()
               ? slots_[static_cast<size_t>(n)]
               : nullptr;
}

void ItemPickGrpRes::parse_row(Filetxt& text, PickableGroupRow& r)
{
    expect(text, "Code");
    read_string(text, r.head.name, name_size);
    expect(text, "PickableItemCount");
    read_u8(text, &r.slot_count);
    // The record holds the slots of at most 32; a larger row is refused.
    if (r.slot_count > PickableGroupRow::max_slots)
        report("The pickable item count is larger than %d.", PickableGroupRow::max_slots);
    r.slots_slot = 0;
    std::vector<const char*>& codes = words_of(codes_, r.head.number);
    // A row without slots ends with an empty code list and a null slot pointer, which link_row2
    // takes as nothing to do.
    codes.assign(r.slot_count, nullptr);
    words_of(slots_, r.head.number) = nullptr;
    const int32_t n = r.slot_count;
    if (n == 0)
        return;
    void* where = nullptr;
    auto* slots = static_cast<PickableSlot*>(
        alloc_block(&where, n * static_cast<int32_t>(sizeof(PickableSlot))));
    // Zeroing leaves each slot's item at 0, no item, until link_row2 fills it in.
    std::memset(slots, 0, static_cast<size_t>(n) * sizeof(PickableSlot));
    for (int32_t j = 0; j < n; ++j) {
        PickableSlot& s = slots[j];
        expect(text, "PickableItemLabel");
        s.kind = pickable_kind_code(next_token(text));
        expect(text, "PickableItemCode");
        // The code is kept under the slot's own index, which is how link_row2 matches the two
        // lists.
        codes[static_cast<size_t>(j)] = intern_name(next_token(text));
        expect(text, "PickableItemX");
        read_float(text, &s.x);
        expect(text, "PickableItemY");
        read_float(text, &s.y);
        expect(text, "PickableItemHDir");
        // The text gives degrees and the slot keeps radians, so 90 is stored as about 1.571.
        // place_slot adds this value directly to the holder's angle.
        const float radians = read_float_plain(text) * radians_per_degree;
        std::memcpy(&s.direction, &radians, sizeof radians);
    }
    // The block is entered only once all its slots are read; until then slots() gives null for
    // this row.
    words_of(slots_, r.head.number) = slots;
}

void ItemPickGrpRes::link_row2(PickableGroupRow& r)
{
    const std::vector<const char*>& codes = words_of(codes_, r.head.number);
    PickableSlot* slots = words_of(slots_, r.head.number);
    if (!slots)
        return;
    // Both lengths bound the loop, so a row that has slots but no codes keeps the item values
    // already in them.
    for (size_t j = 0; j < codes.size() && j < r.slot_count; ++j) {
        const char* code = codes[j];
        // Unknown codes leave the slot empty, as "None" does.
        const int32_t d = code && Misc::compare_nocase(code, "None") != 0 ? item_res.find(code) : 0;
        std::memcpy(&slots[j].item, &d, sizeof d);
    }
}

bool ItemPickGrpRes::io_row(File& file, PickableGroupRow& r, bool writing)
{
    const int32_t size = static_cast<int32_t>(sizeof(PickableSlot));
    if (writing) {
        // The pointer field is zeroed in a copy, so the file gets no run-time value and the live
        // row stays as it is. The slot array follows the row directly, and reading depends on that
        // order.
        PickableGroupRow image = r;
        image.slots_slot = 0;
        return SaveBlock::write(file, &image, sizeof image) &&
               SaveBlock::write_array(file, slots(r.head.number), r.slot_count, size);
    }
    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    r.slots_slot = 0;
    // The slot readers trust the count.
    if (r.slot_count > PickableGroupRow::max_slots)
        return false;
    // The count was checked above, before it decides how much is read here.
    void* slots = nullptr;
    if (!SaveBlock::read_array(*this, file, &slots, r.slot_count, size))
        return false;
    if (r.slot_count > 0 && !slots)
        return false;
    words_of(slots_, r.head.number) = static_cast<PickableSlot*>(slots);
    return true;
}

// ---- the groups of a placed item

namespace {

const PickableGroupRow* row_of_group(const Item& item, int32_t i)
{
    // A missing definition, group or table row all end as null, which callers treat as a group
    // with no slots.
    const ItemDef* d = item.def();
    const ItemPickable* g = d ? d->group(i - 1) : nullptr;
    return g ? item_pick_grp_res.row(g->number) : nullptr;
}

} // namespace

void PickableItemGroup::add_turned(float& x, float& y, float ox, float oy, float direction)
{
    // Only quarter turns move the point. An offset of (2, 1) adds (2, 1) at 0 degrees, (-1, 2) at
    // 90, (-2, -1) at 180 and (1, -2) at 270; for any other Angle8 value x and y stay unchanged.
    Angle8 a;
    a.from_radians(direction);
    switch (a.value()) {
    case ItemDef::dir_0:
        x += ox, y += oy;
        break;
    case ItemDef::dir_90:
        x -= oy, y += ox;
        break;
    case ItemDef::dir_180:
        x -= ox, y -= oy;
        break;
    case ItemDef::dir_270:
        x += oy, y -= ox;
        break;
    default:
        break;
    }
}

void PickableItemGroup::init(Item& item)
{
    const ItemDef* d = item.def();
    const int32_t g = d ? d->group_count : 0;
    if (g <= 0)
        return;
    // Counts come from the definition; an array of another size is not
    // reused, so that no entry lies outside what was allocated.
    if (!item.pick_groups || item.pick_group_count != g)
        item.pick_groups = std::make_unique<PickGroupEntry[]>(static_cast<size_t>(g));
    item.pick_group_count = static_cast<uint16_t>(g);
    // A reused array is reset too, so a group whose row is missing ends with no slots instead of
    // those of an earlier init.
    for (int32_t i = 0; i < g; ++i)
        item.pick_groups[i] = PickGroupEntry{};
    for (int32_t i = 1; i <= g; ++i) {
        PickGroupEntry& e = item.pick_groups[i - 1];
        const PickableGroupRow* row = row_of_group(item, i);
        const int32_t n = row ? row->slot_count : 0;
        if (n > 0) {
            // Count and array must both be set before the inner loop, because place_slot reaches
            // the entry through get_slot, which checks them.
            e.slot_count = static_cast<uint8_t>(n);
            e.slots = std::make_unique<PickableEntry[]>(static_cast<size_t>(n));
            for (int32_t j = 1; j <= n; ++j) {
                PickableEntry& s = e.slots[j - 1];
                Item::itempick_entry_init(s, row->slot_item(j));
                Item* it = item_array.get(s.item);
                if (it)
                    it->holder = item.number;
                place_slot(item, i, j);
                // place_slot returns early when the table has no slot data; the item still gets
                // its holder's world, room, floor and area here.
                if (it) {
                    it->set_world(item.world);
                    it->room = item.room;
                    it->floor = item.floor;
                    it->room_area = item.room_area;
                }
            }
        }
        e.holder_def = static_cast<uint16_t>(item.def_number);
        e.group = static_cast<uint8_t>(i);
    }
}

void PickableItemGroup::release(Item& item)
{
    // Each entry is released before its array is freed, as the release needs the entry. With the
    // count at 0 afterwards, a second call finds nothing to do.
    for (int32_t i = item.pick_groups ? item.pick_group_count : 0; i >= 1; --i) {
        PickGroupEntry& e = item.pick_groups[i - 1];
        for (int32_t j = e.slots ? e.slot_count : 0; j >= 1; --j)
            Item::itempick_entry_release(e.slots[j - 1]);
        e.slots.reset();
    }
    item.pick_groups.reset();
    item.pick_group_count = 0;
}

void PickableItemGroup::refresh_all(Item& item)
{
    if (!item.has_pick_groups())
        return;
    for (int32_t i = 1; item.pick_groups && i <= item.pick_group_count; ++i) {
        const PickGroupEntry& e = item.pick_groups[i - 1];
        // Going through set_slot also renews the holder link, the placement and, if the holder's
        // model is loaded, the item's model.
        for (int32_t j = 1; e.slots && j <= e.slot_count; ++j)
            set_slot(item, i, j, e.slots[j - 1].default_def);
    }
}

void PickableItemGroup::replace_all(Item& item)
{
    for (int32_t i = item.pick_groups ? item.pick_group_count : 0; i >= 1; --i) {
        PickGroupEntry& e = item.pick_groups[i - 1];
        for (int32_t j = e.slots ? e.slot_count : 0; j >= 1; --j) {
            // Unlike refresh_all, this puts the entry's present item back in its place without
            // asking for the default definition.
            place_slot(item, i, j);
            Item::itempick_entry_clear_holder(e.slots[j - 1], false);
        }
    }
}

PickGroupEntry* PickableItemGroup::get(Item& item, int32_t i)
{
    return item.pick_groups && i >= 1 && i <= item.pick_group_count ? &item.pick_groups[i - 1]
                                                                    : nullptr;
}

PickableEntry* PickableItemGroup::get_slot(Item& item, int32_t i, int32_t j)
{
    // A bad group, a group without slots and a bad slot number all give null, and the readers
    // below turn that into 0 or false.
    PickGroupEntry* e = get(item, i);
    return e && e->slots && j >= 1 && j <= e->slot_count ? &e->slots[j - 1] : nullptr;
}

int32_t PickableItemGroup::slot_code(Item& item, int32_t i, int32_t j)
{
    const PickableEntry* s = get_slot(item, i, j);
    return s ? s->current_def : 0;
}

int32_t PickableItemGroup::slot_default(Item& item, int32_t i, int32_t j)
{
    const PickableEntry* s = get_slot(item, i, j);
    return s ? s->default_def : 0;
}

int32_t PickableItemGroup::slot_item(Item& item, int32_t i, int32_t j)
{
    const PickableEntry* s = get_slot(item, i, j);
    return s ? s->item : 0;
}

bool PickableItemGroup::slot_present(Item& item, int32_t i, int32_t j)
{
    const PickableEntry* s = get_slot(item, i, j);
    return s && Item::itempick_entry_is_free(*s);
}

bool PickableItemGroup::set_slot(Item& item, int32_t i, int32_t j, int32_t d)
{
    PickableEntry* s = get_slot(item, i, j);
    if (!s)
        return false;
    // The item is looked up after the change, not before, since the entry may then name another
    // one. The result is true for any existing slot, even if it ends up without an item.
    Item::itempick_entry_change_code(*s, d);
    Item* it = item_array.get(s->item);
    if (it)
        it->holder = item.number;
    place_slot(item, i, j);
    // The new item's model is loaded only while the holder's is, so the two appear together.
    if (it && item.model_loaded)
        it->load_model();
    return true;
}

void PickableItemGroup::set_model_level(Item& item, int32_t i, int32_t j, int32_t position)
{
    const PickableEntry* s = get_slot(item, i, j);
    Item* it = s ? item_array.get(s->item) : nullptr;
    if (!it)
        return;
    it->set_model_level(it->class_value(position));
    if (item.model_loaded) {
        it->unload_model();
        it->load_model();
    }
}

int32_t PickableItemGroup::find_slot_of_kind(Item& item, int32_t i, int32_t kind)
{
    // The search reads the table row, not the entries, so a changed slot is still found by its
    // original kind. Kind 0 is never searched for, and of several matching slots the first is
    // returned.
    const PickableGroupRow* row = kind != 0 ? row_of_group(item, i) : nullptr;
    for (int32_t j = 1; row && j <= row->slot_count; ++j)
        if (row->slot_kind(j) == kind)
            return j;
    return 0;
}

void PickableItemGroup::place_slot(Item& h, int32_t i, int32_t j)
{
    const PickableEntry* s = get_slot(h, i, j);
    Item* it = s ? item_array.get(s->item) : nullptr;
    const ItemDef* d = h.def();
    const ItemPickable* g = d ? d->group(i - 1) : nullptr;
    const PickableGroupRow* row = g ? item_pick_grp_res.row(g->number) : nullptr;
    const PickableSlot* slot = row ? row->slot(j) : nullptr;
    // An entry the definition's own counts do not reach is not placed.
    if (!it || !slot)
        return;
    const float group_dir = g->direction;
    const float slot_x = slot->x;
    const float slot_y = slot->y;
    const float slot_dir = slot->direction;
    float x = h.position.x;
    float y = h.position.y;
    float z = h.position.z;
    // The group's offset turns with the holder, the slot's with holder and group together. With
    // the holder at (10, 10) facing 90 degrees, a group offset of (2, 0) leads to (10, 12); a
    // group direction of 90 makes 180, so a slot offset of (1, 0) ends at (9, 12).
    add_turned(x, y, g->x, g->y, h.angle1);
    add_turned(x, y, slot_x, slot_y, h.angle1 + group_dir);
    // The height added is the holder's own, which lifts the item from its base to its top.
    if (Item::itempick_stacks_on(h.def_number))
        z += d->tall;
    it->set_world(h.world);
    it->room = h.room;
    it->floor = h.floor;
    it->room_area = h.room_area;
    it->set_position(x, y, z);
    // The three angles are summed without being brought back into one turn: 270 and 180 degrees
    // are passed on as 450, in radians.
    it->set_direction(h.angle1 + group_dir + slot_dir);
}
