// The activity tables of the game sets: the input is cut into the sources
// "ACTIVITY", "ACTITIME" and "ACTIAGE", built, linked and cached as the
// cache build does and read back, then into the three caches read on their
// own. Whatever was read is walked by a weighted draw over every code,
// hour and age band, as the choice of activities walks it.
#include "FuzzSet.h"
#include "FuzzTable.h"

#include "activities/ActivityTables.h"

#include <string>

namespace {

void walk(ActivityRes& t)
{
    volatile float picked = 0.0f;
    for (int32_t hour = -1; hour <= 24; ++hour)
        for (int32_t band = -1; band <= ActivityRes::bands; ++band) {
            float sum = 0.0f;
            for (int32_t code = 0; code <= ActivityRes::codes + 1; ++code) {
                const int32_t w = t.time_weight(code, hour) + t.age_weight(code, band);
                if (w > 0)
                    sum += static_cast<float>(w);
                activity_room_kind(code);
                activity_script_for_code(code);
            }
            picked = picked + sum * 0.5f;
        }
    for (int32_t n = 1; n <= t.count; ++n) {
        const ActivityRow& r = *t.row(n);
        for (int32_t k = 0; k < 5; ++k)
            if (r.purposes[k] < 0 || r.purposes[k] > 12)
                __builtin_trap();
    }
}

void walk_sub(ObjectRes&) {}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::vector<std::string> parts = fuzz::split(data, size, 6);
    ObjectRes::create_registry();
    fuzz::guarded([&] {
        fuzz::open_standard_set(
            {{"ACTIVITY", parts[0]}, {"ACTITIME", parts[1]}, {"ACTIAGE", parts[2]}});
        ObjectRes::register_table(&activity_res, 2);
        activity_res.open();
        activity_res.acti_time->build_from_source();
        activity_res.acti_age->build_from_source();
        activity_res.build_from_source();
        activity_res.for_each_link1();
        activity_res.for_each_link2();
        walk(activity_res);
    });
    activity_res.unload();
    {
        ActiTimeRes t;
        fuzz::read_cache(t, "RESOURCE/actitime.bin", parts[3], walk_sub);
    }
    {
        ActiAgeRes t;
        fuzz::read_cache(t, "RESOURCE/actiage.bin", parts[4], walk_sub);
    }
    {
        ActivityRes t;
        fuzz::read_cache(t, "RESOURCE/activity.bin", parts[5], walk_sub);
    }
    ObjectRes::destroy_registry();
    return 0;
}
