// The item tables that the item lists' fills are measured on (200 classes,
// 400 types, 4,000 items and 1,000 sets with 800 unlocks), and the bare pass
// over the item definitions and sets that they are measured against: each
// row's class, type, style and unlock fields read and summed.
#pragma once

#include "flow/Profile.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "tables/ObjectRes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace item_bench {

constexpr int classes = 200, types = 400, items = 4000, sets = 1000, unlocks = 800;

// Opens the tables and fills them; every fifth item needs an unlock, the
// first 800 of those are unlocked.
inline void fill_tables()
{
    ObjectRes::create_registry();
    item_res.open();
    item_res.loaded = 1;
    for (int c = 1; c <= classes; ++c) {
        auto& r = *reinterpret_cast<ItemClassRow*>(item_res.item_class->append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "CLASS%d", c);
        // Every fourth class wants a usable member, every eighth an extra one.
        r.summary_a =
            static_cast<uint8_t>(0x02 | 0x0C | (c % 4 == 0 ? 0x20 : 0) | (c % 8 == 0 ? 0x80 : 0));
    }
    for (int t = 1; t <= types; ++t) {
        auto& r = *reinterpret_cast<ItemTypeRow*>(item_res.item_type->append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "TYPE%d.M", t);
        r.class_id = static_cast<int16_t>((t - 1) / 2 + 1);
        r.summary = static_cast<uint8_t>(0x01 | 0x06 | (t % 3 == 0 ? 0x10 : 0));
        r.number = 3;
        int16_t rooms[ItemTypeRow::room_kinds] = {-1};
        std::memcpy(reinterpret_cast<char*>(&r) + offsetof(ItemTypeRow, rooms), rooms,
                    sizeof rooms);
    }
    item_res.item_class->loaded = item_res.item_type->loaded = 1;
    for (int i = 1; i <= items; ++i) {
        auto& d = *reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        std::snprintf(d.head.name, sizeof d.head.name, "ITEM%d", i);
        d.type_id = static_cast<int16_t>((i - 1) % types + 1);
        d.class_id = item_res.item_type->row(d.type_id)->class_id;
        d.cost = (i * 37) % 900 + 10;
        d.style = static_cast<uint8_t>(i % 5);
        d.need_unlock = i % 5 == 0;
        d.extra_guest_room = i % 7 == 0;
        d.light_time_number = -1;
        if (i % 5 == 0 && profile.unlock_count() < unlocks) {
            const UnlockEntry e = UnlockEntry::make(d.head.name, UnlockEntry::kind_item);
            profile.unlocks.add(&e);
        }
    }
    item_set_res.loaded = 1;
    for (int s = 1; s <= sets; ++s) {
        auto& r = *reinterpret_cast<ItemSetRow*>(item_set_res.append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "SET%d", s);
        r.type_id = (s * 3) % types + 1;
        r.class_id = item_res.item_type->row(r.type_id)->class_id;
        r.style = static_cast<uint8_t>(s % 5);
        r.member_count = 4;
        for (int m = 0; m < 4; ++m)
            r.members[m].def = (s * 4 + m) % items + 1;
    }
    item_res.rebuild_indexes();
    item_res.sort_name_index();
    item_set_res.rebuild_indexes();
    item_set_res.sort_name_index();
}

// The tables and the profile's unlocks gone again.
inline void free_tables()
{
    profile.init();
    item_set_res.unload();
    item_res.unload();
}

} // namespace item_bench

inline uint32_t bare_pass_over_items_and_sets()
{
    uint32_t sum = 0;
    for (int32_t n = 1; n <= item_res.count; ++n)
        if (const ItemDef* d = item_res.row(n))
            sum += static_cast<uint32_t>(d->class_id + d->type_id + d->style + d->need_unlock +
                                         d->extra_guest_room);
    for (int32_t n = 1; n <= item_set_res.count; ++n)
        if (const ItemSetRow* s = item_set_res.row(n))
            sum += static_cast<uint32_t>(s->class_id + s->type_id + s->style + s->need_unlock +
                                         s->extra_guest_room);
    return sum;
}
