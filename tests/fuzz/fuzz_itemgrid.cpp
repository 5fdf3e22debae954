// The use grids: the input's first part is a grid text, parsed as the cache
// build parses it, cached and read back; the second part is read as a cache
// of its own. Every cell of what was read is asked for, and some outside.
#include "FuzzSupport.h"
#include "FuzzTable.h"

#include "ilib/ArchiveBytes.h"

#include "items/ItemGrid.h"

#include <filesystem>
#include <string>

namespace {

void walk(const ItemGridRes& t)
{
    volatile uint32_t sum = 0;
    for (int32_t n = 1; n <= t.count; ++n) {
        const ItemGridDef& g = *t.row(n);
        for (int32_t y = -1; y <= g.height; ++y)
            for (int32_t x = -1; x <= g.width; ++x)
                sum = sum + g.cell(x, y);
        sum = sum + g.cell_at_index(g.cell_count);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    std::filesystem::create_directories(fuzz::root_dir() + "/ITEM");
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    ObjectRes::create_registry();
    // The cell readers go through the global table.
    ItemGridRes& t = item_grid_res;
    fuzz::put("ITEM/itemgrid.res", archive_bytes::reslx({{"GRID.TXT", parts[0]}}));
    fuzz::guarded([&] {
        t.build_from_source();
        fuzz::cache_round_trip(t, walk);
    });
    fuzz::drop_table(t);
    fuzz::read_cache(t, "ITEM/itemgrid.bin", parts[1], walk);
    ObjectRes::destroy_registry();
    return 0;
}
