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

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/TextureMgr.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "tables/TextureRes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

namespace {

using floor_display::base_colour;

constexpr uint32_t outer_colour = 0xFFC0C0C0u;   // 0.8 of the base grey
constexpr uint32_t overlay_colour = 0x50A0A0A0u; // grey 160 at alpha 80
constexpr float cell = 32.0f;
constexpr float storey = 160.0f;
constexpr float tile_radius = 724.07734f; // half the diagonal of a 1024 x 1024 tile
// Indices are 16-bit and 0xFFFF marks no vertex: a mesh holds 65535 at most.
constexpr int32_t vertex_limit = 0xFFFF;

// The texture record of a surface: its image name and pixel size.
struct SurfaceTexture
{
    const TextureRow* row = nullptr;
    int32_t record = 0;
    int32_t w() const { return row && row->size_x > 0 && row->size_y > 0 ? row->size_x : 0; }
    int32_t h() const { return row && row->size_x > 0 && row->size_y > 0 ? row->size_y : 0; }
};

SurfaceTexture surface_texture(int32_t record)
{
    return {texture_res.row(record), record};
}

// The coordinate of cell c and the step of one cell. With a texture one
// texel is one world unit, each cell starting at the fraction its place
// gives, so that neighbouring tiles join; without one a texture spans
// `cells_without` cells.
struct Coord
{
    float start, step;
};
Coord coord(int32_t c, int32_t size, int32_t cells_without)
{
    if (size > 0)
        return {static_cast<float>((static_cast<int64_t>(c) * 32) % size) /
                    static_cast<float>(size),
                cell / static_cast<float>(size)};
    return {static_cast<float>(c % cells_without) / static_cast<float>(cells_without),
            1.0f / static_cast<float>(cells_without)};
}

// Appends quads of two triangles to one emptied mesh of one material,
// never past the index limit (what does not fit is left out and counted).
// Room is taken in growing chunks and the counts trimmed at the end, so
// that a refill of the same size reallocates nothing.
class QuadFill
{
public:
    static constexpr int32_t max_quads = vertex_limit / 4;

    explicit QuadFill(Plane& p) : p_(p) {}
    int32_t dropped = 0;

    // The four new vertices of the mesh's format, none when the mesh is full.
    template <class V> V* quad(const uint8_t (&tris)[6])
    {
        if (quads_ == max_quads) {
            ++dropped;
            return nullptr;
        }
        if (quads_ == reserved_)
            reserve();
        const auto b = static_cast<uint16_t>(quads_ * 4);
        PlanePrimitive* t = p_.indices + static_cast<ptrdiff_t>(quads_) * 2;
        t[0] = {static_cast<uint16_t>(b + tris[0]), static_cast<uint16_t>(b + tris[1]),
                static_cast<uint16_t>(b + tris[2])};
        t[1] = {static_cast<uint16_t>(b + tris[3]), static_cast<uint16_t>(b + tris[4]),
                static_cast<uint16_t>(b + tris[5])};
        p_.primitive_materials[quads_ * 2] = p_.primitive_materials[quads_ * 2 + 1] = 0;
        return static_cast<V*>(vertices_) + static_cast<ptrdiff_t>(quads_++) * 4;
    }
    // The mesh holds exactly the quads made.
    void finish()
    {
        p_.vertex_count = quads_ * 4;
        p_.primitive_count = quads_ * 2;
    }

private:
    void reserve()
    {
        const int32_t more = std::min(std::max<int32_t>(64, reserved_), max_quads - reserved_);
        p_.add_vertices(more * 4, 0);
        p_.add_triangles(more * 2, 0);
        reserved_ += more;
        vertices_ = p_.vertex_array(p_.vertex_format);
    }

    Plane& p_;
    int32_t quads_ = 0;
    int32_t reserved_ = 0;
    void* vertices_ = nullptr;
};

constexpr uint8_t tris_even[6] = {0, 1, 2, 0, 2, 3};
constexpr uint8_t tris_odd[6] = {0, 1, 3, 1, 2, 3};
constexpr uint8_t tris_ceiling_even[6] = {0, 2, 1, 0, 3, 2};
constexpr uint8_t tris_ceiling_odd[6] = {0, 3, 1, 1, 3, 2};

struct CellFrame
{
    float X, Y; // the cell's low corner in the floor's frame
};

// A horizontal quad over the cell at height z.
void flat_quad(PlaneVertex1* v, CellFrame f, float z, const D3DVECTOR& normal, uint32_t colour,
               Coord u, Coord w)
{
    const float xs[4] = {f.X, f.X + cell, f.X + cell, f.X};
    const float ys[4] = {f.Y, f.Y, f.Y + cell, f.Y + cell};
    const float us[4] = {u.start, u.start + u.step, u.start + u.step, u.start};
    const float vs[4] = {w.start, w.start, w.start + w.step, w.start + w.step};
    for (int i = 0; i < 4; ++i)
        v[i] = PlaneVertex1{{xs[i], ys[i], z}, normal, colour, us[i], vs[i]};
}

// The two ends of a cell's side (bottom corners 0 and 1), its normal, and
// whether u runs the other way along it.
struct Side
{
    float x0, y0, x1, y1;
    D3DVECTOR normal;
    bool reversed;
};
Side side_of(CellFrame f, int32_t s)
{
    switch (s) {
    case 0:
        return {f.X + cell, f.Y, f.X + cell, f.Y + cell, {1.0f, 0.0f, 0.0f}, false};
    case 1:
        return {f.X + cell, f.Y + cell, f.X, f.Y + cell, {0.0f, 1.0f, 0.0f}, true};
    case 2:
        return {f.X, f.Y + cell, f.X, f.Y, {-1.0f, 0.0f, 0.0f}, true};
    default:
        return {f.X, f.Y, f.X + cell, f.Y, {0.0f, -1.0f, 0.0f}, false};
    }
}

// One vertical quad on the side from z0 up to z1; v is 1 at the floor
// and 0 at the storey's top.
void wall_quad(QuadFill& fill, const Side& s, float z0, float z1, uint32_t colour, Coord u)
{
    PlaneVertex1* v = fill.quad<PlaneVertex1>(tris_even);
    if (!v)
        return;
    const float ua = s.reversed ? u.start + u.step : u.start;
    const float ub = s.reversed ? u.start : u.start + u.step;
    const float v0 = 1.0f - z0 / storey;
    const float v1 = 1.0f - z1 / storey;
    v[0] = PlaneVertex1{{s.x0, s.y0, z0}, s.normal, colour, ua, v0};
    v[1] = PlaneVertex1{{s.x1, s.y1, z0}, s.normal, colour, ub, v0};
    v[2] = PlaneVertex1{{s.x1, s.y1, z1}, s.normal, colour, ub, v1};
    v[3] = PlaneVertex1{{s.x0, s.y0, z1}, s.normal, colour, ua, v1};
}

// A whole height, 0 .. 160, of an item definition's box value.
float opening_height(float value)
{
    return std::clamp(std::trunc(value), 0.0f, storey);
}

// Missing fallback definitions are reported once each: the wall stands plain.
void report_missing(const char* code)
{
    static bool told[3] = {};
    const int i = code[0] == 'D' ? 0 : code[4] == 'W' ? 1 : 2;
    if (told[i])
        return;
    told[i] = true;
    std::fprintf(stderr, "Floor walls: no item \"%s\"; its openings show as plain walls\n", code);
}

class TileBuilder
{
public:
    TileBuilder(const Floor& f, const FloorSector& t) : f_(f), x0_(t.first_x), y0_(t.first_y) {}

    template <class Each> void each_cell(Each each) const
    {
        const int32_t xe = std::min(x0_ + Floor::tile_cells, f_.width);
        const int32_t ye = std::min(y0_ + Floor::tile_cells, f_.height);
        for (int32_t y = y0_; y < ye; ++y)
            for (int32_t x = x0_; x < xe; ++x)
                each(x, y, frame(x, y));
    }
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
                const Coord u = coord(s == 0 || s == 2 ? y : x, t.w(), 2);
                float bottom = 0.0f, top = storey;
                if (!opening(k, x, y, bottom, top)) {
                    // A plain wall: eight bands, so that light varies up the wall.
                    for (int b = 0; b < 8; ++b)
                        wall_quad(fill, side, b * 20.0f, (b + 1) * 20.0f, base_colour, u);
                    continue;
                }
                if (k == 2)
                    wall_quad(fill, side, 0.0f, bottom, base_colour, u);
                wall_quad(fill, side, top, storey, base_colour, u);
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
    // The opening of a door (3), lift door (4) or window (2) side: the
    // window's bottom and the top of either; false for a plain wall.
    bool opening(int32_t k, int32_t x, int32_t y, float& bottom, float& top) const
    {
        if (k != 2 && k != 3 && k != 4)
            return false;
        const int32_t type = k == 3   ? f_.door_item_type(x, y)
                             : k == 4 ? f_.lift_door_item_type(x, y)
                                      : f_.window_item_type_at(x, y);
        const ItemDef* d = item_res.row(type);
        if (!d) {
            report_missing(k == 3 ? "Door_Cla01" : k == 4 ? "TESTLIFTDOOR" : "TESTWINDOW");
            return false;
        }
        bottom = opening_height(d->box[2]);
        top = opening_height(d->box[5]);
        return true;
    }

    const Floor& f_;
    int32_t x0_, y0_;
};

// The material of a fresh fill: one range, its texture loaded by the
// record's image name (none when the record or the image is missing).
void set_material(Plane& p, int n, const SurfaceTexture& t)
{
    const int32_t m = p.add_materials(1);
    PlaneMaterial& mat = p.materials[m];
    if (n == FloorSector::highlight_overlay) {
        mat.shading_kind = floor_display::shading_overlay;
        mat.blend_mode = floor_display::blend_overlay;
        mat.pass = floor_display::overlay_pass;
        mat.options |= floor_display::overlay_options;
        return;
    }
    mat.blend_mode = floor_display::blend_surface;
    if (t.row) {
        Texture* tex = texture_mgr.load(t.row->code, TextureMgr::load_plain, 0, 0);
        mat.set_texture(0, tex);
        if (tex)
            texture_mgr.release(tex);
    }
}

} // namespace

void Floor::build_sector(FloorSector* tile)
{
    if (!tile)
        return;
    FloorSector& t = *tile;
    const float half_w = static_cast<float>(width) / 2.0f;
    const float half_h = static_cast<float>(height) / 2.0f;
    t.local_position = {(static_cast<float>(t.first_x + 16) - half_w) * cell,
                        (static_cast<float>(t.first_y + 16) - half_h) * cell, 0.0f};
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
            auto* plane = new Plane(n == FloorSector::highlight_overlay ? 4 : 1, 0);
            plane->init(0, 0, 0, 1);
            auto* def = new ActorDef();
            const float sphere[4] = {t.local_position.x, t.local_position.y,
                                     n == FloorSector::ceiling_tiles ? storey : 0.0f, tile_radius};
            def->create_from_plane(plane, sphere);
            auto* a = new Actor();
            a->def = def;
            a->build_parts();
            a->owner = &t;
            a->owner_tag = textures[n].row ? textures[n].row->head.number : 0;
            // Its mesh is its own: the definition's stays empty.
            a->draw_alone = 1;
            if (a->main_plane)
                a->main_plane->clear();
            a->set_position(t.position);
            a->set_angle_1(direction);
            if (n == FloorSector::floor_tiles) {
                // Marked for the stencil pass of the planar reflection.
                a->set_stencil_mark(true);
                a->shadow_level = 0;
                a->shadow_level_2 = 10;
            }
            t.actors[n] = a;
            t.actor_defs[n] = def;
            p = a->main_plane;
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
    t.local_position.x = wx - position.x;
    t.local_position.y = wy - position.y;
    t.built = 1;
}

void Floor::rebuild_area(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    // A tile meets the range when the range's start lies in it or the
    // tile's start lies in the range.
    auto meets = [](int32_t first, int32_t a, int32_t b) {
        return (a >= first && a <= first + tile_cells - 1) || (first >= a && first <= b);
    };
    for_each_tile([&](FloorSector& t) {
        if (!t.built || !meets(t.first_x, x1, x2) || !meets(t.first_y, y1, y2))
            return;
        build_sector(&t);
        t.place_in_scene();
    });
    set_highlighted(highlighted);
    set_display_mode(display_mode);
}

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
