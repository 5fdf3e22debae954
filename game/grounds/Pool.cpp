/*
 * Ties a pool to its owner, switches it between built, shown and hidden, and writes and reads its
 * saved form. Setting up fixes the owner first, since the raster's bounds are worked out from it.
 * Activation then walks the tile slots, building each model and bringing in its water and its
 * terrain cut, and deactivation walks them again to undo this. The saved form is a fixed-size
 * image followed by the parts its flag words announce, in one order that save and load share.
 */
#include "grounds/Pool.h"

#include "enfx/Water.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/GroundSlice.h"
#include "grounds/PoolTileRes.h"
#include "grounds/TileRaster_image.h"
#include "ilib/File.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomTables.h"
#include "savegame/SaveLists.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include <cmath>
#include <cstring>

namespace {

std::unique_ptr<Dynarr> new_list()
{
    return std::make_unique<Dynarr>(4, 30);
}

} // namespace

// ---- owner and raster

void Pool::init(int32_t floor_number, int32_t layout_number, int32_t room_number)
{
    // Three combinations pass: a floor alone, a floor with a room, and a layout alone. Any other,
    // or a number its list does not know, returns before a field is changed.
    if (floor_number && layout_number)
        return;
    if (floor_number) {
        if (!floor_list.get(floor_number) || (room_number && !room_list.get(room_number)))
            return;
    } else if (!layout_number || room_number || !layout_list.get(layout_number)) {
        return;
    }
    floor = floor_number;
    layout = layout_number;
    room = room_number;
    if (const Floor* f = floor_of())
        outdoor = f->row_kind() == 1 || f->row_kind() == 2 ? 1 : 0;
    int32_t ox = 0, oy = 0, ow = 0, oh = 0;
    // owner_bounds reads the owner numbers just stored, so it cannot come any earlier.
    owner_bounds(ox, oy, ow, oh);
    move_to(ox, oy);
    new_layers();
    collect_terrain_sectors();
    make_lists();
    const RoomRow* r = room_res.row(9);
    price = r ? r->default_price : 0;
}

// Makes only what is missing, so lists that already hold entries are kept.
void Pool::make_lists()
{
    if (!facilities)
        facilities = new_list();
    if (!edge_items)
        edge_items = new_list();
    if (!usage) {
        usage = std::make_unique<UsageRecord>();
        usage->init(0);
    }
}

// Gives the owner's rectangle in cells, or all zeros when the owner cannot be found.
void Pool::owner_bounds(int32_t& x, int32_t& y, int32_t& w, int32_t& h) const
{
    x = y = w = h = 0;
    if (layout) {
        if (const Layout* l = layout_list.get(layout))
            w = l->width, h = l->height;
        return;
    }
    // A room's pool has its floor number set as well, so the room must be asked before the floor.
    if (room) {
        if (const Room* r = room_list.get(room))
            x = r->x, y = r->y, w = r->width, h = r->height;
        return;
    }
    const Floor* f = floor_of();
    if (!f)
        return;
    w = f->width, h = f->height;
    const World* world = f->world_sector ? f->world_sector->world : nullptr;
    const int32_t s = world ? world->block_size : 0;
    const int32_t t = s / 32;
    // A land floor aligns its raster to the terrain sectors; without them
    // (no world yet) the whole floor.
    if (f->row_kind() != 2 || t <= 0)
        return;
    float wx = 0.0f, wy = 0.0f;
    f->grid_point_to_world(1.0f, 1.0f, wx, wy);
    // Skips ahead to the next block border in cells of 32 units, then keeps whole blocks only.
    // With s = 1024 and wx = 100, x is 924 / 32 + 1 = 29, and a floor 100 cells wide leaves 70 /
    // 32 * 32 = 64. The test of t above also keeps s from being zero in the remainder.
    x = (s - static_cast<int32_t>(wx) % s) / 32 + 1;
    y = (s - static_cast<int32_t>(wy) % s) / 32 + 1;
    w = (f->width - x - 1) / t * t;
    h = (f->height - y - 1) / t * t;
}

bool Pool::is_simple() const
{
    return tile_count == 0 && preview_count <= 1 && edge_item_count() == 0;
}

Floor* Pool::floor_of() const
{
    return floor ? floor_list.get(floor) : nullptr;
}

bool Pool::on_terrain() const
{
    const Floor* f = floor_of();
    return f && f->is_open_air();
}

// Keeps the water grid in step with the raster. When water_offset finds no offset, the grid stays
// where it was.
void Pool::raster_moved()
{
    int32_t ox = 0, oy = 0;
    if (Water* w = get_water(); w && water_offset(ox, oy))
        w->set_grid_offset(ox, oy);
}

// ---- lifecycle

void Pool::activate_with(bool async)
{
    // Collected ahead of the loop because the terrain cuts in it work on these sectors.
    collect_terrain_sectors();
    for (int32_t i = 0; i < slots(); ++i) {
        PoolTileModel* t = object_at(i);
        if (!t)
            continue;
        async ? t->activate_async() : t->activate();
        show_water_tile(i);
        cut_terrain_tile(i);
    }
    set_water_shown(1);
    // Goes through set_shown, so activating also clears any preview.
    show();
    models_built = 1;
}

void Pool::load_sliced()
{
    // One start time is handed on to every tile, so all the work of a call counts against the same
    // slice. No position is kept between calls: the next one walks from slot 0 again.
    const uint32_t start = ground_slice::start();
    if (ground_slice::over(start))
        return;
    collect_terrain_sectors();
    for (int32_t i = 0; i < slots(); ++i) {
        if (ground_slice::over(start))
            return;
        if (PoolTileModel* t = object_at(i))
            t->load_sliced_since(start);
    }
}

void Pool::deactivate()
{
    // The preview goes first, so that the loop finds the tiles without it.
    clear_preview_tiles(true);
    for (int32_t i = 0; i < slots(); ++i) {
        PoolTileModel* t = object_at(i);
        if (!t)
            continue;
        t->deactivate();
        hide_water_tile(i);
        restore_terrain_tile(i);
    }
    set_water_shown(0);
    hide();
}

void Pool::set_shown(bool on)
{
    clear_preview_tiles(true);
    for (int32_t i = 0; i < slots(); ++i)
        if (PoolTileModel* t = base_at(i))
            t->set_shown(on);
    on ? water_link.enable_parts() : water_link.disable_parts();
}

void Pool::set_lights(bool on)
{
    if (!floor_of())
        return;
    for (int32_t i = 0; i < slots(); ++i)
        if (PoolTileModel* t = base_at(i))
            on ? t->lights_on() : t->lights_off();
}

void Pool::free_tiles()
{
    if (slots() > 0 && !tiles.empty()) {
        // The low corner of the first tile and the high corner of the last span the whole raster,
        // so one removal takes every base tile. It runs while the lists, water and terrain still
        // exist; they are released afterwards. The destructor calls this function too, so it has
        // to bear running twice.
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, unused = 0;
        tile_cell_rect(0, 0, x1, y1, unused, unused);
        tile_cell_rect(width - 1, height - 1, unused, unused, x2, y2);
        remove_tiles(x1, y1, x2, y2);
    }
    // A preview left standing goes with the layers.
    delete_tiles();
    forget_tiles();
    water_link.release();
    free_terrain_sectors();
    facilities.reset();
    edge_items.reset();
    usage.reset();
}

void Pool::destroy()
{
    free_tiles();
    water_link.release();
}

// ---- saved form

int Pool::save(File& file) const
{
    PoolImage r{};
    put_image(r);
    r.outdoor = outdoor, r.water_shown = water_shown;
    // These words tell load which parts follow. The order is image, layers, facilities, edge
    // items, stacks, usage, and changing it here means changing it in load.
    r.facilities = facilities ? 1 : 0;
    r.edge_items = edge_items ? 1 : 0;
    r.upkeep = upkeep, r.price = price;
    r.usage = usage ? 1 : 0;
    if (!file.write(&r, int32_t(sizeof r)) || !write_layers(file))
        return 0;
    if ((facilities && !facilities->save(file)) || (edge_items && !edge_items->save(file)))
        return 0;
    if (!write_stacks(file))
        return 0;
    return !usage || file.write(usage.get(), int32_t(sizeof(UsageRecord))) ? 1 : 0;
}

int Pool::load(File& file)
{
    PoolImage r{};
    if (save_lists::bytes_left(file) < int64_t(sizeof r) || !file.read(&r, int32_t(sizeof r)))
        return 0;
    // Everything read from here on goes into locals, so a refusal at any step leaves the pool
    // untouched.
    Loaded in;
    if (!check_image(r) || r.outdoor > 1 || r.usage > 1 || !read_layers(file, r, in))
        return 0;
    std::unique_ptr<Dynarr> lists[2];
    const uint32_t words[2] = {r.facilities, r.edge_items};
    for (int i = 0; i < 2; ++i) {
        if (!words[i])
            continue;
        lists[i] = new_list();
        // A flag word other than 0 or 1, such as 2, refuses the file, as does a list whose
        // elements are not the four bytes of an item number.
        if (words[i] != 1 || !lists[i]->load(file) || lists[i]->element_size() != 4)
            return 0;
    }
    if (!read_stacks(file, r, in))
        return 0;
    std::unique_ptr<UsageRecord> use;
    if (r.usage) {
        use = std::make_unique<UsageRecord>();
        if (save_lists::bytes_left(file) < int64_t(sizeof *use) ||
            !file.read(use.get(), int32_t(sizeof *use)))
            return 0;
    }
    // Nothing after this point can fail. A list or usage record the file did not have replaces the
    // pool's own with null, which the count functions read as 0.
    take_image(r, in);
    outdoor = r.outdoor, water_shown = r.water_shown;
    upkeep = r.upkeep, price = r.price;
    facilities = std::move(lists[0]);
    edge_items = std::move(lists[1]);
    usage = std::move(use);
    // Water and terrain (a new pool's, none) come back when the floor
    // activates the pool.
    return 1;
}
