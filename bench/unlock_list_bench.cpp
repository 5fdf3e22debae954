// The unlock browser's class fill at the build browser's scale (200 classes,
// 400 types, 4,000 items and 1,000 sets with 800 unlocks) beside one bare
// pass over the item and set tables reading class, type, style and flags
// (the goal: at most 4 times that pass), and a whole walk from a class to
// its items.
#include "ItemBarePass.h"
#include "flow/Profile.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "menu/i_unlockitemlist.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

using unlock_lists::max_values;

constexpr int classes = 200, types = 400, items = 4000, sets = 1000, unlocks = 800;

struct Tables
{
    Tables()
    {
        ObjectRes::create_registry();
        item_res.open();
        item_res.loaded = 1;
        for (int c = 1; c <= classes; ++c) {
            auto& r = *reinterpret_cast<ItemClassRow*>(item_res.item_class->append(nullptr, 0, 0));
            std::snprintf(r.head.name, sizeof r.head.name, "CLASS%d", c);
            // Every fourth class wants a usable member, every eighth an extra one.
            r.summary_a = static_cast<uint8_t>(0x02 | 0x0C | (c % 4 == 0 ? 0x20 : 0) |
                                               (c % 8 == 0 ? 0x80 : 0));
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
        item_res.item_class->rebuild_indexes();
        item_res.item_class->sort_name_index();
        item_res.item_type->rebuild_indexes();
        item_res.item_type->sort_name_index();
    }
    ~Tables()
    {
        profile.init();
        item_set_res.unload();
        item_res.unload();
        ObjectRes::destroy_registry();
    }
};

void BM_UnlockClassFill(benchmark::State& state)
{
    Tables tables;
    int32_t out[max_values];
    for (auto _ : state)
        benchmark::DoNotOptimize(unlock_lists::collect_classes(1, out));
}
BENCHMARK(BM_UnlockClassFill)->Unit(benchmark::kMicrosecond);

void BM_UnlockWalkToItems(benchmark::State& state)
{
    Tables tables;
    int32_t out[max_values], it[max_values], st[max_values];
    for (auto _ : state) {
        const int32_t nc = unlock_lists::collect_classes(1, out);
        const int32_t c = nc > 0 ? out[nc / 2] : 1;
        const int32_t nt = unlock_lists::collect_types(1, c, out);
        int32_t ni = 0, ns = 0;
        unlock_lists::collect_entries(1, nt > 0 ? out[0] : 1, it, ni, st, ns);
        benchmark::DoNotOptimize(ni + ns + unlock_lists::single_type(1, c));
    }
}
BENCHMARK(BM_UnlockWalkToItems)->Unit(benchmark::kMicrosecond);

// The bare pass the fill is measured against.
void BM_BarePassOverItemsAndSets(benchmark::State& state)
{
    Tables tables;
    for (auto _ : state) {
        uint32_t sum = bare_pass_over_items_and_sets();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BarePassOverItemsAndSets)->Unit(benchmark::kMicrosecond);

} // namespace
