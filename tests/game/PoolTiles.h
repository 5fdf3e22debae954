// Pool tiles for tests: the pool tile bitmaps of model numbers, built into
// pool_tile_res from an item archive in a temporary folder, and tile
// objects put straight into a pool's base layer. Benchmarks use them too.
#pragma once

#include "tables/CacheBuild.h"
#include "tables/ObjectRes.h"

#include "grounds/Pool.h"
#include "grounds/PoolTileRes.h"
#include "ilib/ArchiveBytes.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace pool_test {

// Cell kinds of a tile bitmap, cell row 0 (the file's first) first.
using Cells = std::array<uint8_t, 64>;

inline Cells all(uint8_t kind)
{
    Cells c{};
    c.fill(kind);
    return c;
}

inline std::string model_code(int32_t model)
{
    char code[16];
    std::snprintf(code, sizeof code, "pool00%d%d", (model / 10) % 10, model % 10);
    return code;
}

class Bitmaps
{
public:
    std::map<int32_t, Cells> cells;

    ~Bitmaps() { unload(); }
    // Every model's bitmap into the table, replacing what it held.
    void build()
    {
        unload();
        static const uint32_t colour[5] = {0xFFFFFF, 0x0000FF, 0x00FF00, 0xFFFF00, 0xFF0000};
        archive_bytes::Entries members;
        for (const auto& entry : cells) {
            const Cells& c = entry.second;
            members.push_back(
                {model_code(entry.first) + ".BMP", image_files::bmp24(8, 8, [&c](int x, int y) {
                     const uint8_t k = c[size_t(8 * (7 - y) + x)];
                     return k < 5 ? colour[k] : 0xFFFFFFu;
                 })});
        }
        dir.write("ITEM/itembitmap.res", archive_bytes::reslx(members));
        // Built and read back as the game does, leaving the registry and
        // the other tables of the test alone.
        ObjectRes& t = pool_tile_res;
        t.open();
        t.build_from_source();
        t.rebuild_indexes();
        t.sort_name_index();
        t.sort_extra_indexes();
        make_folders_for(t.cache_path());
        t.save_bin();
        t.unload();
        t.open();
        t.load_cache_or_fail();
        t.for_each_after_load();
        t.loaded = 1;
        loaded = true;
    }
    void unload()
    {
        if (loaded)
            pool_tile_res.unload();
        loaded = false;
    }

private:
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    bool loaded = false;
};

// A tile object of the model at (tx, ty) of the pool's base layer, bound to
// the pool but without items of its own; its number.
inline PoolTileModel& put_tile(Pool& p, int32_t tx, int32_t ty, int32_t model = 1)
{
    const int32_t n = pool_tile_list.add_new(model);
    PoolTileModel& t = *pool_tile_list.get(n);
    p.set_tile_object(n, tx + ty * p.width);
    t.pool = static_cast<int16_t>(p.number);
    return t;
}

} // namespace pool_test
