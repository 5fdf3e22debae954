// The room table: the input's first part is rows of the table's fixed
// columns, one a line, parsed and linked as the cache build does, cached
// and read back; the second part is read as a cache of its own. Every row
// read is asked its list tests and textures.
#include "FuzzSupport.h"
#include "FuzzTable.h"

#include "rooms/RoomTables.h"

#include <string>

namespace {

void walk(RoomRes& t)
{
    volatile int32_t sum = 0;
    for (int32_t n = 1; n <= t.count; ++n) {
        const RoomRow& r = *t.row(n);
        for (int32_t k = -1; k <= 33; ++k)
            sum = sum + r.allowed_in(k) + r.allows_firm_type(k);
        sum = sum + r.texture_of(0) + r.texture_of(1) + r.texture_of(4) + r.area_kind_count;
        const char* key = t.type_key(n);
        sum = sum + (key ? key[0] : 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    ObjectRes::create_registry();
    {
        RoomRes t;
        fuzz::guarded([&] {
            t.before_load();
            size_t start = 0;
            while (start <= parts[0].size() && t.count < 200) {
                const size_t end = parts[0].find('\n', start);
                std::string row =
                    parts[0].substr(start, end == std::string::npos ? end : end - start);
                if (row.size() < ObjectResSet::min_row_text)
                    row.resize(ObjectResSet::min_row_text, ' ');
                uint8_t* rec = t.append_parsed(row.c_str(), 0, 0);
                t.parse_row(row.c_str(), *reinterpret_cast<RoomRow*>(rec));
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
            t.rebuild_indexes();
            t.sort_name_index();
            t.for_each_link1();
            t.for_each_link2();
            walk(t);
            fuzz::cache_round_trip(t, walk);
        });
        fuzz::drop_table(t);
    }
    {
        RoomRes t;
        fuzz::read_cache(t, "RESOURCE/room.bin", parts[1], walk);
    }
    ObjectRes::destroy_registry();
    return 0;
}
