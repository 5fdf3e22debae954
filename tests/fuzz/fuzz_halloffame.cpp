// The hall of fame's file as the first start reads it: what reads keeps its
// counts and open numbers in range, takes a won game without harm, and is
// written and read back to the same record.
#include "FuzzSupport.h"

#include "en/UserFolder.h"
#include "savegame/HallOfFame.h"

#include <cstdio>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    std::snprintf(user_folder, sizeof user_folder, "%s/user/", fuzz::root_dir().c_str());
    fuzz::put("user/HallFame.dat", data, size);
    fuzz::guarded([&] {
        HallOfFame hall;
        if (!hall.read())
            return;
        const HallOfFameRecord& r = hall.record;
        if (r.free_count < 0 || r.free_count > 5 || r.scenario_count < 0 || r.scenario_count > 5 ||
            r.open_chapters < 1 || r.open_chapters > 9 || r.open_scenarios < 10)
            std::abort();
        HallOfFameEntry e{};
        e.score = size > 0 ? float(data[0]) : 0.0f;
        const int32_t scenario = size > 1 ? data[1] % 45 : 0;
        const int32_t place = hall.add_entry(e, scenario, 30);
        if (place < -1 || place > 4)
            std::abort();
        if (!hall.write())
            std::abort();
        HallOfFame back;
        if (!back.read() || std::memcmp(&back.record, &hall.record, sizeof hall.record) != 0)
            std::abort();
    });
    return 0;
}
