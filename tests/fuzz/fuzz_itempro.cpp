// The item definition table: the input's first part is a definition text,
// parsed as the cache build parses it (whole and cut short), cached and read
// back; the second part is read as a cache of its own. Every block and name
// of what was read is walked.
#include "FuzzSupport.h"
#include "FuzzTable.h"

#include "items/ItemTables.h"

#include <string>

namespace {

volatile uint64_t sink;

void touch(const char* text)
{
    for (const char* c = text; c && *c; ++c)
        sink = sink + uint8_t(*c);
}

template <class T> void touch(const T* entries, int32_t n)
{
    for (int32_t i = 0; entries && i < n; ++i) {
        const auto* b = reinterpret_cast<const uint8_t*>(&entries[i]);
        for (size_t k = 0; k < sizeof(T); ++k)
            sink = sink + b[k];
    }
}

void walk(ItemRes& t)
{
    for (int32_t n = 1; n <= t.count; ++n) {
        const ItemDef& r = *t.row(n);
        const ItemDefParts& p = t.parts(n);
        for (const char* s : {p.model_folder, p.model_file, p.display_name, p.message_name,
                              p.description, p.default_action})
            touch(s);
        for (int i = 0; i < ItemDefParts::levels; ++i) {
            touch(p.level_models[i]);
            touch(p.level_anims[i]);
        }
        for (int i = 0; i < ItemDefParts::emitters; ++i) {
            touch(p.emitter_names[i]);
            touch(p.emitter_prefixes[i]);
            touch(p.emitter_suffixes[i]);
        }
        touch(p.interacts, r.interact_count);
        touch(p.pickables, r.pickable_count);
        touch(p.groups, r.group_count);
        touch(p.light, 1);
        if (const ItemRoadBlock* b = p.road.block) {
            touch(p.road.points, b->point_count);
            touch(p.road.lights, b->light_count);
            touch(p.road.lanes, b->lane_count);
            for (int32_t j = 0; j < b->lane_count; ++j) {
                const ItemRoadLane& lane = p.road.lanes[j];
                const ItemLaneArrays& a = p.road.lane_arrays[j];
                touch(a.from, lane.point_count);
                touch(a.to, lane.point_count);
                touch(a.speed, lane.point_count);
                touch(a.lights, lane.light_count);
            }
        }
        if (const ItemRestrictBlock* b = p.restrict_areas.block) {
            for (const float* f : {p.restrict_areas.x1, p.restrict_areas.y1, p.restrict_areas.x2,
                                   p.restrict_areas.y2})
                touch(f, b->count);
            touch(p.restrict_areas.type, b->count);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::source_and_cache<ItemRes>(data, size, "ITEM", "item.res", "DEF.PRO", "item.bin", walk);
    return 0;
}
