// What the surface builders of floors, rooms and room areas share: the
// texture record of a surface, texture coordinates by cell, the quad
// writer over one mesh, the flat and wall quads of a cell, the heights of
// door and window openings and the material of a fresh fill.
#pragma once

#include "floors/Floor.h"
#include "floors/FloorDisplay.h"

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/GameObject.h"
#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/TextureMgr.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "tables/TextureRes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace surface_fill {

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

inline SurfaceTexture surface_texture(int32_t record)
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
inline Coord coord(int32_t c, int32_t size, int32_t cells_without)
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
inline void flat_quad(PlaneVertex1* v, CellFrame f, float z, const D3DVECTOR& normal,
                      uint32_t colour, Coord u, Coord w)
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
inline Side side_of(CellFrame f, int32_t s)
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
inline void wall_quad(QuadFill& fill, const Side& s, float z0, float z1, uint32_t colour, Coord u)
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
inline float opening_height(float value)
{
    return std::clamp(std::trunc(value), 0.0f, storey);
}

// Missing fallback definitions are reported once each: the wall stands plain.
inline void report_missing(const char* code)
{
    static bool told[3] = {};
    const int i = code[0] == 'D' ? 0 : code[4] == 'W' ? 1 : 2;
    if (told[i])
        return;
    told[i] = true;
    std::fprintf(stderr, "Walls: no item \"%s\"; its openings show as plain walls\n", code);
}

// The opening of a door (3), lift door (4) or window (2) side: the
// window's bottom and the top of either; false for a plain wall.
inline bool wall_opening(const Floor& f, int32_t k, int32_t x, int32_t y, float& bottom, float& top)
{
    if (k != 2 && k != 3 && k != 4)
        return false;
    const int32_t type = k == 3   ? f.door_item_type(x, y)
                         : k == 4 ? f.lift_door_item_type(x, y)
                                  : f.window_item_type_at(x, y);
    const ItemDef* d = item_res.row(type);
    if (!d) {
        report_missing(k == 3 ? "Door_Cla01" : k == 4 ? "TESTLIFTDOOR" : "TESTWINDOW");
        return false;
    }
    bottom = opening_height(d->box[2]);
    top = opening_height(d->box[5]);
    return true;
}

// The material of a fresh fill: one range, its texture loaded by the
// record's image name (none when the record or the image is missing).
inline void set_surface_material(Plane& p, bool overlay, const SurfaceTexture& t)
{
    const int32_t m = p.add_materials(1);
    PlaneMaterial& mat = p.materials[m];
    if (overlay) {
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

// The quads of one wall face of kind k: a plain wall of eight bands, so
// that light varies up the wall; with its opening, a window's wall below
// its bottom and any opening's wall above its top.
inline void face_bands(QuadFill& fill, const Side& side, Coord u, int32_t k, bool open,
                       float bottom, float top)
{
    if (!open) {
        for (int b = 0; b < 8; ++b)
            wall_quad(fill, side, b * 20.0f, (b + 1) * 20.0f, base_colour, u);
        return;
    }
    if (k == 2)
        wall_quad(fill, side, 0.0f, bottom, base_colour, u);
    wall_quad(fill, side, top, storey, base_colour, u);
}

// The coordinate of index i of a block whose first index is i0: the start
// the block's place gives, then one step per cell, so that a texture runs
// on across a room's ring and from block to block without a seam.
inline Coord block_coord(int32_t i0, int32_t i, int32_t size, int32_t cells_without)
{
    const Coord first = coord(i0, size, cells_without);
    return {first.start + static_cast<float>(i - i0) * first.step, first.step};
}

// The cells of one block of 32 x 32 of a rectangle of w x h cells (a room
// with its wall ring, a room area with its border), in the rectangle's
// frame centred on its middle; (fx, fy) is the floor cell of its cell (0, 0).
class BlockCells
{
public:
    static constexpr int32_t flat_cells_without = 8;
    static constexpr int32_t wall_cells_without = 2;

    BlockCells(int32_t first_x, int32_t first_y, int32_t w, int32_t h, int32_t fx, int32_t fy)
        : x0_(first_x), y0_(first_y), w_(w), h_(h), fx_(fx), fy_(fy)
    {}

    // Each cell (j, i) of the block with the floor cell it is and its
    // frame; without the ring, only the inner cells.
    template <class Each> void each_cell(bool ring, Each each) const
    {
        for (int32_t i = y0_; i < y0_ + Floor::tile_cells && i < h_; ++i)
            for (int32_t j = x0_; j < x0_ + Floor::tile_cells && j < w_; ++j) {
                if (!ring && (i == 0 || j == 0 || i >= h_ - 1 || j >= w_ - 1))
                    continue;
                each(fx_ + j, fy_ + i, j, i,
                     CellFrame{(static_cast<float>(j) - static_cast<float>(w_) / 2.0f) * cell,
                               (static_cast<float>(i) - static_cast<float>(h_) / 2.0f) * cell});
            }
    }
    // Floor, ceiling or cover quads of the inner cells where has (x, y)
    // holds, their diagonals alternating; a ceiling winds the other way.
    template <class Has>
    void flat(QuadFill& fill, Has has, float z, const D3DVECTOR& normal, uint32_t colour,
              bool ceiling, int32_t tw, int32_t th) const
    {
        each_cell(false, [&](int32_t x, int32_t y, int32_t j, int32_t i, CellFrame fr) {
            if (!has(x, y))
                return;
            const bool even = (i + j) % 2 == 0;
            const uint8_t(&tris)[6] = ceiling ? (even ? tris_ceiling_even : tris_ceiling_odd)
                                              : (even ? tris_even : tris_odd);
            if (PlaneVertex1* v = fill.quad<PlaneVertex1>(tris))
                flat_quad(v, fr, z, normal, colour, block_coord(x0_, j, tw, flat_cells_without),
                          block_coord(y0_, i, th, flat_cells_without));
        });
    }
    // The translucent overlay, its texture repeating every 10 floor cells
    // in step with the floor's own grid.
    template <class Has> void overlay(QuadFill& fill, Has has) const
    {
        each_cell(false, [&](int32_t x, int32_t y, int32_t j, int32_t i, CellFrame fr) {
            if (!has(x, y))
                return;
            PlaneVertex4* v = fill.quad<PlaneVertex4>(tris_even);
            if (!v)
                return;
            const Coord u = block_coord(x0_ + fx_, j + fx_, 0, 10);
            const Coord w = block_coord(y0_ + fy_, i + fy_, 0, 10);
            const float xs[4] = {fr.X, fr.X + cell, fr.X + cell, fr.X};
            const float ys[4] = {fr.Y, fr.Y, fr.Y + cell, fr.Y + cell};
            const float us[4] = {u.start, u.start + u.step, u.start + u.step, u.start};
            const float vs[4] = {w.start, w.start, w.start + w.step, w.start + w.step};
            for (int k = 0; k < 4; ++k)
                v[k] = PlaneVertex4{{xs[k], ys[k], 1.0f}, overlay_colour, us[k], vs[k]};
        });
    }
    // The wall faces of every cell by kind (x, y, side): 1 a wall of eight
    // bands, 2 a window, 3 a door leaving their openings.
    template <class Kind> void walls(QuadFill& fill, const Floor* f, Kind kind, int32_t tw) const
    {
        each_cell(true, [&](int32_t x, int32_t y, int32_t j, int32_t i, CellFrame fr) {
            for (int32_t s = 0; s < 4; ++s) {
                const int32_t k = kind(x, y, s);
                if (k == 0)
                    continue;
                const Side side = side_of(fr, s);
                const Coord u = s == 0 || s == 2 ? block_coord(y0_, i, tw, wall_cells_without)
                                                 : block_coord(x0_, j, tw, wall_cells_without);
                float bottom = 0.0f, top = storey;
                const bool open = k != 1 && f && wall_opening(*f, k, x, y, bottom, top);
                face_bands(fill, side, u, k, open, bottom, top);
            }
        });
    }

private:
    int32_t x0_, y0_, w_, h_, fx_, fy_;
};

// A new surface of a block: a mesh of the vertex format inside a
// definition of the bounding sphere (x, y, z, radius), and the block's
// actor over it at the block's position, turned by the direction; the
// texture record kept as its tag. Floor and wall actors are marked for
// the stencil pass of the planar reflection. The actor's mesh, or none.
inline Plane* make_surface(GameObject& owner, Actor*& slot, ActorDef*& def_slot, int format,
                           const float (&sphere)[4], int32_t tag, float direction, bool stencil)
{
    auto* plane = new Plane(format, 0);
    plane->init(0, 0, 0, 1);
    auto* def = new ActorDef();
    def->create_from_plane(plane, sphere);
    auto* a = new Actor();
    a->def = def;
    a->build_parts();
    a->owner = &owner;
    a->owner_tag = tag;
    // Its mesh is its own: the definition's stays empty.
    a->draw_alone = 1;
    if (a->main_plane)
        a->main_plane->clear();
    a->set_position(owner.position);
    a->set_angle_1(direction);
    if (stencil) {
        a->set_stencil_mark(true);
        a->shadow_level = 0;
        a->shadow_level_2 = 10;
    }
    slot = a;
    def_slot = def;
    return a->main_plane;
}

} // namespace surface_fill
