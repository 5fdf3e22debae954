// A pool's water and its terrain cut-out. One water surface covers the
// owner's rectangle, 30 units under the floor; the tiles' cell kinds give
// it a mask of where the surface shows, turned with the floor. On terrain,
// the ground triangles wholly under a tile collapse while the tile lies
// there and come back when it goes.
#include "grounds/Pool.h"

#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "enfx/Water.h"
#include "floors/Floor.h"
#include "grounds/PoolTileRes.h"
#include "ilib/Angle8.h"
#include "rooms/Room.h"
#include "world/World.h"
#include "world/WorldSector.h"
#include "world/WorldView.h"

#include <algorithm>
#include <vector>

namespace {

// The floor's direction as a quarter turn 0..3; -1 for none of the four.
int32_t quarter_of(const Floor& f)
{
    // A full turn is 256 steps: 192 gives 3, while 32 lies between the quarters and gives -1.
    const uint8_t a = Angle8().from_radians(f.direction).value();
    return a % 64 == 0 ? a / 64 : -1;
}

// The remainder of v by 8 with the sign of v.
int32_t rem8(int32_t v)
{
    return v % 8;
}

} // namespace

// ---- the water link

void PoolWaterLink::remove_parts()
{
    // The water goes before its sectors, since it was given them through add_tile_sector and must
    // not outlive them.
    if (water) {
        water_array.remove(water);
        water = 0;
    }
    // The floor's sector is only read while there are parts to delete.
    Scene* scene = !parts.empty() && water_sector ? water_sector->scene : nullptr;
    for (SceneSector*& s : parts) {
        // Sectors are deleted through the scene that made them; without one, only the pointers are
        // dropped.
        if (scene && s)
            scene->delete_sector(s);
        s = nullptr;
    }
    parts.clear();
}

void PoolWaterLink::release()
{
    remove_parts();
    parts.shrink_to_fit();
}

void PoolWaterLink::set_parts_enabled(uint8_t on)
{
    for (SceneSector* s : parts)
        if (s)
            s->set_enabled(on);
}

// ---- water

Water* Pool::get_water() const
{
    // Null can mean that no water was made or that the array has none under the number, so callers
    // test the result and not the number.
    return water_link.water ? water_array.get(water_link.water) : nullptr;
}

void Pool::create_water()
{
    Floor* f = floor_of();
    if (!f)
        return;
    const float level = f->position.z - 30.0f;
    int32_t x = 0, y = 0, w = 0, h = 0;
    owner_bounds(x, y, w, h);
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    // On a turned floor the first grid corner need not have the smaller world coordinates, so the
    // corners are sorted below.
    f->grid_point_to_world(static_cast<float>(x), static_cast<float>(y), ax, ay);
    f->grid_point_to_world(static_cast<float>(x + w), static_cast<float>(y + h), bx, by);
    // Kept because later sectors are made in this sector's scene and remove_parts deletes them
    // through it.
    water_link.water_sector = f->sector;
    WaterDef d{};
    d.corner1 = {std::min(ax, bx), std::min(ay, by), level};
    d.corner2 = {std::max(ax, bx), std::max(ay, by), level};
    d.sector = nullptr;
    d.kind = 0;
    d.unused2 = 1;
    d.sphere_map = f->row_kind() == 2 ? "spheremap2" : "spheremap";
    d.texture = "WaterBump";
    d.texture_width = d.texture_height = 256;
    d.effect_code = 0;
    d.interactive = 1;
    d.cells_per_grid = 8;
    water_link.water = water_array.add(d);
    Water* water = get_water();
    if (!water)
        return;
    // Only water on the floor in focus is switched on here; other water waits for set_water_shown.
    if (world_view.focus_floor == f->number)
        set_water_shown(1);
    int32_t ox = 0, oy = 0;
    if (water_offset(ox, oy))
        water->set_grid_offset(ox, oy);
}

// Finds how far the tile raster lies from the owner's corner, as seen in the water's unturned
// grid. After one quarter turn, an owner 20 cells high with the raster 3 cells in gives ox = (20 -
// 3) % 8 = 1. Returns false if the floor is not at a quarter turn.
bool Pool::water_offset(int32_t& ox, int32_t& oy) const
{
    const Floor* f = floor_of();
    const int32_t q = f ? quarter_of(*f) : -1;
    int32_t x = 0, y = 0, w = 0, h = 0;
    owner_bounds(x, y, w, h);
    const int32_t dx = origin_x - x, dy = origin_y - y;
    switch (q) {
    case 0:
        ox = dx, oy = dy;
        return true;
    case 1:
        ox = rem8(h - dy), oy = dx;
        return true;
    case 2:
        ox = rem8(w - dx), oy = rem8(h - dy);
        return true;
    case 3:
        ox = dy, oy = rem8(w - dx);
        return true;
    default:
        return false;
    }
}

// Turns the tile rectangle from (a, b) to (c, d) into the water's grid, swapping ends where needed
// so the first corner stays the smaller. At one quarter turn with a height of 5, (1, 0) to (2, 1)
// becomes (3, 1) to (4, 2).
bool Pool::water_rect(int32_t a, int32_t b, int32_t c, int32_t d, int32_t& x1, int32_t& y1,
                      int32_t& x2, int32_t& y2) const
{
    const Floor* f = floor_of();
    const int32_t w = width, h = height;
    switch (f ? quarter_of(*f) : -1) {
    case 0:
        x1 = a, y1 = b, x2 = c, y2 = d;
        return true;
    case 1:
        x1 = h - d - 1, y1 = a, x2 = h - b - 1, y2 = c;
        return true;
    case 2:
        x1 = w - c - 1, y1 = h - d - 1, x2 = w - a - 1, y2 = h - b - 1;
        return true;
    case 3:
        x1 = b, y1 = w - c - 1, x2 = d, y2 = w - a - 1;
        return true;
    default:
        return false;
    }
}

// Writes 8 x 8 cell kinds per tile in the floor's directions. Places outside the raster, empty
// slots and tiles without a bitmap are skipped, so the caller must fill the buffer with zeros
// first.
void Pool::cell_kinds(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2, uint8_t* buffer,
                      int32_t buffer_width, int32_t buffer_height) const
{
    // The buffer must match the rectangle exactly, or nothing is written: 3 x 2 tiles need 24 x 16
    // cells.
    if (!buffer || buffer_width != (tx2 - tx1 + 1) * 8 || buffer_height != (ty2 - ty1 + 1) * 8)
        return;
    for (int32_t ty = ty1; ty <= ty2; ++ty)
        for (int32_t tx = tx1; tx <= tx2; ++tx) {
            if (!in_raster(tx, ty))
                continue;
            const PoolTileModel* t = base_at(tx + ty * width);
            const uint8_t* b = t ? pool_tile_res.cells(t->bitmap_of_tile()) : nullptr;
            if (!b)
                continue;
            const uint8_t* c[4];
            for (int32_t i = 0; i < 4; ++i)
                c[i] = pool_tile_res.cells(t->bitmap_of_corner(i));
            for (int32_t l = 0; l < 8; ++l)
                for (int32_t v = 0; v < 8; ++v) {
                    uint8_t value = 0;
                    // The bitmap is read turned by the tile's direction. At 90 the cell in row 0,
                    // column 0 comes from b[56], the start of the last row. A direction other than
                    // these four leaves 0.
                    switch (t->direction) {
                    case 0:
                        value = b[8 * l + v];
                        break;
                    case 90:
                        value = b[8 * (7 - v) + l];
                        break;
                    case 180:
                        value = b[8 * (7 - l) + 7 - v];
                        break;
                    case 270:
                        value = b[8 * v + 7 - l];
                        break;
                    default:
                        break;
                    }
                    // One corner bitmap serves all four corners, so it is read with a turn set by
                    // the corner's index and not by the tile's direction. For row 0, column 0 the
                    // four reads are 0, 7, 56 and 63.
                    const int32_t at[4] = {8 * l + v, 8 * v + 7 - l, 8 * (7 - v) + l,
                                           8 * (7 - l) + 7 - v};
                    // A corner's zero cells leave the tile's own value showing; where two corners
                    // overlap, the later one wins.
                    for (int32_t i = 0; i < 4; ++i)
                        if (c[i] && c[i][at[i]])
                            value = c[i][at[i]];
                    buffer[(8 * (ty - ty1) + l) * buffer_width + 8 * (tx - tx1) + v] = value;
                }
        }
}

// Makes the water on first use, builds a mask from the tiles' cells, turns it into the water's
// grid and hands it over. On a floor that is not at a quarter turn, no area is set.
void Pool::show_water_rect(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
{
    Floor* f = floor_of();
    if (!f || tx1 > tx2 || ty1 > ty2)
        return;
    if (!get_water())
        create_water();
    Water* water = get_water();
    if (!water)
        return;
    water->tint = f->row_kind() != 1 && f->row_kind() != 2 ? 1 : 0;
    const int32_t q = quarter_of(*f);
    int32_t wx1 = 0, wy1 = 0, wx2 = 0, wy2 = 0;
    if (q < 0 || !water_rect(tx1, ty1, tx2, ty2, wx1, wy1, wx2, wy2))
        return;
    const int32_t kw = (tx2 - tx1 + 1) * 8, kh = (ty2 - ty1 + 1) * 8;
    // One or three quarter turns swap the sides: a strip of 3 x 1 tiles has 24 x 8 kinds but a
    // mask 8 wide and 24 high.
    const bool turned = q == 1 || q == 3;
    const int32_t mw = turned ? kh : kw, mh = turned ? kw : kh;
    // The water reads a mask byte of 1 as surface: kind 2 alone gives water,
    // and the cells of empty tiles stay dry.
    std::vector<uint8_t> kinds(size_t(kw) * size_t(kh), 0), mask(size_t(mw) * size_t(mh), 0);
    cell_kinds(tx1, ty1, tx2, ty2, kinds.data(), kw, kh);
    for (int32_t i = 0; i < kh; ++i)
        for (int32_t j = 0; j < kw; ++j) {
            // The cells must turn the same way as the rectangle in water_rect. For that strip at
            // one quarter turn, the first cell goes to 0 * 8 + (8 - 0 - 1) = 7, the end of the
            // mask's first row.
            size_t at = 0;
            switch (q) {
            case 0:
                at = size_t(i * mw + j);
                break;
            case 1:
                at = size_t(j * mw + (kh - i - 1));
                break;
            case 2:
                at = size_t((kh - i - 1) * mw + (kw - j - 1));
                break;
            default:
                at = size_t((kw - j - 1) * mw + i);
                break;
            }
            mask[at] = PoolTileRes::is_kind_2(kinds[size_t(i * kw + j)]) ? 1 : 0;
        }
    // Every water tile under the rectangle needs a sector of its own. One
    // try a water tile at the most: a sector the water refuses must not
    // hold the loop.
    const int32_t tries = (mw / 50 + 2) * (mh / 50 + 2);
    // While set_area refuses, each round gives the water one more sector, for a tile that
    // find_free_tile reports, and then asks again.
    for (int32_t k = 0; !water->set_area(wx1, wy1, wx2, wy2, 1, mask.data(), mw, mh); ++k) {
        Box3 box{};
        Scene* scene = water_link.water_sector ? water_link.water_sector->scene : nullptr;
        if (k >= tries || !floor_of() || !scene || !water->find_free_tile(wx1, wy1, wx2, wy2, box))
            break;
        SceneSector* part = scene->new_sector();
        if (!part)
            break;
        part->set_box(box);
        // Recorded with the link before the water gets it, so that remove_parts can delete it
        // later.
        water_link.add_part(part);
        water->add_tile_sector(part);
    }
}

void Pool::show_water_tile(int32_t index)
{
    // The width test keeps the division from failing on a pool without a raster.
    if (width > 0 && index >= 0)
        show_water_rect(index % width, index / width, index % width, index / width);
}

void Pool::hide_water_rect(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
{
    Water* water = get_water();
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Clears the whole rectangle with no mask. Water is not created for this, and the sectors it
    // was given stay for later use.
    if (water && water_rect(tx1, ty1, tx2, ty2, x1, y1, x2, y2))
        water->set_area(x1, y1, x2, y2, 0, nullptr, 0, 0);
}

void Pool::hide_water_tile(int32_t index)
{
    if (width > 0 && index >= 0)
        hide_water_rect(index % width, index / width, index % width, index / width);
}

// The flag is stored even when there is no water yet.
void Pool::set_water_shown(int32_t flag)
{
    water_shown = flag;
    if (Water* water = get_water())
        water->set_active(flag != 0 ? 1 : 0);
}

void Pool::disturb_water(float x, float y, float z, float angle, float radius, float strength,
                         int32_t shape)
{
    if (Water* w = get_water())
        w->add_droplet({x, y, z}, angle, radius, strength, shape);
}

void Pool::free_water()
{
    water_link.remove_parts();
    free_terrain_sectors();
}

bool Pool::water_box(Box3& out) const
{
    const Water* w = get_water();
    if (!w)
        return false;
    out = {w->min, w->max};
    return true;
}

// ---- terrain

void Pool::collect_terrain_sectors()
{
    if (terrain.terrain_built || !on_terrain())
        return;
    Floor* f = floor_of();
    World* world = f->world_sector ? f->world_sector->world : nullptr;
    const int32_t s = world ? world->block_size : 0;
    if (!world || s <= 0)
        return;
    // A pool in a room looks at the room's rectangle instead of the whole floor.
    int32_t x1 = 0, y1 = 0, x2 = f->width, y2 = f->height;
    if (const Room* r = room ? room_list.get(room) : nullptr)
        x1 = r->x, y1 = r->y, x2 = r->x + r->width, y2 = r->y + r->height;
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    f->grid_point_to_world(static_cast<float>(x1), static_cast<float>(y1), ax, ay);
    f->grid_point_to_world(static_cast<float>(x2), static_cast<float>(y2), bx, by);
    std::vector<SceneSector*> found;
    const float step = static_cast<float>(s);
    for (float y = ay; y <= by; y += step)
        for (float x = ax; x <= bx; x += step) {
            WorldSector* ws = nullptr;
            SceneSector* sc = nullptr;
            world->find_sector_at(ws, sc, {x, y, f->position.z});
            // Not every ground is there yet: the next call tries again.
            if (!sc || !sc->plane)
                return;
            sc->plane->set_lod_levels(0, 0.0f);
            // Several probes can hit the same sector. It is kept once, so that it has just one
            // list of saved corners.
            if (std::find(found.begin(), found.end(), sc) == found.end())
                found.push_back(sc);
        }
    // Reached only when every probe has found its ground, so an early return above leaves the
    // record empty for another try.
    terrain.terrain_sectors = std::move(found);
    // An empty list means the sector has not been cut yet; terrain_pass fills it at the first cut.
    terrain.saved_third.assign(terrain.terrain_sectors.size(), {});
    // Must be set before the loop below, since terrain_pass does nothing without it. The loop
    // catches up on tiles laid before the ground was there.
    terrain.terrain_built = 1;
    for (int32_t i = 0; i < slots(); ++i)
        if (tile_at(i))
            cut_terrain_tile(i);
}

void Pool::free_terrain_sectors()
{
    // Only the record goes. The planes keep their indices as they are, so triangles still cut can
    // no longer be restored from here.
    terrain = PoolTerrain{};
}

// Cuts or restores the ground under a tile rectangle. A cut sets a triangle's third corner to its
// first, which leaves it no area to draw; a restore puts the saved corner back.
void Pool::terrain_pass(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2, bool cut)
{
    if (!terrain.terrain_built)
        return;
    float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
    // The far corner of the last tile is the near corner of the next one, hence the + 1. A turned
    // floor can reverse the two, so they are sorted below.
    if (!tile_corner_world(tx1, ty1, x1, y1) || !tile_corner_world(tx2 + 1, ty2 + 1, x2, y2))
        return;
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    for (size_t k = 0; k < terrain.terrain_sectors.size(); ++k) {
        SceneSector* sc = terrain.terrain_sectors[k];
        Plane* p = sc ? sc->plane : nullptr;
        // Sectors that only touch the rectangle's edge are skipped.
        if (!p ||
            !(sc->box.max.x > x1 && sc->box.min.x < x2 && sc->box.max.y > y1 && sc->box.min.y < y2))
            continue;
        std::vector<uint16_t>& third = terrain.saved_third[k];
        // The third corners of all triangles are saved before the first cut changes one. A restore
        // with nothing saved has nothing to undo.
        if (third.empty()) {
            if (!cut)
                continue;
            third.resize(size_t(p->primitive_count));
            for (int32_t t = 0; t < p->primitive_count; ++t)
                third[size_t(t)] = p->indices[t].c;
        }
        int32_t stride = 0;
        const auto* base = static_cast<const uint8_t*>(p->get_vertex(&stride));
        if (!base || stride <= 0)
            continue;
        // Points on the edge count as inside, so triangles that end exactly at the tile's border
        // are cut too. An index beyond the plane's vertices counts as outside.
        auto inside = [&](uint16_t v) {
            if (v >= p->vertex_count)
                return false;
            const auto* pos = reinterpret_cast<const D3DVECTOR*>(base + size_t(v) * size_t(stride));
            return x1 <= pos->x && pos->x <= x2 && y1 <= pos->y && pos->y <= y2;
        };
        // The smaller count keeps both the plane and the saved list within bounds should they
        // differ.
        const int32_t n = std::min<int32_t>(p->primitive_count, int32_t(third.size()));
        for (int32_t t = n - 1; t >= 0; --t) {
            PlanePrimitive& tri = p->indices[t];
            // The saved corner is tested, not the present one, which in a cut triangle is just the
            // first again. So (4, 5, 6) becomes (4, 5, 4) and is still judged by 6 when it is
            // restored, and cutting twice changes nothing more.
            if (inside(tri.a) && inside(tri.b) && inside(third[size_t(t)]))
                tri.c = cut ? tri.a : third[size_t(t)];
        }
        p->invalidate(0xFFFFFFFFu);
        p->sort_by_material(true);
    }
}

void Pool::cut_terrain_rect(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
{
    // The test is against the whole rectangle, so a triangle lying across two of its tiles is cut
    // as well, which single-tile passes would leave.
    terrain_pass(tx1, ty1, tx2, ty2, true);
}

void Pool::restore_terrain_rect(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
{
    terrain_pass(tx1, ty1, tx2, ty2, false);
}

void Pool::cut_terrain_tile(int32_t index)
{
    if (width > 0 && index >= 0)
        cut_terrain_rect(index % width, index / width, index % width, index / width);
}

void Pool::restore_terrain_tile(int32_t index)
{
    if (width > 0 && index >= 0)
        restore_terrain_rect(index % width, index / width, index % width, index / width);
}

void Pool::refresh_terrain_rect(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
{
    // Each place is judged by its real tile: the ground is cut where one lies and comes back where
    // none does.
    for (int32_t ty = ty1; ty <= ty2; ++ty)
        for (int32_t tx = tx1; tx <= tx2; ++tx)
            tile_at_xy(tx, ty) ? cut_terrain_xy(tx, ty) : restore_terrain_xy(tx, ty);
}
