// The texture change table: the input's first part is a definition text,
// parsed as the cache build parses it, cached and read back; the second part
// is read as a cache of its own. Every entry, code and frame of what was
// read is walked, at a few running times.
#include "FuzzSupport.h"
#include "FuzzTable.h"

#include "ilib/ArchiveBytes.h"

#include "en/GameSys.h"
#include "tables/TmChangeRes.h"

#include <string>

namespace {

void walk(TmChangeRes& t)
{
    char name[40];
    for (int32_t n = 1; n <= t.count; ++n) {
        const TmChangeRec& r = *t.row(n);
        for (int32_t i = 0; i < t.entry_count(r); ++i) {
            const TmChangeEntry* e = t.entry(r, i);
            if (!e)
                continue;
            t.find_entry(r, e->number());
            for (int32_t j = 0; j < e->code_count(); ++j) {
                const TmChangeCode* c = e->code(j);
                c->copy_name(name, sizeof name);
                t.find_code(r, e->number(), name);
                for (uint32_t now : {0u, 999u, 123456789u}) {
                    game_sys.total_game_time = now;
                    c->copy_texture_name(name, sizeof name, 500);
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    ObjectRes::create_registry();
    {
        TmChangeRes t;
        fuzz::put("RESOURCE/tmchange.res", archive_bytes::reslx({{"DEF.TXT", parts[0]}}));
        fuzz::guarded([&] {
            t.build_from_source();
            fuzz::cache_round_trip(t, walk);
        });
        fuzz::drop_table(t);
    }
    {
        TmChangeRes t;
        fuzz::read_cache(t, "RESOURCE/tmchange.bin", parts[1], walk);
    }
    ObjectRes::destroy_registry();
    return 0;
}
