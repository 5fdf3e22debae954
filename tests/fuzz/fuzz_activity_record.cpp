// A guest's activity record as a saved game reads it: the 48-byte image
// and its history. What loads is saved, loaded into a fresh record and
// saved again: both saves must be the same bytes. Then the loaded record
// moves on a few codes, so that its history grows and drops what it read.
#include "FuzzSupport.h"

#include "activities/ActivityRecord.h"
#include "ilib/File.h"

#include "en/GameClock.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string saved(const ActivityRecord& r, const std::string& path)
{
    {
        File f;
        f.create(path.c_str(), 0, 1);
        if (!r.save(f))
            std::abort();
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool loaded(ActivityRecord& r, const std::string& path)
{
    File f;
    f.open(path.c_str(), 0, 1);
    return r.load(f, 7) != 0;
}

void check(const ActivityRecord& r)
{
    if (r.history_count < 0 || static_cast<size_t>(r.history_count) > r.history.size() ||
        r.unit != 7 || r.code < 0 || r.code > activity_codes)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::string in = fuzz::put("record.sav", data, size);
    ActivityRecord r;
    if (!loaded(r, in))
        return 0;
    check(r);
    const std::string first = saved(r, fuzz::root_dir() + "/first.sav");
    ActivityRecord again;
    if (!loaded(again, fuzz::root_dir() + "/first.sav"))
        __builtin_trap(); // our own save must load
    if (saved(again, fuzz::root_dir() + "/second.sav") != first)
        __builtin_trap();
    game_clock.day = r.start_day;
    game_clock.minute = 0.0f;
    for (int32_t k = 0; k < 3; ++k) {
        game_clock.day += 1;
        r.set(1 + k);
        r.is_over();
        check(r);
    }
    return 0;
}
