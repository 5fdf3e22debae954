// The land grids: the input's first part is a grid text, parsed as the
// cache build parses it, cached and read back; the second part is read as a
// cache of its own. Every cell of what was read is asked for, some outside,
// and a land is built on every grid so its cells meet the plot count.
#include "FuzzSupport.h"
#include "FuzzTable.h"

#include "ilib/ArchiveBytes.h"

#include "grounds/GroundTables.h"
#include "grounds/Land.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

void walk(const LandGridRes& t)
{
    volatile uint32_t sum = 0;
    for (int32_t n = 1; n <= t.count; ++n) {
        const LandGridRecord& g = *t.row(n);
        for (int32_t j = -1; j <= g.height; ++j)
            for (int32_t i = -1; i <= g.width; ++i)
                sum = sum + static_cast<uint32_t>(t.value_at(n, i, j));
        int32_t i0 = 0, j0 = 0, i1 = 0, j1 = 0;
        for (int32_t group = 0; group <= 9; ++group)
            sum = sum + static_cast<uint32_t>(t.group_bounds(n, group, i0, j0, i1, j1));
    }
    // A land on each grid: every cell's plot must be one the land has.
    for (int32_t n = 1; n <= t.count; ++n) {
        auto& row = *reinterpret_cast<LandRecord*>(land_res.append(nullptr, 0, 0));
        row.land_grid = static_cast<int16_t>(n);
        Land l;
        l.init(row.head.number);
        for (int32_t k = 0; k < l.cell_count; ++k)
            if (l.get_cell_by_index(k)->plot() > l.plot_count)
                __builtin_trap();
        for (int32_t p = 0; p <= l.plot_count + 1; ++p) {
            int32_t i0 = 0, j0 = 0, i1 = 0, j1 = 0;
            sum = sum + (l.plot_bounds(p, i0, j0, i1, j1) ? 1u : 0u);
        }
    }
    land_res.loaded = 1;
    land_res.unload();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    std::filesystem::create_directories(fuzz::root_dir() + "/LAND");
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    ObjectRes::create_registry();
    // The land reads its grid through the global table.
    LandGridRes& t = land_grid_res;
    fuzz::put("LAND/landgrid.res", archive_bytes::reslx({{"GRID.TXT", parts[0]}}));
    fuzz::guarded([&] {
        t.build_from_source();
        fuzz::cache_round_trip(t, walk);
    });
    fuzz::drop_table(t);
    fuzz::read_cache(t, "LAND/landgrid.bin", parts[1], walk);
    ObjectRes::destroy_registry();
    return 0;
}
