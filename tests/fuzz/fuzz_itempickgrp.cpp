// The pickable groups: the input's first part is a group text, parsed and
// linked as the cache build does it, cached and read back; the second part
// is read as a cache of its own. Every slot of what was read is asked for,
// and an item carrying the first groups is made, turned, searched by kind
// and removed.
#include "FuzzSupport.h"
#include "FuzzTable.h"

#include "ilib/ArchiveBytes.h"

#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemPickGroup.h"
#include "items/ItemTables.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A few groups are enough to reach every slot's placement; more only
// multiply the items.
constexpr int32_t carried_groups = 4;

std::vector<ItemPickable> groups;

void walk(const ItemPickGrpRes& t)
{
    volatile float sum = 0.0f;
    for (int32_t n = 1; n <= t.count; ++n) {
        const PickableGroupRow& r = *t.row(n);
        for (int32_t j = 0; j <= r.slot_count + 1; ++j)
            sum = sum + float(r.slot_kind(j)) + float(r.slot_item(j)) + r.slot_x(j) + r.slot_y(j) +
                  r.slot_dir(j);
    }
    groups.clear();
    for (int32_t n = 1; n <= t.count && n <= carried_groups; ++n)
        groups.push_back(ItemPickable{0, n, float(n), 0.0f, 1.5707964f * float(n)});
    // The holder is definition 2, whose name no token can spell.
    ItemDef& holder = *item_res.row(2);
    holder.group_count = static_cast<int32_t>(groups.size());
    item_res.parts_for(2).groups = groups.empty() ? nullptr : groups.data();
    const int32_t h = item_array.add_item(2);
    Item& it = *item_array.get(h);
    for (float a : {0.0f, 1.5707964f, 3.1415927f, 0.3f}) {
        it.set_direction(a);
        it.set_position(a, 2.0f * a, 1.0f);
    }
    for (int32_t i = 0; i <= it.pick_group_count + 1; ++i)
        for (int32_t k = 0; k <= 11; ++k)
            PickableItemGroup::set_slot(it, i, PickableItemGroup::find_slot_of_kind(it, i, k), 0);
    it.refresh_children();
    item_array.remove_item(h);
    item_res.parts_for(2).groups = nullptr;
    holder.group_count = 0;
}

void add_def(const char* name)
{
    auto* d = reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 1));
    std::snprintf(d->head.name, sizeof d->head.name, "%s", name);
    d->light_time_number = -1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    std::filesystem::create_directories(fuzz::root_dir() + "/ITEM");
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    ObjectRes::create_registry();
    item_res.loaded = 1;
    add_def("PLATE");
    add_def("THE HOLDER");
    // The slot readers go through the global table.
    ItemPickGrpRes& t = item_pick_grp_res;
    fuzz::put("ITEM/itempickgrp.res", archive_bytes::reslx({{"GROUP.TXT", parts[0]}}));
    fuzz::guarded([&] {
        t.build_from_source();
        fuzz::cache_round_trip(t, walk);
    });
    fuzz::drop_table(t);
    fuzz::read_cache(t, "ITEM/itempickgrp.bin", parts[1], walk);
    item_array.clear();
    item_res.unload();
    ObjectRes::destroy_registry();
    return 0;
}
