// A set archive in the set folder, listed, opened by the name its header
// table gives and every table of it taken, as start-up does.
#include "FuzzSupport.h"

#include "ilib/Gameset.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::put("RESOURCE/FUZZ.SET", data, size);
    Gameset sets;
    fuzz::guarded([&] {
        sets.init();
        for (int16_t s = 1; s <= sets.set_count; ++s) {
            if (!sets.open_set(s))
                continue;
            std::vector<std::string> names;
            for (int32_t n = 1; n <= sets.archive.count; ++n) {
                const ResxEntry* e = sets.archive.get_entry(n);
                names.emplace_back(e->name, strnlen(e->name, sizeof e->name));
            }
            sets.get_table("RELEASE");
            for (const std::string& name : names) {
                Db* t = sets.get_table(name.c_str());
                for (int32_t r = 1; r <= t->row_count() && r < 64; ++r)
                    t->row(r);
            }
            sets.close_set();
        }
    });
    sets.free();
    return 0;
}
