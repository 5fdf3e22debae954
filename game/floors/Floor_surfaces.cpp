// The six surfaces of a floor's sector tiles, built from the cell
// predicates: floor tiles, ceiling tiles, the editor's highlight overlay,
// wall faces with their door, lift-door and window openings, outer wall
// faces and wall tops. Every surface is one mesh with one material in the
// floor's local frame (a cell 32 units, the storey 160 high), filled anew
// in place when the tile is built again.
#include "floors/Floor.h"
#include "floors/FloorDisplay.h"
#include "floors/FloorSector.h"
#include "floors/FloorTables.h"
#include "floors/SurfaceFill.h"

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/TextureMgr.h"
#include "flow/Game.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "tables/TextureRes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace {

using namespace surface_fill;

// Walks the cells of one tile and lets the floor's predicates decide which of them give quads to a
// surface. It keeps a reference to the floor, which must outlive it; build_sector makes one for a
// single build.
class TileBuilder
{
public:
    TileBuilder(const Floor& f, const FloorSector& t) : f_(f), x0_(t.first_x), y0_(t.first_y) {}

    // Visits the cells row by row, x fastest. The end is cut to the floor's size, so with tiles of
    // 32 cells one that starts at 32 on a floor 50 wide stops after cell 49.
    template <class Each> void each_cell(Each each) const
    {
        const int32_t xe = std::min(x0_ + Floor::tile_cells, f_.width);
        const int32_t ye = std::min(y0_ + Floor::tile_cells, f_.height);
        for (int32_t y = y0_; y < ye; ++y)
            for (int32_t x = x0_; x < xe; ++x)
                each(x, y, frame(x, y));
    }
    // The low corner of the cell in a frame whose origin is the middle of the grid. With 64 cells
    // of 32 units across, cell 0 starts at -1024 and cell 32 at 0.
    CellFrame frame(int32_t x, int32_t y) const
    {
        return {(static_cast<float>(x) - static_cast<float>(f_.width) / 2.0f) * cell,
                (static_cast<float>(y) - static_cast<float>(f_.height) / 2.0f) * cell};
    }

    void floor_tiles(QuadFill& fill, const SurfaceTexture& t) const
    {
        each_cell([&](int32_t x, int32_t y, CellFrame fr) {
            if (!f_.cell_has_floor_tile(x, y))
                return;
            // The diagonal alternates like a chessboard, by the parity of x + y. A null quad
            // leaves the cell out; build_sector reports how many were dropped.
            PlaneVertex1* v = fill.quad<PlaneVertex1>((x + y) % 2 == 0 ? tris_even : tris_odd);
            if (v)
                flat_quad(v, fr, 0.0f, {0.0f, 0.0f, 1.0f}, base_colour, coord(x, t.w(), 8),
                          coord(y, t.h(), 8));
        });
    }
    void ceiling_tiles(QuadFill& fill, const SurfaceTexture& t) const
    {
        each_cell([&](int32_t x, int32_t y, CellFrame fr) {
            if (!f_.cell_has_ceiling_tile(x, y))
                return;
            // The ceiling looks down, with its normal at -1 in z, so it takes its own pair of
            // triangle lists instead of the floor's.
            PlaneVertex1* v =
                fill.quad<PlaneVertex1>((x + y) % 2 == 0 ? tris_ceiling_even : tris_ceiling_odd);
            if (v)
                flat_quad(v, fr, storey, {0.0f, 0.0f, -1.0f}, base_colour, coord(x, t.w(), 8),
                          coord(y, t.h(), 8));
        });
    }
    void wall_tops(QuadFill& fill, const SurfaceTexture& t) const
    {
        each_cell([&](int32_t x, int32_t y, CellFrame fr) {
            if (!f_.cell_has_wall_top(x, y))
                return;
            PlaneVertex1* v = fill.quad<PlaneVertex1>(tris_even);
            if (v)
                flat_quad(v, fr, storey, {0.0f, 0.0f, 1.0f}, base_colour, coord(x, t.w(), 8),
                          coord(y, t.h(), 8));
        });
    }
    void overlay(QuadFill& fill) const
    {
        each_cell([&](int32_t x, int32_t y, CellFrame fr) {
            if (!f_.cell_has_floor_tile(x, y))
                return;
            PlaneVertex4* v = fill.quad<PlaneVertex4>(tris_even);
            if (!v)
                return;
            const Coord u = coord(x, 0, 10), w = coord(y, 0, 10);
            const float xs[4] = {fr.X, fr.X + cell, fr.X + cell, fr.X};
            const float ys[4] = {fr.Y, fr.Y, fr.Y + cell, fr.Y + cell};
            const float us[4] = {u.start, u.start + u.step, u.start + u.step, u.start};
            const float vs[4] = {w.start, w.start, w.start + w.step, w.start + w.step};
            // The overlay lies one unit above the floor tiles at 0, so the two do not compete for
            // the same depth.
            for (int i = 0; i < 4; ++i)
                v[i] = PlaneVertex4{{xs[i], ys[i], 1.0f}, overlay_colour, us[i], vs[i]};
        });
    }
    void wall_faces(QuadFill& fill, const SurfaceTexture& t) const
    {
        each_cell([&](int32_t x, int32_t y, CellFrame fr) {
            for (int32_t s = 0; s < 4; ++s) {
                const int32_t k = f_.wall_face_kind(x, y, s);
                if (k == 0)
                    continue;
                const Side side = side_of(fr, s);
                // The texture coordinate follows the wall: sides 0 and 2 run along y and take it
                // from y, sides 1 and 3 from x.
                const Coord u = coord(s == 0 || s == 2 ? y : x, t.w(), 2);
                float bottom = 0.0f, top = storey;
                const bool open = opening(k, x, y, bottom, top);
                face_bands(fill, side, u, k, open, bottom, top);
            }
        });
    }
    void outer_faces(QuadFill& fill, const SurfaceTexture& t) const
    {
        each_cell([&](int32_t x, int32_t y, CellFrame fr) {
            for (int32_t s = 0; s < 4; ++s)
                if (f_.cell_has_outer_face(x, y, s))
                    wall_quad(fill, side_of(fr, s), 0.0f, storey, outer_colour,
                              coord(s == 0 || s == 2 ? y : x, t.w(), 2));
        });
    }

private:
    bool opening(int32_t k, int32_t x, int32_t y, float& bottom, float& top) const
    {
        return wall_opening(f_, k, x, y, bottom, top);
    }

    const Floor& f_;
    int32_t x0_, y0_;
};

// The material of a fresh fill: one range, its texture loaded by the
// record's image name (none when the record or the image is missing).
void set_material(Plane& p, int n, const SurfaceTexture& t)
{
    set_surface_material(p, n == FloorSector::highlight_overlay, t);
}

} // namespace

// Fills the surfaces one after another, reusing a mesh that exists and making one where there is
// none. A surface that cannot be made or ends up without vertices is released while the others are
// still built, so a tile may own only some of them. built is set last, and rebuild_area passes
// over tiles without it.
void Floor::build_sector(FloorSector* tile)
{
    if (!tile)
        return;
    FloorSector& t = *tile;
    const float half_w = static_cast<float>(width) / 2.0f;
    const float half_h = static_cast<float>(height) / 2.0f;
    // The tile's centre in the floor's own frame, 16 cells being half a tile. On a floor 64 cells
    // wide, first_x 32 gives (48 - 32) * 32 = 512. The bounding spheres below need this value, so
    // the final one is stored only after the loop.
    t.local_position = {(static_cast<float>(t.first_x + 16) - half_w) * cell,
                        (static_cast<float>(t.first_y + 16) - half_h) * cell, 0.0f};
    // Indexed by surface number, so the order must follow the FloorSector surface values. The
    // overlay takes no texture.
    const SurfaceTexture textures[FloorSector::surface_count] = {
        surface_texture(texture_id(0)),
        surface_texture(texture_id(4)),
        {},
        surface_texture(texture_id(1)),
        surface_texture(outer_wall_texture_id()),
        surface_texture(wall_top_texture_id())};
    const TileBuilder build(*this, t);
    for (int n = 0; n < FloorSector::surface_count; ++n) {
        Plane* p = t.mesh(n);
        if (p) {
            p->clear();
        } else {
            // A new surface: a mesh of its vertex kind inside a definition
            // around the tile's centre, and the tile's actor over it.
            const float sphere[4] = {t.local_position.x, t.local_position.y,
                                     n == FloorSector::ceiling_tiles ? storey : 0.0f, tile_radius};
            // The vertex kind, 4 for the overlay and 1 for the rest, must match the PlaneVertex
            // type the builder writes.
            p = make_surface(t, t.actors[n], t.actor_defs[n],
                             n == FloorSector::highlight_overlay ? 4 : 1, sphere,
                             textures[n].row ? textures[n].row->head.number : 0, direction,
                             n == FloorSector::floor_tiles);
        }
        if (!p) {
            t.release_surface(n);
            continue;
        }
        set_material(*p, n, textures[n]);
        QuadFill fill(*p);
        switch (n) {
        case FloorSector::floor_tiles:
            build.floor_tiles(fill, textures[n]);
            break;
        case FloorSector::ceiling_tiles:
            build.ceiling_tiles(fill, textures[n]);
            break;
        case FloorSector::highlight_overlay:
            build.overlay(fill);
            break;
        case FloorSector::wall_faces:
            build.wall_faces(fill, textures[n]);
            break;
        case FloorSector::outer_wall_faces:
            build.outer_faces(fill, textures[n]);
            break;
        default:
            build.wall_tops(fill, textures[n]);
            break;
        }
        fill.finish();
        if (fill.dropped)
            std::fprintf(stderr, "Floor %d: a tile's surface %d is full; %d quads left out\n",
                         number, n, fill.dropped);
        if (p->vertex_count == 0) {
            t.release_surface(n);
            continue;
        }
        // The device buffers follow at the mesh's first draw: a tile out of
        // view uploads nothing, a tile built in a slice costs the slice no upload.
        p->invalidate(0xFFFFFFFFu);
        p->update_alpha_flag();
    }
    if (reflection_texture)
        floor_display::reflect_tile(*this, t, true, gloss());
    float wx = position.x, wy = position.y;
    grid_point_to_world(static_cast<float>(t.first_x + 16), static_cast<float>(t.first_y + 16), wx,
                        wy);
    // From here on the centre is an offset in world axes from the floor's position, the form
    // OutdoorFloor stores too.
    t.local_position.x = wx - position.x;
    t.local_position.y = wy - position.y;
    t.built = 1;
}

// Builds again the built tiles that touch the cell range, both ends included. The range must come
// in order: with x1 above x2 only the tile holding x1 would meet it in x.
void Floor::rebuild_area(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // A tile meets the range when the range's start lies in it or the
    // tile's start lies in the range.
    auto meets = [](int32_t first, int32_t a, int32_t b) {
        // With tiles of 32 cells, the range 40 to 70 meets tile 32 by the first test, since 40
        // lies in 32 to 63, and tile 64 by the second, since 64 lies in 40 to 70.
        return (a >= first && a <= first + tile_cells - 1) || (first >= a && first <= b);
    };
    for_each_tile([&](FloorSector& t) {
        if (!t.built || !meets(t.first_x, x1, x2) || !meets(t.first_y, y1, y2))
            return;
        build_sector(&t);
        t.place_in_scene();
    });
    // Rebuilt tiles may carry new actors, so the highlight and the display mode are applied once
    // more.
    set_highlighted(highlighted);
    set_display_mode(game.floor_display_mode);
}

// Makes no surfaces: the tile only gets its offset and its built mark.
void OutdoorFloor::build_sector(FloorSector* tile)
{
    if (!tile)
        return;
    FloorSector& t = *tile;
    float wx = position.x, wy = position.y;
    grid_point_to_world(static_cast<float>(t.first_x + 16), static_cast<float>(t.first_y + 16), wx,
                        wy);
    t.local_position = {wx - position.x, wy - position.y, 0.0f};
    t.built = 1;
}

// ---- textures of the surfaces

int32_t Floor::texture_id(int32_t type) const
{
    const FloorRow* r = row_record();
    switch (type) {
    case 0:
        // The floor's own texture wins, then the row's, then 0 without a row. An own value of 0
        // means unset: with 0 here and 12 in the row the result is 12.
        return floor_texture ? floor_texture : r ? r->floor_texture : 0;
    case 1:
        return inner_wall_texture ? inner_wall_texture : r ? r->inner_wall_texture : 0;
    case 4:
        return ceiling_texture ? ceiling_texture : r ? r->ceiling_texture : 0;
    default:
        return 0;
    }
}

int32_t Floor::outer_wall_texture_id() const
{
    const FloorRow* r = row_record();
    return outer_wall_texture ? outer_wall_texture : r ? r->outer_wall_texture : 0;
}

int32_t Floor::wall_top_texture_id() const
{
    const FloorRow* r = row_record();
    return wall_top_texture ? wall_top_texture : r ? r->wall_top_texture : 0;
}
