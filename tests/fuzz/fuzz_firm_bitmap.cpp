// The footprint bitmaps: the input's first part is a ".FIR" member, read
// as the cache build reads it, cached and read back; the second part is
// read as a cache of its own. Every mask read is walked whole.
#include "FuzzSupport.h"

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

void drop(FirmBitmapRes& t)
{
    t.loaded = 1;
    t.unload();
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
        FirmBitmapRes t;
        fuzz::put("FIRM/firmbitmap.bin", parts[1]);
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
