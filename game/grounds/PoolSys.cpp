/*
 * Gives pool tiles their model codes, items and saved form, and holds the game's lists of tiles
 * and of pools. A tile number becomes a text code, the code an item type, and the type a new item.
 * A tile knows its pool only by number and looks up its floor and world through it.
 */
#include "grounds/PoolSys.h"

#include "floors/Floor.h"
#include "grounds/Pool.h"
#include "grounds/PoolTileRes.h"
#include "ilib/File.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "savegame/SaveLists.h"
#include "world/WorldSector.h"

#include <cstdio>
#include <iterator>

// The order of these two matters: objects in one file are destroyed in reverse, so the pools go
// first and can still delete their tiles from the tile list.
PoolTileList pool_tile_list;
PoolSys pool_sys;

// ---- tile objects

namespace {

void pool_code(char (&code)[16], int32_t n)
{
    // Only the last two digits count.
    if (n >= 0)
        tile_model_code(code, "pool", n % 100);
    else
        std::snprintf(code, sizeof code, "pool00%d%d", (n / 10) % 10, n % 10);
}

struct KnownType
{
    int32_t n, type;
};
// A count, not a flag, so that nested TypeLookups share the table; it is emptied when the last one
// ends.
int32_t type_lookups_open = 0;
KnownType known_types[16];
size_t known_type_count = 0;

} // namespace

PoolTileModel::TypeLookups::TypeLookups()
{
    ++type_lookups_open;
}

PoolTileModel::TypeLookups::~TypeLookups()
{
    if (--type_lookups_open == 0)
        known_type_count = 0;
}

int32_t PoolTileModel::item_type(int32_t n)
{
    if (type_lookups_open)
        for (size_t i = 0; i < known_type_count; ++i)
            if (known_types[i].n == n)
                return known_types[i].type;
    char code[16];
    pool_code(code, n);
    const int32_t type = item_res.find(code);
    // A type of 0 is remembered too, which saves searching again for a missing code. Once the 16
    // places are taken, further numbers are simply looked up each time.
    if (type_lookups_open && known_type_count < std::size(known_types))
        known_types[known_type_count++] = {n, type};
    return type;
}

int32_t PoolTileModel::bitmap(int32_t n)
{
    char code[16];
    pool_code(code, n);
    return pool_tile_res.find_bitmap(code);
}

World* PoolTileModel::owner_world() const
{
    const Pool* p = pool_sys.get(pool);
    const Floor* f = p ? p->floor_of() : nullptr;
    return f && f->world_sector ? f->world_sector->world : nullptr;
}

void PoolTileModel::init(int32_t n)
{
    tile_number = static_cast<int16_t>(n);
    direction = 0;
    const int32_t type = item_type(n);
    // A code the item table lacks makes no item: the tile shows nothing.
    item = type ? item_array.add_item(type) : 0;
    kind = 2;
}

void PoolTileModel::bind_to_pool(int32_t p)
{
    const Pool* pool_rec = pool_sys.get(p);
    // An unknown pool number leaves the tile bound as it was.
    if (!pool_rec)
        return;
    pool = static_cast<int16_t>(p);
    bind_items(pool_rec->floor, pool_rec->room);
}

int PoolTileModel::save(File& file) const
{
    return file.write(this, int32_t(sizeof *this)) ? 1 : 0;
}

int PoolTileModel::load(File& file)
{
    // Read into a local and copied only after all checks, so a bad record, say with a direction of
    // 45, does not change this tile.
    PoolTileModel r;
    if (save_lists::bytes_left(file) < int64_t(sizeof r) || !file.read(&r, int32_t(sizeof r)))
        return 0;
    auto shown_degrees = [](int32_t d) { return d == 0 || d == 90 || d == 180 || d == 270; };
    if (r.kind > 5 || r.shape > 6 || r.variant > 4 || !shown_degrees(r.direction) || r.pool < 0)
        return 0;
    for (int i = 0; i < 4; ++i)
        if (r.corner_flags[i] > 1 || r.fence_flags[i] > 1)
            return 0;
    *this = r;
    return 1;
}

// ---- the pool list

PoolSys::PoolSys() : GroundList(16, 300000) {}

PoolSys::~PoolSys()
{
    clear();
}

void PoolSys::free()
{
    clear();
}

int32_t PoolSys::add_pool(int32_t floor, int32_t layout, int32_t room)
{
    return add_init(floor, layout, room);
}

void PoolSys::remove_pool(int32_t n)
{
    remove(n);
}

int PoolSys::load(File& file)
{
    // The pools' tile numbers are checked against the tile list, so that list has to be loaded
    // before this one.
    return load_rasters(file, pool_tile_list);
}
