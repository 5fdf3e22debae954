// The footprint bitmaps: the input's first part is a ".FIR" member, read
// as the cache build reads it, cached and read back; the second part is
// read as a cache of its own. Every mask read is walked whole.
#include "FuzzSupport.h"
#include "FuzzTable.h"

#include "ilib/ArchiveBytes.h"

#include "tables/FirmDefTables.h"

#include <filesystem>
#include <string>

namespace {

void walk(FirmBitmapRes& t)
{
    volatile uint32_t sum = 0;
    for (int32_t n = 1; n <= t.count; ++n) {
        const FirmBitmapRow& r = *t.row(n);
        const uint8_t* m = t.mask(n);
        for (int32_t i = 0; m && i < r.size; ++i)
            sum = sum + m[i];
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    std::filesystem::create_directories(fuzz::root_dir() + "/FIRM");
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    ObjectRes::create_registry();
    {
        FirmBitmapRes t;
        fuzz::put("FIRM/firmbitmap.res", archive_bytes::reslx({{"MAP.FIR", parts[0]}}));
        fuzz::guarded([&] {
            t.build_from_source();
            fuzz::cache_round_trip(t, walk);
        });
        fuzz::drop_table(t);
    }
    {
        FirmBitmapRes t;
        fuzz::read_cache(t, "FIRM/firmbitmap.bin", parts[1], walk);
    }
    ObjectRes::destroy_registry();
    return 0;
}
