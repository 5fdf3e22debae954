// The floor table: the input's first part is a row's text member, parsed as
// the cache build parses it, cached and read back; the second part is read
// as a cache of its own. Every row read is walked with its window entries.
#include "FuzzSupport.h"
#include "FuzzTable.h"

#include "ilib/ArchiveBytes.h"

#include "floors/FloorTables.h"

#include <filesystem>
#include <string>

namespace {

void walk(FloorRes& t)
{
    volatile int32_t sum = 0;
    for (int32_t n = 1; n <= t.count; ++n) {
        const FloorRow& r = *t.row(n);
        sum = sum + r.kind + r.width;
        for (int32_t i = -1; i <= t.window_count(n); ++i)
            sum = sum + t.window_item_type(n, i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    std::filesystem::create_directories(fuzz::root_dir() + "/FLOOR");
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    ObjectRes::create_registry();
    {
        FloorRes t;
        fuzz::put("FLOOR/floor.res", archive_bytes::reslx({{"ROW.TXT", parts[0]}}));
        fuzz::guarded([&] {
            t.build_from_source();
            fuzz::cache_round_trip(t, walk);
        });
        fuzz::drop_table(t);
    }
    {
        FloorRes t;
        fuzz::read_cache(t, "FLOOR/floor.bin", parts[1], walk);
    }
    ObjectRes::destroy_registry();
    return 0;
}
