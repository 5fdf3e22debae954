// The interaction scripts: the input's first part is a script text, parsed
// as the cache build parses it, cached and read back; the second part is
// read as a cache of its own. Every stage, state and action of what was
// read is matched and picked from.
#include "FuzzSupport.h"
#include "FuzzTable.h"

#include "ilib/ArchiveBytes.h"

#include "tables/InteractionScriptRes.h"

#include <filesystem>
#include <string>

namespace {

void walk(InteractionScriptRes& t)
{
    InteractionRef busy{};
    std::memset(&busy, 0x5A, sizeof busy);
    for (int32_t n = 1; n <= t.count; ++n) {
        const InteractionScript* s = t.script(n);
        if (!s)
            continue;
        s->stage_count_live();
        for (int32_t k = 0; k <= s->stage_count() + 1; ++k) {
            s->pick_animation(k, nullptr);
            s->state_has_animation(k, 1, &busy);
            for (int32_t i = 1; i <= s->state_count(k); ++i) {
                const InteractionState* st = s->stage_state(k, i);
                st->pick_animation();
                st->pick_animation2();
                for (int32_t a = 0; a < st->count_of_actions(); ++a)
                    InteractionScript::idle_countdown(*st->action(a));
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    std::filesystem::create_directories(fuzz::root_dir() + "/SCRIPT");
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    ObjectRes::create_registry();
    {
        InteractionScriptRes t;
        fuzz::put("SCRIPT/inscr.res", archive_bytes::reslx({{"S.TXT", parts[0]}}));
        fuzz::guarded([&] {
            t.build_from_source();
            t.for_each_link1();
            t.for_each_link2();
            fuzz::cache_round_trip(t, walk);
        });
        fuzz::drop_table(t);
    }
    {
        InteractionScriptRes t;
        fuzz::read_cache(t, "SCRIPT/inscr.bin", parts[1], walk);
    }
    ObjectRes::destroy_registry();
    return 0;
}
