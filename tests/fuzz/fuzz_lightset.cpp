// The light, scatter and day files, cut from one input, read as the light
// system reads them, then the day's periods blended through a whole day.
#include "FuzzSupport.h"

#include "en/GameClock.h"
#include "enfx/LightSys.h"
#include "ilib/Filetxt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::vector<std::string> parts = fuzz::split(data, size, 3);
    fuzz::guarded([&] {
        LightSys ls;
        Filetxt f;
        f.open_memory(parts[0].data(), static_cast<int32_t>(parts[0].size()));
        read_light_file(f, "common.lgt", false, ls.sets, ls.light_count);
        f.open_memory(parts[1].data(), static_cast<int32_t>(parts[1].size()));
        read_scatter_file(f, "common.sca", ls.sets);
        // The first part serves twice: the same bytes read as common.lgt are read again with the
        // flag set, into the special sets and their own light count.
        f.open_memory(parts[0].data(), static_cast<int32_t>(parts[0].size()));
        read_light_file(f, "special.lgt", true, ls.special_sets, ls.special_light_count);
        DayFile day;
        f.open_memory(parts[2].data(), static_cast<int32_t>(parts[2].size()));
        read_day_file(f, "world.day", day);
        ls.set_day(day);
        // The clock is global and outlives this input, unlike the local light system, so it starts
        // from defaults here and is put back at the end.
        game_clock = GameClock{};
        game_clock.day_length = 1440.0f;
        ls.snap_to_time();
        // Steps of 37 minutes give 39 passes, from minute 0 to 1406, short of the 1440 of
        // day_length.
        for (int m = 0; m < 1440; m += 37) {
            game_clock.minute = static_cast<float>(m);
            ls.process();
        }
        // The special blend starts with the clock still at minute 1406.
        ls.begin_special_blend(0, 5.0f, 0.5f);
        ls.process();
        ls.brightness();
    });
    game_clock = GameClock{};
    return 0;
}
