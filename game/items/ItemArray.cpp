#include "items/ItemArray.h"

#include "items/Item.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"

#include "en/GameSys.h"
#include "ilib/Misc.h"

#include <cstddef>
#include <cstring>

ItemArray item_array;

ItemArray::ItemArray() : items_(sizeof(Item*), grow_step, reuse_delay)
{
    items_.set_clock_counter(&game_sys.total_game_time);
}

ItemArray::~ItemArray()
{
    clear();
}

Item* ItemArray::get(int32_t n) const
{
    auto* slot = static_cast<Item* const*>(items_.element(n));
    return slot ? *slot : nullptr;
}

int32_t ItemArray::add_item(int32_t def)
{
    Item* item = create_item(def);
    const int32_t n = items_.add(&item);
    item->number = n;
    item->init(def);
    return n;
}

void ItemArray::remove_item(int32_t n)
{
    Item* item = get(n);
    // A null slot is free and queued already (or its item is being deleted
    // now); queueing it again would hand the number out twice.
    if (!item)
        return;
    // The slot empties first, so that what the item's deinit does to the
    // list never finds the item half deleted.
    *static_cast<Item**>(items_.element(n)) = nullptr;
    delete item;
    items_.remove(n);
}

void ItemArray::remove_item_now(int32_t n)
{
    remove_item(n);
    items_.free_at_time_zero(n);
}

int32_t ItemArray::find_by_name(const char* name) const
{
    for (int32_t n = count(); n >= 1; --n) {
        const Item* item = get(n);
        const ItemDef* d = item ? item_res.row(item->def_number) : nullptr;
        if (d && Misc::compare_nocase(d->head.name, name) == 0)
            return n;
    }
    return 0;
}

void ItemArray::clear()
{
    for (int32_t n = count(); n >= 1; --n)
        remove_item(n);
    items_.clear(0);
}

void ItemArray::process()
{
    // Items that an update adds are not visited before the next frame; an
    // item that an update removes is skipped.
    if (++passes_ == 0)
        ++passes_;
    update_pass_ = passes_;
    // A build cursor's ghost is the cursor's: it plays no sound and calls
    // no staff, as the item cursor's ghost outside the list does not.
    for (int32_t n = count(); n >= 1; --n) {
        if (Item* item = get(n); item && !item->ghost)
            item->refresh_attachments();
    }
    update_pass_ = 0;
}

// ---- item class and item type queries

namespace {

// Calls f with every type of the class that some definition or set uses.
template <class F> void each_used_type(int32_t item_class, F f)
{
    const ItemTypeRes* types = item_res.item_type;
    if (!types)
        return;
    for (int32_t n = 1; n <= types->count; ++n) {
        const ItemTypeRow* t = types->row(n);
        if (t && (t->summary & 1) && t->class_id == item_class)
            f(n, *t);
    }
}

} // namespace

bool item_type_allows_room(const ItemTypeRow& type, int32_t room_kind)
{
    // The record is packed: its entries are copied out, never referred to.
    int16_t rooms[ItemTypeRow::room_kinds];
    std::memcpy(rooms, reinterpret_cast<const char*>(&type) + offsetof(ItemTypeRow, rooms),
                sizeof rooms);
    for (int16_t r : rooms)
        if (r == ItemTypeRow::room_any || r == room_kind)
            return true;
    return false;
}

bool item_class_any_allows_floor(const ItemClassRow& c, int32_t room_kind)
{
    bool any = false;
    each_used_type(c.head.number, [&](int32_t, const ItemTypeRow& t) {
        any = any || item_type_allows_room(t, room_kind);
    });
    return any;
}

int32_t item_class_type_count(int32_t item_class)
{
    int32_t n = 0;
    each_used_type(item_class, [&](int32_t, const ItemTypeRow&) { ++n; });
    return n;
}

bool item_class_has_type(int32_t item_class)
{
    return item_class_type_count(item_class) > 0;
}

int32_t item_class_first_type(int32_t item_class)
{
    int32_t found = 0, n = 0;
    each_used_type(item_class, [&](int32_t type, const ItemTypeRow&) {
        found = type;
        ++n;
    });
    return n == 1 ? found : 0;
}

int32_t item_class_count_types(int32_t item_class, int32_t room_kind, int32_t kind_mask)
{
    int32_t n = 0;
    each_used_type(item_class, [&](int32_t, const ItemTypeRow& t) {
        if ((t.number & kind_mask) != 0 && item_type_allows_room(t, room_kind))
            ++n;
    });
    return n;
}

int32_t item_class_for_floor(int32_t item_class, int32_t room_kind, int32_t kind_mask)
{
    int32_t found = 0, n = 0;
    each_used_type(item_class, [&](int32_t type, const ItemTypeRow& t) {
        if ((t.number & kind_mask) != 0 && item_type_allows_room(t, room_kind)) {
            found = type;
            ++n;
        }
    });
    return n == 1 ? found : 0;
}
