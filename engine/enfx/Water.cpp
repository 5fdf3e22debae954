// The water surface: set-up, tiles, the wet area, droplets and the wave
// simulation.
#include "enfx/Water.h"

#include "en/GameSys.h"
#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/SceneSector.h"
#include "en3d/VecMath.h"
#include "enfx/PEmiRes.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace {

constexpr float pi = 3.14159265358979f;

// True for a name starting with "s_" or "S_", or equal to "none" in either case. A null name gives
// false, and a one-letter name is fine because name[1] is then its terminator.
bool own_texture_name(const char* name)
{
    return name && (((name[0] == 's' || name[0] == 'S') && name[1] == '_') ||
                    Misc::compare_nocase(name, "none") == 0);
}

void copy_name(char (&out)[64], const char* in)
{
    // strncpy writes no terminator when the source fills the space, so the last byte is set by
    // hand. Longer names are cut to 63 characters.
    std::strncpy(out, in ? in : "", sizeof out - 1);
    out[sizeof out - 1] = 0;
}

int32_t ceil_cells(float span, int32_t cell)
{
    return static_cast<int32_t>(std::ceil(span / static_cast<float>(cell)));
}

// One generator serves all water objects, and its fixed seed makes the sequence of random droplets
// the same in each run.
std::mt19937& drop_random()
{
    static std::mt19937 r(12345u);
    return r;
}

} // namespace

// Copies the definition, works out the bounds and then lays out the tiles. The order matters:
// init_tiles reads cell, interactive, cells_per_grid, min and max, so these must be set first.
void Water::init(const WaterDef& def)
{
    particle_count = 0;
    kind = def.kind;
    interactive = def.interactive;
    cells_per_grid = def.cells_per_grid;
    effect_code = def.effect_code;
    alive = 1;
    // The spacing between vertices in world units: fine where waves are simulated, coarse where
    // the surface is only drawn.
    cell = interactive ? 32 : 512;
    current_sector = def.sector;
    if (current_sector)
        current_sector->draw_order = 1;
    target = nullptr;
    target_slot = -1;
    height_limit = default_height_limit;
    // A name that passes the test keeps its own size and sphere map, even an empty one. With
    // another name the definition's texture name and size are dropped for the stock bump texture,
    // and the default sphere map stands in only when none was given.
    if (own_texture_name(def.texture)) {
        copy_name(sphere_map, def.sphere_map);
        copy_name(texture, def.texture);
        texture_width = def.texture_width;
        texture_height = def.texture_height;
    } else {
        copy_name(sphere_map, def.sphere_map && *def.sphere_map ? def.sphere_map : "spheremap2");
        copy_name(texture, "WaterBump");
        texture_width = texture_height = 1024;
    }
    offset = {def.offset_x, def.offset_y, 0.0f};
    // corner1 must be the lower corner. Swapped corners give a negative span, which init_tiles
    // turns into no tiles at all.
    min = {def.corner1.x + offset.x, def.corner1.y + offset.y, def.corner1.z};
    max = {def.corner2.x + offset.x, def.corner2.y + offset.y, def.corner2.z};
    init_tiles(def.sector);
}

// Sizes the per-tile arrays and builds the first tile. Tiles are stored row by row, and a null
// entry in tile_sectors means that the tile has no sector yet.
void Water::init_tiles(SceneSector* first)
{
    const float tile_span = static_cast<float>(cell * tile_cells);
    // Rounded up, so a surface 2.5 tiles wide gets 3 columns and the last one is only partly
    // covered.
    tiles_x = std::max(0, static_cast<int32_t>(std::ceil((max.x - min.x) / tile_span)));
    tiles_y = std::max(0, static_cast<int32_t>(std::ceil((max.y - min.y) / tile_span)));
    tile_count = tiles_x * tiles_y;
    material_slots.assign(static_cast<size_t>(tile_count), -1);
    tile_sectors.assign(static_cast<size_t>(tile_count), nullptr);
    velocities.assign(static_cast<size_t>(tile_count), {});
    if (interactive && cells_per_grid > 0) {
        // Rounded down, unlike the tiles: with cell 32 and 4 cells a square, a square spans 128
        // units, and a surface 1000 wide has 7 squares, not 8. The strip left over belongs to no
        // square and cannot be addressed through set_area.
        grid_w = std::max(
            0, static_cast<int32_t>((max.x - min.x) / static_cast<float>(cells_per_grid * cell)));
        grid_h = std::max(
            0, static_cast<int32_t>((max.y - min.y) / static_cast<float>(cells_per_grid * cell)));
        wet_grid.assign(static_cast<size_t>(grid_w) * static_cast<size_t>(grid_h), 0);
    } else {
        grid_w = grid_h = 0;
        wet_grid.clear();
    }
    wet_count = 0;
    // The first sector becomes tile 0 without a look at its box; later sectors are placed by
    // position in add_tile_sector.
    if (tile_count > 0 && first)
        tile_sectors[0] = first;
    for (int32_t t = 0; t < tile_count; ++t) {
        if (!tile_sectors[static_cast<size_t>(t)])
            continue;
        // create_tile takes no arguments: current_tile and current_sector tell it which tile is
        // meant, so both must be set before the call.
        current_tile = t;
        current_sector = tile_sectors[static_cast<size_t>(t)];
        create_tile();
    }
}

void Water::free()
{
    // release_target also works on the current tile, so the targets are released while the arrays
    // still exist. The counts are zeroed afterwards, which leaves later loops over the tiles with
    // nothing to do.
    for (int32_t t = 0; t < tile_count; ++t) {
        current_tile = t;
        current_sector = tile_sectors[static_cast<size_t>(t)];
        if (current_sector)
            release_target();
        material_slots[static_cast<size_t>(t)] = -1;
    }
    material_slots.clear();
    tile_sectors.clear();
    velocities.clear();
    wet_grid.clear();
    tile_count = tiles_x = tiles_y = 0;
    wet_count = grid_w = grid_h = 0;
    current_sector = nullptr;
    target = nullptr;
    target_refs = 0;
    target_slot = -1;
    alive = 0;
    active = 0;
}

// Finds the tile from the low corner of the sector's box and returns -1 outside the surface. With
// 4 tiles a row, column 2 of row 1 is tile 6.
int32_t Water::tile_of(SceneSector* s) const
{
    const float span = static_cast<float>(cell * tile_cells);
    // floor, not a plain cast: a box 0.2 of a tile left of the surface gives -1 and is refused,
    // where a cast would give 0 and take it for the first column.
    const int32_t col = static_cast<int32_t>(std::floor((s->box.min.x - min.x) / span));
    const int32_t row = static_cast<int32_t>(std::floor((s->box.min.y - min.y) / span));
    if (col < 0 || row < 0 || col >= tiles_x || row >= tiles_y)
        return -1;
    return row * tiles_x + col;
}

int Water::add_tile_sector(SceneSector* sector)
{
    if (!sector)
        return 0;
    const int32_t t = tile_of(sector);
    // A tile keeps its first sector: a second one for the same place is refused with 0, and so is
    // one outside the surface.
    if (t < 0 || tile_sectors[static_cast<size_t>(t)])
        return 0;
    tile_sectors[static_cast<size_t>(t)] = sector;
    current_tile = t;
    current_sector = sector;
    sector->draw_order = 1;
    create_tile();
    return 1;
}

// Gives the box of the first tile without a sector, in row order, under a rectangle of grid
// squares. It examines the same tiles as set_area does before wetting, so a caller can fill gaps
// with add_tile_sector until this returns false. False also comes back for a bad rectangle or a
// surface that is not interactive.
bool Water::find_free_tile(int32_t x0, int32_t y0, int32_t x1, int32_t y1, Box3& out) const
{
    if (!interactive || x0 < 0 || y0 < 0 || x1 < x0 || y1 < y0 || x1 >= grid_w || y1 >= grid_h)
        return false;
    const int32_t c0 =
        std::clamp((grid_offset_x + x0 * cells_per_grid) / tile_cells, 0, tiles_x - 1);
    // This is the rectangle's far vertex. When it falls exactly on a tile border the tile beyond
    // counts too, since it holds a copy of that vertex; the clamp stops this at the last column.
    const int32_t c1 =
        std::clamp((grid_offset_x + (x1 + 1) * cells_per_grid) / tile_cells, 0, tiles_x - 1);
    const int32_t r0 =
        std::clamp((grid_offset_y + y0 * cells_per_grid) / tile_cells, 0, tiles_y - 1);
    const int32_t r1 =
        std::clamp((grid_offset_y + (y1 + 1) * cells_per_grid) / tile_cells, 0, tiles_y - 1);
    const float span = static_cast<float>(cell * tile_cells);
    for (int32_t r = r0; r <= r1; ++r)
        for (int32_t c = c0; c <= c1; ++c)
            if (!tile_sectors[static_cast<size_t>(r * tiles_x + c)]) {
                out.min = {min.x + static_cast<float>(c) * span,
                           min.y + static_cast<float>(r) * span, min.z};
                // The box is flat: both corners lie at the height of min.z.
                out.max = {out.min.x + span, out.min.y + span, min.z};
                return true;
            }
    return false;
}

// The offset is in cells, not grid squares: it is added after the square number has been
// multiplied by cells_per_grid.
void Water::set_grid_offset(int32_t x, int32_t y)
{
    grid_offset_x = x;
    grid_offset_y = y;
}

void Water::tile_size(int32_t t, int32_t& w, int32_t& h) const
{
    w = h = 0;
    const SceneSector* s =
        t >= 0 && t < tile_count ? tile_sectors[static_cast<size_t>(t)] : nullptr;
    if (!s)
        return;
    // The size is in vertices, one more than the cells: a box 100 wide with cell 32 needs 4 cells
    // and so 5 vertices.
    w = ceil_cells(s->box.max.x - s->box.min.x, cell) + 1;
    h = ceil_cells(s->box.max.y - s->box.min.y, cell) + 1;
}

Plane* Water::tile_plane(int32_t t) const
{
    const SceneSector* s =
        t >= 0 && t < tile_count ? tile_sectors[static_cast<size_t>(t)] : nullptr;
    return s ? s->plane : nullptr;
}

PlaneVertex2* Water::tile_vertices(int32_t t, int32_t& w, int32_t& h) const
{
    tile_size(t, w, h);
    const Plane* p = tile_plane(t);
    // Callers index up to w * h, so a plane with fewer vertices or another format counts as no
    // plane. w and h are filled in even when null is returned.
    if (!p || p->vertex_format != 2 || p->vertex_count < w * h)
        return nullptr;
    return static_cast<PlaneVertex2*>(p->vertex_array(2));
}

uint8_t Water::vertex_alpha(const Plane* plane, int32_t index)
{
    if (!plane || plane->vertex_format != 2 || index < 0 || index >= plane->vertex_count)
        return 0;
    // The top byte of the colour is the alpha, which doubles as the wet flag: 0 is dry, and the
    // simulation passes skip such vertices.
    return static_cast<uint8_t>(
        static_cast<const PlaneVertex2*>(plane->vertex_array(2))[index].color >> 24);
}

// Neighbouring tiles both store their common border: the last column here is column 0 of the east
// tile. The result is -1 at the surface's edge and where the neighbour has no sector.
int32_t Water::east_of(int32_t t) const
{
    if (t % tiles_x == tiles_x - 1)
        return -1;
    return tile_sectors[static_cast<size_t>(t + 1)] ? t + 1 : -1;
}

int32_t Water::north_of(int32_t t) const
{
    if (t / tiles_x == tiles_y - 1)
        return -1;
    return tile_sectors[static_cast<size_t>(t + tiles_x)] ? t + tiles_x : -1;
}

int32_t Water::north_east_of(int32_t t) const
{
    if (t % tiles_x == tiles_x - 1 || t / tiles_x == tiles_y - 1)
        return -1;
    return tile_sectors[static_cast<size_t>(t + tiles_x + 1)] ? t + tiles_x + 1 : -1;
}

// The width of the whole surface in vertices, where a border vertex shared by two tiles counts
// once.
int32_t Water::surface_w() const
{
    return static_cast<int32_t>((max.x - min.x) / static_cast<float>(cell)) + 1;
}

int32_t Water::surface_h() const
{
    return static_cast<int32_t>((max.y - min.y) / static_cast<float>(cell)) + 1;
}

template <class F> void Water::for_each_copy(int32_t gx, int32_t gy, F&& f)
{
    // A border vertex lies in up to four tiles.
    for (int dc = 0; dc < 2; ++dc)
        for (int dr = 0; dr < 2; ++dr) {
            // dc and dr of 0 give the tile in which the vertex lies at or past the low border; 1
            // gives the tile before it. With 16 cells a tile, vertex 16 is column 0 of tile 1 and
            // column 16 of tile 0. On the far border of a surface whose tiles are full, the first
            // lies out of range and only the second is found.
            const int32_t c = gx / tile_cells - dc;
            const int32_t r = gy / tile_cells - dr;
            const int32_t i = gx - c * tile_cells;
            const int32_t j = gy - r * tile_cells;
            if (c < 0 || r < 0 || c >= tiles_x || r >= tiles_y)
                continue;
            // The tile before holds the vertex only in its very last column or row.
            if ((dc && i != tile_cells) || (dr && j != tile_cells))
                continue;
            const int32_t t = r * tiles_x + c;
            int32_t w, h;
            PlaneVertex2* v = tile_vertices(t, w, h);
            if (!v || i >= w || j >= h)
                continue;
            f(t, v[j * w + i], j * w + i);
        }
}

bool Water::global_wet(int32_t gx, int32_t gy) const
{
    bool wet = false;
    // The cast only gives access to for_each_copy, as the lambda merely reads. set_global writes
    // to each copy it can reach, so it does not matter which is read last. A vertex in no tile
    // counts as dry.
    const_cast<Water*>(this)->for_each_copy(
        gx, gy, [&](int32_t, PlaneVertex2& v, int32_t) { wet = (v.color >> 24) != 0; });
    return wet;
}

// Wets or dries one vertex in each tile that stores it, so that the copies on a border agree.
void Water::set_global(int32_t gx, int32_t gy, bool wet)
{
    const float rest = level();
    const uint32_t a = static_cast<uint32_t>(wet_alpha) << 24;
    for_each_copy(gx, gy, [&](int32_t t, PlaneVertex2& v, int32_t k) {
        if (wet) {
            v.color = (v.color & 0x00FFFFFFu) | a;
            return;
        }
        // Drying also restores the rest height and stops the motion. The passes skip dry vertices,
        // so a height left here would stay frozen, and neighbours would go on reading it.
        v.color &= 0x00FFFFFFu;
        v.pos.z = rest;
        std::vector<float>& vel = velocities[static_cast<size_t>(t)];
        // The speed arrays start out empty in init_tiles, hence the test of the size.
        if (k < static_cast<int32_t>(vel.size()))
            vel[static_cast<size_t>(k)] = 0.0f;
    });
}

void Water::attach_all(bool attach)
{
    for (int32_t t = 0; t < tile_count; ++t)
        if (Plane* p = tile_plane(t))
            attach ? p->sector_attach() : p->sector_detach();
}

// Floods or dries a rectangle of grid squares, both corners included. Wetting needs a mask with
// one byte per cell, row by row, of exactly the rectangle's size: squares 2 to 3 with 4 cells each
// need 8 columns. The checks come before the first write, so a return of 0 means that nothing has
// changed.
int Water::set_area(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int wet, const uint8_t* mask,
                    int32_t mask_w, int32_t mask_h)
{
    if (!interactive || cells_per_grid <= 0)
        return 0;
    if (x0 < 0 || y0 < 0 || x1 >= grid_w || y1 >= grid_h || x1 < x0 || y1 < y0)
        return 0;
    if (wet && (!mask || mask_w != (x1 - x0 + 1) * cells_per_grid ||
                mask_h != (y1 - y0 + 1) * cells_per_grid))
        return 0;
    const int32_t gx0 = grid_offset_x + x0 * cells_per_grid;
    const int32_t gy0 = grid_offset_y + y0 * cells_per_grid;
    const int32_t last_x = surface_w() - 1;
    const int32_t last_y = surface_h() - 1;
    // With the offset the far edge can lie beyond the last vertex, so it is cut to the surface.
    const int32_t gx1 = std::min(grid_offset_x + (x1 + 1) * cells_per_grid, last_x);
    const int32_t gy1 = std::min(grid_offset_y + (y1 + 1) * cells_per_grid, last_y);
    const int32_t ax0 = std::min(gx0, last_x);
    const int32_t ay0 = std::min(gy0, last_y);
    if (gx0 < 0 || gy0 < 0)
        return 0;
    // Each tile touched must exist before wetting. set_global silently passes over a missing tile,
    // and the area would end up flooded only in part.
    if (wet) {
        const int32_t c0 = std::clamp(gx0 / tile_cells, 0, tiles_x - 1);
        const int32_t c1 =
            std::clamp((grid_offset_x + (x1 + 1) * cells_per_grid) / tile_cells, 0, tiles_x - 1);
        const int32_t r0 = std::clamp(gy0 / tile_cells, 0, tiles_y - 1);
        const int32_t r1 =
            std::clamp((grid_offset_y + (y1 + 1) * cells_per_grid) / tile_cells, 0, tiles_y - 1);
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c)
                if (!tile_sectors[static_cast<size_t>(r * tiles_x + c)])
                    return 0;
    }

    if (!wet) {
        for (int32_t gy = ay0; gy <= gy1; ++gy)
            for (int32_t gx = ax0; gx <= gx1; ++gx)
                set_global(gx, gy, false);
    } else {
        // The mask speaks of cells but the surface stores vertices: m(gx, gy) is the cell whose
        // low corner is vertex (gx, gy).
        auto m = [&](int32_t gx, int32_t gy) {
            return mask[static_cast<size_t>((gy - gy0) * mask_w + (gx - gx0))];
        };
        // Inner vertices first, wet when one of the four cells around them is. Leaving out the
        // edges keeps the lookups inside the mask: for gx0 8 and 8 mask columns, gx runs from 9 to
        // 15 and reads columns 0 to 7.
        for (int32_t gy = ay0 + 1; gy < gy1; ++gy)
            for (int32_t gx = ax0 + 1; gx < gx1; ++gx) {
                const bool any = m(gx, gy) || m(gx - 1, gy) || m(gx, gy - 1) || m(gx - 1, gy - 1);
                set_global(gx, gy, any);
            }
        // A vertex on the rectangle's edge is wet when a wet cell of the
        // mask touches it, or as the vertex just outside it is: taking the
        // outside alone drops the outer vertices of water cells along the
        // edge and draws them half a cell inwards.
        auto touched = [&](int32_t gx, int32_t gy) {
            // Around an edge vertex some of the four cells lie outside the mask, so the range is
            // tested before m reads it.
            for (int32_t y = gy - 1; y <= gy; ++y)
                for (int32_t x = gx - 1; x <= gx; ++x)
                    if (x >= gx0 && x < gx0 + mask_w && y >= gy0 && y < gy0 + mask_h && m(x, y))
                        return true;
            return false;
        };
        // Each flag says that the surface goes on past that edge. It must be tested before
        // global_wet, because for_each_copy expects coordinates that are not negative.
        const bool left = ax0 > 0, right = gx1<last_x, bottom = ay0> 0, top = gy1 < last_y;
        for (int32_t gy = ay0 + 1; gy < gy1; ++gy) {
            set_global(ax0, gy, touched(ax0, gy) || (left && global_wet(ax0 - 1, gy)));
            set_global(gx1, gy, touched(gx1, gy) || (right && global_wet(gx1 + 1, gy)));
        }
        for (int32_t gx = ax0 + 1; gx < gx1; ++gx) {
            set_global(gx, ay0, touched(gx, ay0) || (bottom && global_wet(gx, ay0 - 1)));
            set_global(gx, gy1, touched(gx, gy1) || (top && global_wet(gx, gy1 + 1)));
        }
        // A corner with the surface's border on one side is an edge of the
        // other side's.
        auto corner = [&](bool along_x, bool along_y, int32_t gx, int32_t gy, int32_t sx,
                          int32_t sy) {
            // Where the surface goes on both ways, the outside counts as wet only if all three
            // vertices beyond the corner are. With neither way open, the mask alone decides.
            bool outside = false;
            if (along_x && along_y)
                outside = global_wet(gx + sx, gy) && global_wet(gx, gy + sy) &&
                          global_wet(gx + sx, gy + sy);
            else if (along_x)
                outside = global_wet(gx + sx, gy);
            else if (along_y)
                outside = global_wet(gx, gy + sy);
            set_global(gx, gy, touched(gx, gy) || outside);
        };
        corner(left, bottom, ax0, ay0, -1, -1);
        corner(right, bottom, gx1, ay0, 1, -1);
        corner(left, top, ax0, gy1, -1, 1);
        corner(right, top, gx1, gy1, 1, 1);
    }

    const int32_t before = wet_count;
    for (int32_t y = y0; y <= y1; ++y)
        for (int32_t x = x0; x <= x1; ++x) {
            // The grid notes that a square is flooded, not which of its cells are. The count moves
            // only when a square changes state, so flooding the same square twice does not count
            // it twice.
            uint8_t& sq = wet_grid[static_cast<size_t>(y * grid_w + x)];
            if (wet && !sq)
                ++wet_count;
            else if (!wet && sq)
                --wet_count;
            sq = wet ? 1 : 0;
        }
    // The planes are attached when the first square becomes wet and detached when the last one
    // dries. Acting only on these changes keeps the calls in pairs.
    if (before == 0 && wet_count > 0)
        attach_all(true);
    else if (before > 0 && wet_count == 0)
        attach_all(false);
    active_rect_dirty = 1;
    return 1;
}

// Switching on only sets the flag; switching off also levels each tile, so the water is calm when
// it starts again.
void Water::set_active(int flag)
{
    if (flag) {
        active = 1;
        return;
    }
    active = 0;
    for (int32_t t = 0; t < tile_count; ++t) {
        if (!tile_sectors[static_cast<size_t>(t)])
            continue;
        current_tile = t;
        current_sector = tile_sectors[static_cast<size_t>(t)];
        reset_tile_heights();
    }
}

// Works on current_tile. Heights, normals and speeds return to rest, but the colours stay, so the
// flooded area survives.
void Water::reset_tile_heights()
{
    int32_t w, h;
    PlaneVertex2* v = tile_vertices(current_tile, w, h);
    if (!v)
        return;
    std::vector<float>& vel = velocities[static_cast<size_t>(current_tile)];
    for (int32_t k = 0; k < w * h; ++k) {
        v[k].pos.z = level();
        v[k].normal = {0.0f, 0.0f, 1.0f};
        if (k < static_cast<int32_t>(vel.size()))
            vel[static_cast<size_t>(k)] = 0.0f;
    }
    if (Plane* p = tile_plane(current_tile))
        p->invalidate(Plane::changed_vertices);
}

// Kicks the water around a world position. It changes speeds, not heights, so the effect shows
// from the next pass_heights on. The radius is in world units, the strength is height per
// simulation step, and the angle matters only for shape 2.
void Water::add_droplet(const D3DVECTOR& p, float angle, float radius, float strength, int shape)
{
    const float fcell = static_cast<float>(cell);
    const float r = radius / fcell; // the radius in cells from here on
    // Written as a negation so that a NaN radius is turned away along with zero and negative ones.
    if (!(r > 0.0f))
        return;
    const int32_t W = ceil_cells(max.x - min.x, cell) + 1;
    const int32_t H = ceil_cells(max.y - min.y, cell) + 1;
    // The half moves the centre to the middle of a cell: a point at 5 cells becomes 5.5, equally
    // far from vertices 5 and 6.
    const float cx = (p.x - min.x) / fcell + 0.5f;
    const float cy = (p.y - min.y) / fcell + 0.5f;
    // Distances are in cells, so the cut compares with the radius in cells.
    const float r2 = r * r;
    const int32_t bx0 = std::max(0, static_cast<int32_t>(std::floor(cx - r)));
    const int32_t bx1 =
        cx + r >= static_cast<float>(W) ? W - 1 : static_cast<int32_t>(std::ceil(cx + r));
    const int32_t by0 = std::max(0, static_cast<int32_t>(std::floor(cy - r)));
    const int32_t by1 =
        cy + r >= static_cast<float>(H) ? H - 1 : static_cast<int32_t>(std::floor(cy + r));
    if (bx1 < bx0 || by1 < by0)
        return;
    for (int32_t t = 0; t < tile_count; ++t) {
        int32_t w, h;
        PlaneVertex2* v = tile_vertices(t, w, h);
        if (!v)
            continue;
        std::vector<float>& vel = velocities[static_cast<size_t>(t)];
        const int32_t ox = (t % tiles_x) * tile_cells;
        const int32_t oy = (t / tiles_x) * tile_cells;
        // Column 0 and row 0 are left out because they repeat the last ones of the tile before,
        // and a border vertex must be kicked once. The passes start at 1 for the same reason, so
        // the surface's own low border does not move.
        const int32_t i0 = std::max(bx0 - ox, 1), i1 = std::min(bx1 - ox, w - 1);
        const int32_t j0 = std::max(by0 - oy, 1), j1 = std::min(by1 - oy, h - 1);
        for (int32_t j = j0; j <= j1; ++j)
            for (int32_t i = i0; i <= i1; ++i) {
                const int32_t k = j * w + i;
                if (!(v[k].color >> 24))
                    continue;
                const float dx = static_cast<float>(i) - (cx - static_cast<float>(ox));
                const float dy = static_cast<float>(j) - (cy - static_cast<float>(oy));
                const float q = dx * dx + dy * dy;
                if (q > r2)
                    continue;
                const float d = std::sqrt(q);
                float change = 0.0f;
                switch (shape) {
                case 0: {
                    const float tt = 1.0f - d / r;
                    // tt falls from 1 at the centre to 0 at the rim. The change is -2 * strength
                    // at the centre, 0 at about 0.42 of the radius and -strength at the rim; it is
                    // never positive, as a cosine less 1 cannot be.
                    change = strength * (std::cos((1.0f - tt * tt) * 4.712389f + pi) - 1.0f);
                    break;
                }
                case 1:
                    // A dent with a raised ring: for a radius of 3 cells, vertices up to 2 cells
                    // away are pushed down and those beyond are pushed up.
                    change = d <= 2.0f * r / 3.0f ? -strength : strength;
                    break;
                case 2: {
                    // Shape 2 is a wedge facing angle. atan alone cannot tell opposite directions
                    // apart, so the sign of dx picks the half, and dx of 0 is handled apart to
                    // avoid the division.
                    float a;
                    if (dx > 0.0f)
                        a = std::atan(dy / dx);
                    else if (dx < 0.0f)
                        a = std::atan(dy / dx) + pi;
                    else
                        a = dy > 0.0f ? pi / 2 : -pi / 2;
                    if (a > pi)
                        a -= 2 * pi;
                    float e = std::fabs(a - angle);
                    if (e > 2 * pi)
                        e -= 2 * pi;
                    // Vertices more than an eighth of a turn off the direction are left alone; the
                    // continue moves on to the next vertex.
                    if (e > pi / 4)
                        continue;
                    // For angle 0, radius 3 and strength 20, the vertex at dx 2, dy 1 lies at 0.46
                    // radians, inside the wedge, and 2.24 cells away, past half the radius, so it
                    // gains 13.3.
                    change = d <= r / 2 ? -strength : 2.0f * strength / 3.0f;
                    break;
                }
                case 3:
                    change = d <= r / 2 ? -strength : strength;
                    break;
                default:
                    break;
                }
                if (k < static_cast<int32_t>(vel.size()))
                    vel[static_cast<size_t>(k)] += change;
            }
    }
}

void Water::droplet_at_cell(int32_t x, int32_t y, float angle, float radius_cells, float strength,
                            int shape)
{
    const float fcell = static_cast<float>(cell);
    add_droplet(
        {min.x + static_cast<float>(x) * fcell, min.y + static_cast<float>(y) * fcell, 0.0f}, angle,
        radius_cells * fcell, strength, shape);
}

// Holds at most two systems. The name is given without its extension, and 0 comes back when the
// list is full or the resource is not found.
int Water::add_particle_system(const char* name)
{
    if (!name || particle_count >= 2)
        return 0;
    const std::string file = std::string(name) + ".TXT";
    const int32_t n = pemi_res.find(file.c_str(), true);
    if (n == 0)
        return 0;
    particle_systems[particle_count++] = n;
    return 1;
}

void Water::random_droplet()
{
    // The count is tested before it is lowered: a value of 30 lets 30 calls pass and the next one
    // makes the drop. The spot may be dry, in which case add_droplet skips the dry vertices.
    if (drop_countdown-- > 0)
        return;
    const int32_t wx = ceil_cells(max.x - min.x, cell);
    const int32_t wy = ceil_cells(max.y - min.y, cell);
    std::mt19937& r = drop_random();
    const int32_t x = std::uniform_int_distribution<int32_t>(0, std::max(0, wx))(r);
    const int32_t y = std::uniform_int_distribution<int32_t>(0, std::max(0, wy))(r);
    droplet_at_cell(x, y, 0.0f, 3.0f, 20.0f, 2);
    drop_countdown = std::uniform_int_distribution<int32_t>(30, 50)(r);
}

// Recomputes the bounding box of the flooded squares, in surface vertices, only after set_area has
// marked it stale. With 4 cells a square and no offset, wet squares 2 to 3 give 8 to 16, both ends
// included.
void Water::update_active_rect()
{
    if (!active_rect_dirty)
        return;
    int32_t x0 = grid_w, y0 = grid_h, x1 = -1, y1 = -1;
    for (int32_t y = 0; y < grid_h; ++y)
        for (int32_t x = 0; x < grid_w; ++x)
            if (wet_grid[static_cast<size_t>(y * grid_w + x)]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) {
        // An end below the start makes tile_rect refuse each tile.
        active_rect[0] = active_rect[1] = 0;
        active_rect[2] = active_rect[3] = -1;
    } else {
        active_rect[0] = x0 * cells_per_grid + grid_offset_x;
        active_rect[1] = y0 * cells_per_grid + grid_offset_y;
        active_rect[2] = (x1 + 1) * cells_per_grid + grid_offset_x;
        active_rect[3] = (y1 + 1) * cells_per_grid + grid_offset_y;
    }
    active_rect_dirty = 0;
}

// Moves the active box into the tile's own vertex numbers and cuts it to the part this tile
// simulates, columns and rows from 1 up. False means that there is nothing to do here.
bool Water::tile_rect(int32_t t, int32_t r[4]) const
{
    int32_t w, h;
    tile_size(t, w, h);
    const int32_t ox = (t % tiles_x) * tile_cells;
    const int32_t oy = (t / tiles_x) * tile_cells;
    r[0] = active_rect[0] - ox;
    r[1] = active_rect[1] - oy;
    r[2] = active_rect[2] - ox;
    r[3] = active_rect[3] - oy;
    if (r[0] > w - 1 || r[1] > h - 1 || r[2] < 1 || r[3] < 1)
        return false;
    r[0] = std::max(r[0], 1);
    r[1] = std::max(r[1], 1);
    r[2] = std::min(r[2], w - 1);
    r[3] = std::min(r[3], h - 1);
    return r[0] <= r[2] && r[1] <= r[3];
}

// First step of the simulation: each wet vertex moves by its speed and is held within height_limit
// of the rest level.
void Water::pass_heights(int32_t t)
{
    int32_t w, h, r[4];
    PlaneVertex2* v = tile_vertices(t, w, h);
    if (!v || !tile_rect(t, r))
        return;
    std::vector<float>& vel = velocities[static_cast<size_t>(t)];
    const float top = level() + height_limit;
    const float bottom = level() - height_limit;
    const int32_t east = east_of(t), north = north_of(t), ne = north_east_of(t);
    int32_t we, he, wn, hn, wne, hne;
    PlaneVertex2* ve = east >= 0 ? tile_vertices(east, we, he) : nullptr;
    PlaneVertex2* vn = north >= 0 ? tile_vertices(north, wn, hn) : nullptr;
    PlaneVertex2* vne = ne >= 0 ? tile_vertices(ne, wne, hne) : nullptr;
    for (int32_t j = r[1]; j <= r[3]; ++j)
        for (int32_t i = r[0]; i <= r[2]; ++i) {
            const int32_t k = j * w + i;
            if (!(v[k].color >> 24))
                continue;
            float& speed = vel[static_cast<size_t>(k)];
            float z = v[k].pos.z + speed;
            if (z > top) {
                // The overshoot is taken off the speed too. With top at 10, a vertex at 9 with
                // speed 4 would reach 13; it stops at 10 and keeps a speed of 1.
                speed -= z - top;
                z = top;
            } else if (z < bottom) {
                speed += bottom - z;
                z = bottom;
            }
            v[k].pos.z = z;
            // The neighbours skip their column 0 and row 0 but read them as the vertex before, so
            // the new height is copied there. The corner goes to three tiles.
            if (i == w - 1 && ve && j < he)
                ve[j * we].pos.z = z;
            if (j == h - 1 && vn && i < wn)
                vn[i].pos.z = z;
            if (i == w - 1 && j == h - 1 && vne)
                vne[0].pos.z = z;
        }
}

// Second step, a discrete wave equation: a vertex is drawn towards the mean of its four
// neighbours. It needs the heights of all tiles to be final and writes only speeds, so the order
// of the tiles does not matter.
void Water::pass_velocities(int32_t t, float c2, float damping)
{
    int32_t w, h, r[4];
    PlaneVertex2* v = tile_vertices(t, w, h);
    if (!v || !tile_rect(t, r))
        return;
    std::vector<float>& vel = velocities[static_cast<size_t>(t)];
    const float rest = level();
    const int32_t east = east_of(t), north = north_of(t), ne = north_east_of(t);
    int32_t we = 0, he = 0, wn = 0, hn = 0;
    PlaneVertex2* ve = east >= 0 ? tile_vertices(east, we, he) : nullptr;
    PlaneVertex2* vn = north >= 0 ? tile_vertices(north, wn, hn) : nullptr;
    auto wet = [](const PlaneVertex2& p) { return (p.color >> 24) != 0; };
    for (int32_t j = r[1]; j <= r[3]; ++j)
        for (int32_t i = r[0]; i <= r[2]; ++i) {
            const int32_t k = j * w + i;
            if (!wet(v[k]))
                continue;
            const bool last_col = i == w - 1, last_row = j == h - 1;
            // Beyond the last column the east tile's column 1 carries on.
            const PlaneVertex2* right = !last_col                ? &v[k + 1]
                                        : ve && we > 1 && j < he ? &ve[j * we + 1]
                                                                 : nullptr;
            // Row 1 of the north tile, because its row 0 is this very vertex stored again.
            const PlaneVertex2* up = !last_row                ? &v[k + w]
                                     : vn && hn > 1 && i < wn ? &vn[wn + i]
                                                              : nullptr;
            bool boundary = false;
            // The heights on both sides along one axis; a dry or missing
            // side stands at rest and makes the cell a boundary. Past the
            // tile's last row or column the neighbour tile counts as wet.
            auto both_sides = [&](const PlaneVertex2& before, const PlaneVertex2* after,
                                  bool last) {
                if (wet(before)) {
                    if (after && (last || wet(*after)))
                        return before.pos.z + after->pos.z;
                    boundary = true;
                    return before.pos.z + rest;
                }
                // With the side before dry, the height after is used without a test for water; a
                // vertex dried by set_global stands at rest anyway.
                boundary = true;
                return rest + (after ? after->pos.z : rest);
            };
            const float sum =
                both_sides(v[k - 1], right, last_col) + both_sides(v[k - w], up, last_row);
            // A vertex 10 above level neighbours, with c2 at 0.0324, gets -40 * 0.0324 = -1.296;
            // starting from speed 0 and damped by 0.96, it leaves with -1.244.
            const float a = (sum - 4.0f * v[k].pos.z) * c2;
            float& speed = vel[static_cast<size_t>(k)];
            // Vertices beside a dry or missing side keep their full speed; only open water is
            // damped.
            speed = (speed + a) * (boundary ? 1.0f : damping);
            // The copies on the border get the same speed, so that both tiles hold one state for
            // the shared vertex.
            if (last_col && east >= 0 && j < he)
                velocities[static_cast<size_t>(east)][static_cast<size_t>(j * we)] = speed;
            if (last_row && north >= 0 && i < wn)
                velocities[static_cast<size_t>(north)][static_cast<size_t>(i)] = speed;
            if (last_col && last_row && ne >= 0)
                velocities[static_cast<size_t>(ne)][0] = speed;
        }
}

// Derives each wet vertex's normal from the height differences across it, looking into the next
// tile at the far border so that the light shows no seam there.
void Water::pass_normals(int32_t t)
{
    int32_t w, h, r[4];
    PlaneVertex2* v = tile_vertices(t, w, h);
    if (!v || !tile_rect(t, r))
        return;
    const float fcell = static_cast<float>(cell);
    const int32_t east = east_of(t), north = north_of(t), ne = north_east_of(t);
    int32_t we = 0, he = 0, wn = 0, hn = 0, wne = 0, hne = 0;
    PlaneVertex2* ve = east >= 0 ? tile_vertices(east, we, he) : nullptr;
    PlaneVertex2* vn = north >= 0 ? tile_vertices(north, wn, hn) : nullptr;
    PlaneVertex2* vne = ne >= 0 ? tile_vertices(ne, wne, hne) : nullptr;
    for (int32_t j = r[1]; j <= r[3]; ++j)
        for (int32_t i = r[0]; i <= r[2]; ++i) {
            const int32_t k = j * w + i;
            if (!(v[k].color >> 24))
                continue;
            const float z = v[k].pos.z;
            // The difference normally spans two cells, from the vertex before to the one after.
            // Where nothing follows, it spans one, and the run must shrink with it or the slope
            // would come out half as steep.
            float run_x = 2.0f * fcell, dz_x;
            if (i < w - 1)
                dz_x = v[k + 1].pos.z - v[k - 1].pos.z;
            else if (ve && we > 1 && j < he)
                dz_x = ve[j * we + 1].pos.z - v[k - 1].pos.z;
            else {
                dz_x = z - v[k - 1].pos.z;
                run_x = fcell;
            }
            float run_y = 2.0f * fcell, dz_y;
            if (j < h - 1)
                dz_y = v[k + w].pos.z - v[k - w].pos.z;
            else if (vn && hn > 1 && i < wn)
                dz_y = vn[wn + i].pos.z - v[k - w].pos.z;
            else {
                dz_y = z - v[k - w].pos.z;
                run_y = fcell;
            }
            D3DVECTOR n{0.0f, 0.0f, 1.0f};
            // On level water the normal stays straight up, and the cross product and the root are
            // saved.
            if (dz_x != 0.0f || dz_y != 0.0f) {
                vecmath::cross_product(n, D3DVECTOR{run_x, 0.0f, dz_x},
                                       D3DVECTOR{0.0f, run_y, dz_y});
                vecmath::vector_normalize(n);
            }
            v[k].normal = n;
            if (i == w - 1 && ve && j < he)
                ve[j * we].normal = n;
            if (j == h - 1 && vn && i < wn)
                vn[i].normal = n;
            if (i == w - 1 && j == h - 1 && vne)
                vne[0].normal = n;
        }
}

// Runs one step per call. Each pass covers all tiles before the next begins: speeds and normals
// read across tile borders and need the neighbours' new heights.
void Water::process()
{
    if (!interactive) {
        for (int32_t t = 0; t < tile_count; ++t) {
            if (!tile_sectors[static_cast<size_t>(t)])
                continue;
            current_tile = t;
            current_sector = tile_sectors[static_cast<size_t>(t)];
            near_camera_pass();
        }
        return;
    }
    // Still or dry water costs nothing, and its heights stay as they are.
    if (!active || wet_count <= 0)
        return;
    update_active_rect();
    const float step = static_cast<float>(game_sys.frame_game_time);
    // These are the values for a step of 30 or more: 0.0324 is 0.18 squared. Shorter steps scale
    // down, so a step of 15 gives c 0.09, c2 0.0081 and damping 0.98. The cap keeps a slow frame
    // from making the waves overshoot.
    float c2 = 0.0324f, damping = 0.96f;
    if (step < 30.0f) {
        const float c = 0.18f * step / 30.0f;
        c2 = c * c;
        damping = 1.0f - 0.04f * step / 30.0f;
    }
    const int mode = water_light_mode();
    for (int32_t t = 0; t < tile_count; ++t)
        pass_heights(t);
    for (int32_t t = 0; t < tile_count; ++t)
        pass_velocities(t, c2, damping);
    // Normals are computed only in light modes 0 and 1; modes 2 and 3 refresh the bump texture
    // instead, once the heights are done.
    if (mode == 0 || mode == 1)
        for (int32_t t = 0; t < tile_count; ++t)
            pass_normals(t);
    // Left until after the passes, since a pass over one tile also writes border vertices of its
    // neighbours.
    for (int32_t t = 0; t < tile_count; ++t)
        if (Plane* p = tile_plane(t))
            p->invalidate(Plane::changed_vertices);
    if (mode == 2 || mode == 3)
        update_bump_texture();
}
