// The scenario and sandbox tables: the input's first part is a scenario
// member, the second its description member, the third a sandbox member,
// each built as the cache build builds them, cached and read back; the
// fourth is read as a scenario cache of its own. Every record's lists and
// look-ups are walked.
#include "FuzzSupport.h"
#include "FuzzTable.h"

#include "ilib/ArchiveBytes.h"

#include "flow/FlowTables.h"

#include <string>

namespace {

// What the walks read, kept so that nothing is left out.
volatile int64_t sink = 0;

void walk(ScenarioRes& t)
{
    for (int32_t n = 1; n <= t.count; ++n) {
        ScenarioRow& r = *t.row(n);
        if (const ScenarioLists* l = t.lists(r)) {
            int32_t sum = static_cast<int32_t>(l->description.size());
            for (int16_t k : l->limits)
                sum += k;
            sink = sink + static_cast<int64_t>(sum);
        }
        for (int32_t k = -1; k <= 33; ++k)
            sink = sink + static_cast<int64_t>(t.allows_room_type(r, k));
        for (int32_t p = -1; p <= 11; ++p)
            sink = sink + static_cast<int64_t>(ScenarioRes::can(r, p));
        sink = sink + static_cast<int64_t>(t.find(r.number) != nullptr);
        sink = sink + static_cast<int64_t>(t.allows_room_type(r.number, 1));
    }
    if (t.count > 0)
        t.free_record(*t.row(1));
}

void walk_sandbox(SandboxRes& t)
{
    for (int32_t n = 1; n <= t.count; ++n) {
        const SandboxRow& r = *t.row(n);
        sink = sink + static_cast<int64_t>(t.find(r.number) != nullptr);
        sink = sink + static_cast<int64_t>(std::string(t.description(r)).size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::vector<std::string> parts = fuzz::split(data, size, 4);
    ObjectRes::create_registry();
    {
        ScenarioRes t;
        fuzz::put("RESOURCE/SCENARIO_SCR.res", archive_bytes::reslx({{"SCN10", parts[0]}}));
        fuzz::put("RESOURCE/SCENARIO_DES.RES", archive_bytes::reslx({{"SCN10", parts[1]}}));
        fuzz::guarded([&] {
            t.build_from_source();
            t.for_each_link2();
            fuzz::cache_round_trip(t, walk);
        });
        fuzz::drop_table(t);
    }
    {
        SandboxRes t;
        fuzz::put("RESOURCE/sandbox.res", archive_bytes::reslx({{"SANDBOX1", parts[2]}}));
        fuzz::guarded([&] {
            t.build_from_source();
            fuzz::cache_round_trip(t, walk_sandbox);
        });
        fuzz::drop_table(t);
    }
    {
        ScenarioRes t;
        fuzz::read_cache(t, "RESOURCE/SCENARIO_SCR.bin", parts[3], walk);
    }
    ObjectRes::destroy_registry();
    return 0;
}
