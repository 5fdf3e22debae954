// The interaction scripts: the input's first part is a script text, parsed
// as the cache build parses it, cached and read back; the second part is
// read as a cache of its own. Every stage, state and action of what was
// read is matched and picked from.
#include "FuzzSupport.h"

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

void drop(InteractionScriptRes& t)
{
    t.loaded = 1;
    t.unload();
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
            t.rebuild_indexes();
            t.sort_name_index();
            if (t.count > 0 ? t.save_bin() : t.save_bin_empty()) {
                drop(t);
                t.before_load();
                if (t.load_bin())
                    walk(t);
            }
        });
        drop(t);
    }
    {
        InteractionScriptRes t;
        fuzz::put("SCRIPT/inscr.bin", parts[1]);
        fuzz::guarded([&] {
            t.before_load();
            if (t.load_bin())
                walk(t);
        });
        drop(t);
    }
    ObjectRes::destroy_registry();
    return 0;
}
