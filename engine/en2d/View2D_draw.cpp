/*
 * Turns screen-space drawing requests into vertices and primitives appended to a layer, which is a
 * Plane. The drawing methods check the texture, work out corners and texture coordinates, then
 * call reserve, which finds room and a material run, and finally write through the Added it fills
 * in. Texture, sprite, outline and panel calls all narrow down to draw_quad, after sprite records
 * have been resolved to a rectangle of their texture. Pixel positions become layer positions by
 * subtracting half the screen size, so the origin is the screen centre. Rectangle ends are
 * inclusive, and -1 stands for a default edge where source rectangles or end corners are optional.
 */
#include "en2d/BmpRes.h"
#include "en2d/View2D.h"

#include "d3dx9/D3DX9Math.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float two_pi = 6.2831855f;
constexpr float pi = 3.1415927f;
// The odd multiples of a quarter pi are the borders between the four sides of the box in draw_pie.
constexpr float quarter_pi = 0.7853982f;
constexpr float three_quarter_pi = 2.3561945f;
constexpr float five_quarter_pi = 3.9269907f;
constexpr float seven_quarter_pi = 5.497787f;

// These tables are indexed by the small operation numbers the callers pass. Entry 0 is also the
// fallback for a number out of range, and it is not zero in any of the three.
constexpr int32_t colour_codes[5] = {2, 1, 0, 3, 4};
constexpr int32_t alpha_codes[5] = {0x20, 0x10, 0, 0x30, 0x40};
constexpr int32_t filter_groups[5] = {2, 1, 4, 5, 6};

const Color white{255, 255, 255, 255};

// An index outside 0 to 4 falls back to entry 0 instead of failing, so a colour operation of 7
// gives the same code 2 as operation 0.
int32_t table_at(const int32_t (&table)[5], int16_t i)
{
    return table[i >= 0 && i < 5 ? i : 0];
}

// The vertex keeps the colour with red and blue exchanged.
uint32_t vertex_colour(const Color& c)
{
    // Alpha takes the top byte, then red, green and blue: r 255, g 128, b 0, a 255 packs to
    // 0xFFFF8000. The casts come before the shifts so that a high alpha does not shift into the
    // sign bit of an int.
    return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

// Null counts as not ready here. Methods that also draw untextured shapes test the pointer
// themselves, because for them null is a valid request.
bool texture_ready(const Texture* t)
{
    return t && t->is_ready();
}

// Texture coordinates of the first and last edge, as fractions of the texture size. The zero
// defaults are what an untextured shape gets.
struct TexRect
{
    float u0 = 0.0f, v0 = 0.0f, u1 = 0.0f, v1 = 0.0f;
};

// Converts an inclusive texel rectangle to texture coordinates, with -1 selecting the texture's
// own edge. The size test comes first because both sizes are divisors.
TexRect tex_rect(const Texture* t, int16_t sx0, int16_t sy0, int16_t sx1, int16_t sy1)
{
    TexRect r;
    if (!t || t->width <= 0 || t->height <= 0)
        return r;
    const float tw = float(t->width), th = float(t->height);
    r.u0 = sx0 == -1 ? 0.0f : float(sx0) / tw;
    r.v0 = sy0 == -1 ? 0.0f : float(sy0) / th;
    // The last texel is included, hence the + 1: on a texture 64 wide, texels 16 to 31 give u from
    // 0.25 to 0.5.
    r.u1 = sx1 == -1 ? 1.0f : float(sx1 + 1) / tw;
    r.v1 = sy1 == -1 ? 1.0f : float(sy1 + 1) / th;
    return r;
}

// Material for untextured points, lines and triangles. It takes no parameters, so a run of such
// calls on one layer can share a single material entry in reserve.
PlaneMaterial plain_material()
{
    PlaneMaterial m;
    m.init();
    m.pass = 2;
    m.blend_mode = 3;
    m.shading_kind = 0x10000;
    m.filter_group = 2;
    return m;
}

// Builds the material for textured or plain quads. The two operation codes occupy separate bits,
// so they can be combined with or: colour_op 0 and alpha_op 1 give 0x10012. The blend value is
// stored as passed, without a table lookup.
PlaneMaterial quad_material(Texture* texture, int16_t blend, int16_t colour_op, int16_t alpha_op,
                            int16_t filter)
{
    PlaneMaterial m;
    m.init();
    m.pass = 2;
    m.blend_mode = blend;
    m.shading_kind = 0x10000 | table_at(colour_codes, colour_op) | table_at(alpha_codes, alpha_op);
    m.filter_group = table_at(filter_groups, filter);
    // No reference is taken here: the plane's copy takes its own.
    m.textures[0] = texture;
    return m;
}

struct Spot
{
    float x, y;
};

} // namespace

// Room for nv vertices and nt primitives in the layer, with the material
// run to use; false (nothing added) when the layer is full or missing.
bool View2D::reserve(int layer_no, int32_t nv, int32_t nt, const PlaneMaterial& m, Added& out)
{
    // Both limits are tested before anything is added, so a refused request leaves the layer
    // unchanged and the caller can simply return 0.
    Plane* p = layer(layer_no);
    if (!p)
        return false;
    if (p->vertex_count + nv > max_layer_vertices || p->primitive_count + nt > max_layer_triangles)
        return false;
    int32_t mi;
    // Only the last material is compared. Consecutive shapes with equal materials share one entry,
    // while the sequence A, B, A creates three.
    if (p->material_count > 0 && p->materials[p->material_count - 1].equals(m)) {
        mi = p->material_count - 1;
    } else {
        mi = p->add_materials(1);
        p->materials[mi].copy(m);
    }
    out.plane = p;
    out.material = static_cast<uint16_t>(mi);
    // The old counts become the bases of the new block. Indices are later narrowed to 16 bits, so
    // max_layer_vertices must not exceed 65536.
    out.first_vertex = p->add_vertices(nv, 31);
    out.first_primitive = p->add_triangles(nt, 7);
    // The pointer is fetched after add_vertices, so it refers to the array that already holds the
    // new block. Fill it before anything else is added to the layer.
    out.vertices = static_cast<PlaneVertex4*>(p->vertex_array(4)) + out.first_vertex;
    p->invalidate(Plane::changed_materials | Plane::changed_vertices | Plane::changed_primitives);
    return true;
}

// All arguments are relative to the reserved block: i counts from its first primitive, and a, b
// and c from its first vertex. Nothing checks them here, so callers must stay within the counts
// they gave to reserve.
void View2D::Added::triangle(int32_t i, int a, int b, int c) const
{
    plane->set_triangle(first_primitive + i, material, static_cast<uint16_t>(first_vertex + a),
                        static_cast<uint16_t>(first_vertex + b),
                        static_cast<uint16_t>(first_vertex + c));
}

// A point uses one vertex and one primitive slot. Unlike a quad it is not widened by half a pixel;
// on a screen 640 wide, x 320 lands exactly on 0.
int View2D::draw_point(int16_t x, int16_t y, int layer_no, const Color& colour)
{
    Added a;
    if (!reserve(layer_no, 1, 1, plain_material(), a))
        return 0;
    const float hw = float(screen_width()) / 2.0f, hh = float(screen_height()) / 2.0f;
    a.vertices[0] = {{float(x) - hw, float(y) - hh, 0.0f}, vertex_colour(colour), 0.0f, 0.0f};
    a.plane->set_point(a.first_primitive, a.material, static_cast<uint16_t>(a.first_vertex));
    return 1;
}

int View2D::draw_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int layer_no, const Color& c0,
                      const Color& c1)
{
    // Direct3D leaves out the last pixel of a line, so the end is drawn as a separate point in its
    // own colour. The return value reports the line alone.
    draw_point(x1, y1, layer_no, c1);
    Added a;
    if (!reserve(layer_no, 2, 1, plain_material(), a))
        return 0;
    const float hw = float(screen_width()) / 2.0f, hh = float(screen_height()) / 2.0f;
    a.vertices[0] = {{float(x0) - hw, float(y0) - hh, 0.0f}, vertex_colour(c0), 0.0f, 0.0f};
    a.vertices[1] = {{float(x1) - hw, float(y1) - hh, 0.0f}, vertex_colour(c1), 1.0f, 0.0f};
    a.plane->set_line(a.first_primitive, a.material, static_cast<uint16_t>(a.first_vertex),
                      static_cast<uint16_t>(a.first_vertex + 1));
    return 1;
}

// The corners are stored in the caller's order but indexed as 0, 2, 1. Corners given clockwise on
// screen therefore get the same winding as the triangles of draw_quad.
int View2D::draw_triangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                          int layer_no, const Color& c0, const Color& c1, const Color& c2)
{
    Added a;
    if (!reserve(layer_no, 3, 1, plain_material(), a))
        return 0;
    float xs[3] = {float(x0), float(x1), float(x2)};
    float ys[3] = {float(y0), float(y1), float(y2)};
    // Widened by half a pixel at the extremes so the edge pixels are covered.
    auto widen = [](float(&v)[3]) {
        // The extremes are taken before the loop changes any value, so every comparison is against
        // the original corners. With x values 10, 20 and 15 the result is 9.5, 20.5 and 15.
        const float lo = std::min({v[0], v[1], v[2]}), hi = std::max({v[0], v[1], v[2]});
        for (float& c : v) {
            // The lowest value is tested first, so when all three are equal they all move down by
            // half a pixel together.
            if (c == lo)
                c -= 0.5f;
            else if (c == hi)
                c += 0.5f;
        }
    };
    widen(xs);
    widen(ys);
    const float hw = float(screen_width()) / 2.0f, hh = float(screen_height()) / 2.0f;
    const Color* cs[3] = {&c0, &c1, &c2};
    const float uv[3][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 3; ++i)
        a.vertices[i] = {{xs[i] - hw, ys[i] - hh, 0.0f}, vertex_colour(*cs[i]), uv[i][0], uv[i][1]};
    a.triangle(0, 0, 2, 1);
    return 1;
}

// Draws an inclusive pixel rectangle, optionally textured and rotated. A null texture is allowed
// and gives a plain coloured quad, while one that is present but not ready draws nothing.
int View2D::draw_quad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int layer_no,
                      const Color& colour, Texture* texture, int16_t blend, int16_t colour_op,
                      int16_t alpha_op, int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1,
                      int16_t sy1, float angle)
{
    if (texture && !texture->is_ready())
        return 0;
    const float hw = float(screen_width()) / 2.0f, hh = float(screen_height()) / 2.0f;
    // Both ends are inclusive, so each edge moves out by half a pixel: x 10 to 19 spans 9.5 to
    // 19.5, which is ten pixels wide.
    const float left = float(x0) - 0.5f - hw, right = float(x1) + 0.5f - hw;
    const float top = float(y0) - 0.5f - hh, bottom = float(y1) + 0.5f - hh;
    const TexRect t = tex_rect(texture, sx0, sy0, sx1, sy1);
    Added a;
    if (!reserve(layer_no, 4, 2, quad_material(texture, blend, colour_op, alpha_op, filter), a))
        return 0;
    Spot c[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    // Only a positive angle, in radians, rotates the quad; otherwise it stays aligned with the
    // screen. The corners are turned in place before they are written, and the texture coordinates
    // stay attached to them.
    if (angle > 0.0f) {
        // The centre is cut to a whole number: edges at -310.5 and -300.5 average -305.5, and the
        // pivot becomes -305.
        const float cx = std::trunc((left + right) / 2.0f), cy = std::trunc((top + bottom) / 2.0f);
        const float cs = std::cos(angle), sn = std::sin(angle);
        for (Spot& s : c) {
            const float dx = s.x - cx, dy = s.y - cy;
            // With y growing downwards, a quarter turn takes a corner on the right to the bottom,
            // so positive angles turn clockwise on screen.
            s = {cx + dx * cs - dy * sn, cy + dx * sn + dy * cs};
        }
    }
    const uint32_t col = vertex_colour(colour);
    const float uv[4][2] = {{t.u0, t.v0}, {t.u1, t.v0}, {t.u1, t.v1}, {t.u0, t.v1}};
    for (int i = 0; i < 4; ++i)
        a.vertices[i] = {{c[i].x, c[i].y, 0.0f}, col, uv[i][0], uv[i][1]};
    // The corners run clockwise from the top left, and the two triangles share the diagonal from
    // top right to bottom left with the same winding.
    a.triangle(0, 0, 3, 1);
    a.triangle(1, 1, 3, 2);
    return 1;
}

int View2D::draw_outline(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int layer_no,
                         const Color& colour, int16_t t, Texture* texture, int16_t colour_op,
                         int16_t alpha_op, int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1,
                         int16_t sy1, float angle)
{
    // The four bars meet like a pinwheel and never overlap, so a translucent colour is not blended
    // twice at the corners. For a box 0 to 9 with t 2: top (0,0)-(7,1), left (0,2)-(1,9), bottom
    // (2,8)-(9,9), right (8,0)-(9,7).
    const int16_t bars[4][4] = {
        {x0, y0, int16_t(x1 - t), int16_t(y0 + t - 1)},
        {x0, int16_t(y0 + t), int16_t(x0 + t - 1), y1},
        {int16_t(x0 + t), int16_t(y1 - t + 1), x1, y1},
        {int16_t(x1 - t + 1), y0, x1, int16_t(y1 - t)},
    };
    // Stops at the first bar that cannot be drawn; bars already added stay in the layer.
    for (const auto& b : bars)
        if (!draw_quad(b[0], b[1], b[2], b[3], layer_no, colour, texture, 3, colour_op, alpha_op,
                       filter, sx0, sy0, sx1, sy1, angle))
            return 0;
    return 1;
}

// Draws a texture, or part of it, at its own size unless an end corner is given. Here the texture
// is required, because its size supplies the defaults.
int View2D::draw_texture(int16_t x, int16_t y, int layer_no, Texture* texture, const Color& colour,
                         int16_t colour_op, int16_t alpha_op, int16_t filter, int16_t sx0,
                         int16_t sy0, int16_t sx1, int16_t sy1, float angle, int16_t x1, int16_t y1)
{
    if (!texture_ready(texture))
        return 0;
    const int32_t ex0 = sx0 == -1 ? 0 : sx0, ey0 = sy0 == -1 ? 0 : sy0;
    const int32_t ex1 = sx1 == -1 ? texture->width - 1 : sx1;
    const int32_t ey1 = sy1 == -1 ? texture->height - 1 : sy1;
    // The difference of two inclusive ends is kept inclusive: source texels 16 to 31 put the right
    // edge at x + 15, so one texel covers one pixel.
    if (x1 == -1)
        x1 = static_cast<int16_t>(x + (ex1 - ex0));
    if (y1 == -1)
        y1 = static_cast<int16_t>(y + (ey1 - ey0));
    return draw_quad(x, y, x1, y1, layer_no, colour, texture, 3, colour_op, alpha_op, filter, sx0,
                     sy0, sx1, sy1, angle);
}

// Looks up the record by name and its texture through the texture manager, then leaves the
// geometry to draw_sprite_def. A missing name, record or texture draws nothing and returns 0.
int View2D::draw_sprite(int16_t x, int16_t y, int layer_no, const char* name, const BmpRes* res,
                        const Color& colour, int16_t blend, int16_t colour_op, int16_t alpha_op,
                        int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1, int16_t sy1,
                        float angle, int16_t x1, int16_t y1)
{
    if (!name || !res || !res->loaded)
        return 0;
    const SpriteRecord* s = res->find_sprite(name);
    if (!s)
        return 0;
    Texture* t = texture_mgr.find(s->texture);
    if (!texture_ready(t))
        return 0;
    return draw_sprite_def(x, y, layer_no, s, t, colour, blend, colour_op, alpha_op, filter, sx0,
                           sy0, sx1, sy1, angle, x1, y1);
}

// Turns a source rectangle relative to the sprite into one relative to the whole texture, in
// place. The result is ready for tex_rect, so it must be applied only once to a given rectangle.
bool View2D::sprite_source(const SpriteRecord* s, const Texture* t, int16_t& sx0, int16_t& sy0,
                           int16_t& sx1, int16_t& sy1)
{
    if (!s)
        return false;
    const int32_t tw = t ? t->width : 0, th = t ? t->height : 0;
    // An edge of -1 in the record means the edge of the texture, so a sprite can cover a whole
    // texture without storing its size.
    const int32_t l = s->left == -1 ? 0 : s->left, tp = s->top == -1 ? 0 : s->top;
    const int32_t r = s->right == -1 ? tw - 1 : s->right;
    const int32_t b = s->bottom == -1 ? th - 1 : s->bottom;
    // Given offsets all count from the sprite's left and top, the end ones too. For a sprite from
    // 32 to 63, sx0 4 with sx1 -1 gives 36 to 63, and sx1 11 gives 43 as the end.
    const int32_t e0 = sx0 == -1 ? l : l + sx0, f0 = sy0 == -1 ? tp : tp + sy0;
    const int32_t e1 = sx1 == -1 ? r : l + sx1, f1 = sy1 == -1 ? b : tp + sy1;
    sx0 = static_cast<int16_t>(e0);
    sy0 = static_cast<int16_t>(f0);
    sx1 = static_cast<int16_t>(e1);
    sy1 = static_cast<int16_t>(f1);
    return true;
}

int View2D::draw_sprite_def(int16_t x, int16_t y, int layer_no, const SpriteRecord* sprite,
                            Texture* texture, const Color& colour, int16_t blend, int16_t colour_op,
                            int16_t alpha_op, int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1,
                            int16_t sy1, float angle, int16_t x1, int16_t y1)
{
    // This has to precede the size defaults below: until the rectangle is resolved, its -1 entries
    // are markers and cannot be subtracted.
    if (!sprite_source(sprite, texture, sx0, sy0, sx1, sy1))
        return 0;
    if (x1 == -1)
        x1 = static_cast<int16_t>(x + (sx1 - sx0));
    if (y1 == -1)
        y1 = static_cast<int16_t>(y + (sy1 - sy0));
    return draw_quad(x, y, x1, y1, layer_no, colour, texture, blend, colour_op, alpha_op, filter,
                     sx0, sy0, sx1, sy1, angle);
}

// Works like draw_sprite, but treats the destination as design coordinates that scale_rect
// converts for the given design size. The blend value is fixed at 3.
int View2D::draw_sprite_scaled(int16_t x, int16_t y, int layer_no, const char* name,
                               const BmpRes* res, const Color& colour, int16_t colour_op,
                               int16_t alpha_op, int16_t filter, int16_t sx0, int16_t sy0,
                               int16_t sx1, int16_t sy1, float angle, int16_t x1, int16_t y1,
                               int16_t design_w, int16_t design_h)
{
    if (!name || !res || !res->loaded)
        return 0;
    const SpriteRecord* s = res->find_sprite(name);
    if (!s)
        return 0;
    Texture* t = texture_mgr.find(s->texture);
    if (!texture_ready(t) || !sprite_source(s, t, sx0, sy0, sx1, sy1))
        return 0;
    // The default end corner is set in design units, before scaling, so a sprite drawn at its own
    // size is scaled together with its position.
    if (x1 == -1)
        x1 = static_cast<int16_t>(x + (sx1 - sx0));
    if (y1 == -1)
        y1 = static_cast<int16_t>(y + (sy1 - sy0));
    float fx, fy;
    int16_t a0, b0, a1, b1;
    scale_rect(x, y, x1, y1, fx, fy, a0, b0, a1, b1, design_w, design_h);
    return draw_quad(a0, b0, a1, b1, layer_no, colour, t, 3, colour_op, alpha_op, filter, sx0, sy0,
                     sx1, sy1, angle);
}

// Fits nine sprites, numbered row by row from the top left, into a rectangle. The corners keep
// their own size while the edges and centre stretch between them. Returns the number of pieces
// drawn, so a partly missing set still gives a non-zero result.
int View2D::draw_nine_patch(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int layer_no,
                            const char* base, const BmpRes* res, const Color& colour,
                            int16_t colour_op, int16_t alpha_op, int16_t filter, float angle)
{
    if (!base || !res || !res->loaded)
        return 0;
    char names[9][16];
    const SpriteRecord* s[9];
    for (int i = 0; i < 9; ++i) {
        // Only the first eight characters of the base are used, which together with the digit and
        // the terminator fits the 16 byte buffer.
        std::snprintf(names[i], sizeof names[i], "%.8s%d", base, i);
        s[i] = res->find_sprite(names[i]);
    }
    // Inclusive destination of one piece; set stays false when the piece has no place because a
    // sprite it depends on is missing.
    struct R
    {
        bool set = false;
        int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    } r[9];
    auto corner = [&](int i, int32_t left, int32_t top) {
        if (s[i])
            r[i] = {true, left, top, left + s[i]->width - 1, top + s[i]->height - 1};
    };
    corner(0, x0, y0);
    // The test is needed here as well as in the lambda, because the arguments read the sprite's
    // size before the lambda runs.
    if (s[2])
        corner(2, x1 - s[2]->width + 1, y0);
    if (s[6])
        corner(6, x0, y1 - s[6]->height + 1);
    if (s[8])
        corner(8, x1 - s[8]->width + 1, y1 - s[8]->height + 1);
    // A stretched piece is placed only when both of its neighbouring corners are. The arguments
    // may read an unset corner, but those are zeros and are then discarded.
    auto between = [&](int i, int a, int b, int32_t rx0, int32_t ry0, int32_t rx1, int32_t ry1) {
        if (r[a].set && r[b].set)
            r[i] = {true, rx0, ry0, rx1, ry1};
    };
    // With x from 0 to 99 and corners 8 wide, corner 0 takes 0 to 7, corner 2 takes 92 to 99, and
    // the top edge fills 8 to 91.
    between(1, 0, 2, r[0].x1 + 1, r[0].y0, r[2].x0 - 1, r[2].y1);
    between(3, 0, 6, r[0].x0, r[0].y1 + 1, r[6].x1, r[6].y0 - 1);
    between(5, 2, 8, r[2].x0, r[2].y1 + 1, r[8].x1, r[8].y0 - 1);
    between(7, 6, 8, r[6].x1 + 1, r[6].y0, r[8].x0 - 1, r[8].y1);
    between(4, 0, 8, r[0].x1 + 1, r[0].y1 + 1, r[8].x0 - 1, r[8].y0 - 1);
    int drawn = 0;
    for (int i = 0; i < 9; ++i) {
        // Inverted rectangles arise when the corners leave no room between them; the stretched
        // piece is then dropped.
        if (!r[i].set || r[i].x1 < r[i].x0 || r[i].y1 < r[i].y0)
            continue;
        drawn += draw_sprite(int16_t(r[i].x0), int16_t(r[i].y0), layer_no, names[i], res, colour, 3,
                             colour_op, alpha_op, filter, -1, -1, -1, -1, angle, int16_t(r[i].x1),
                             int16_t(r[i].y1));
    }
    return drawn;
}

// The quad of one segment; a segment without length has no direction and
// becomes a quad of no area.
void View2D::segment_quad(const Added& a, int32_t first, float x0, float y0, float x1, float y1,
                          float width, uint32_t colour, const float (&uv)[4])
{
    // Both ends are moved to centred coordinates first. The direction between them does not depend
    // on that shift.
    const float hw = float(screen_width()) / 2.0f, hh = float(screen_height()) / 2.0f;
    const float px = x0 - hw, py = y0 - hh, qx = x1 - hw, qy = y1 - hh;
    const float dx = qx - px, dy = qy - py;
    const float len = std::sqrt(dx * dx + dy * dy);
    float ox = 0.0f, oy = 0.0f;
    if (len > 0.0f) {
        // (ox, oy) is half the width along the segment, and the corners use it turned by a right
        // angle. From (0,0) to (10,0) with width 4 it is (2,0), so the corners lie 2 above and 2
        // below the line.
        ox = dx * 0.5f * width / len;
        oy = dy * 0.5f * width / len;
    }
    PlaneVertex4* v = a.vertices + first;
    // The u coordinate runs along the segment and v across it. Vertices 0 and 1 sit at the start
    // and 2 and 3 at the end, the order the callers' triangle indices rely on.
    v[0] = {{px + oy, py - ox, 0.0f}, colour, uv[0], uv[1]};
    v[1] = {{px - oy, py + ox, 0.0f}, colour, uv[0], uv[3]};
    v[2] = {{qx + oy, qy - ox, 0.0f}, colour, uv[2], uv[1]};
    v[3] = {{qx - oy, qy + ox, 0.0f}, colour, uv[2], uv[3]};
}

int View2D::draw_thick_line(float x0, float y0, float x1, float y1, float width, int layer_no,
                            const Color& colour, Texture* texture, int16_t blend, int16_t colour_op,
                            int16_t alpha_op, int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1,
                            int16_t sy1)
{
    if (texture && !texture->is_ready())
        return 0;
    // No direction: nothing to draw (the width would divide by zero).
    if (x0 == x1 && y0 == y1)
        return 0;
    const TexRect t = tex_rect(texture, sx0, sy0, sx1, sy1);
    Added a;
    if (!reserve(layer_no, 4, 2, quad_material(texture, blend, colour_op, alpha_op, filter), a))
        return 0;
    const float uv[4] = {t.u0, t.v0, t.u1, t.v1};
    segment_quad(a, 0, x0, y0, x1, y1, width, vertex_colour(colour), uv);
    a.triangle(0, 0, 1, 2);
    a.triangle(1, 3, 2, 1);
    return 1;
}

int View2D::draw_polyline(const float* xs, const float* ys, uint32_t n, float width, int layer_no,
                          const Color& colour, Texture* texture, int16_t blend, int16_t colour_op,
                          int16_t alpha_op, int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1,
                          int16_t sy1)
{
    // Fewer than two points is not treated as a failure: there is nothing to draw and the result
    // is 1.
    if (n < 2 || !xs || !ys)
        return 1;
    if (texture && !texture->is_ready())
        return 0;
    // Checked on the unsigned count before the cast, so a huge n cannot turn negative or overflow
    // the multiplications by 4 and 2.
    if (n - 1 > uint32_t(max_layer_triangles))
        return 0;
    const auto segs = static_cast<int32_t>(n - 1);
    const TexRect t = tex_rect(texture, sx0, sy0, sx1, sy1);
    Added a;
    // Room for the whole line is reserved at once, so it is added completely or not at all. Three
    // points need 8 vertices and 4 triangles.
    if (!reserve(layer_no, 4 * segs, 2 * segs,
                 quad_material(texture, blend, colour_op, alpha_op, filter), a))
        return 0;
    const float uv[4] = {t.u0, t.v0, t.u1, t.v1};
    const uint32_t col = vertex_colour(colour);
    // Segments are independent quads without a joint between them, and the source rectangle is
    // repeated on every one.
    for (int32_t i = 0; i < segs; ++i) {
        segment_quad(a, 4 * i, xs[i], ys[i], xs[i + 1], ys[i + 1], width, col, uv);
        a.triangle(2 * i, 4 * i, 4 * i + 1, 4 * i + 2);
        a.triangle(2 * i + 1, 4 * i + 3, 4 * i + 2, 4 * i + 1);
    }
    return 1;
}

// Draws the part of a rectangle swept counterclockwise from start to end, in radians from the
// right-hand side. The outline is the box itself, not an ellipse, and the texture stays fixed to
// the box while the angles change.
int View2D::draw_pie(int16_t x0, int16_t y0, int16_t x1, int16_t y1, float start, float end,
                     int layer_no, const Color& colour, Texture* texture, int16_t blend,
                     int16_t colour_op, int16_t alpha_op, int16_t filter, int16_t sx0, int16_t sy0,
                     int16_t sx1, int16_t sy1)
{
    if (texture && !texture->is_ready())
        return 0;
    Plane* p = layer(layer_no);
    // Tests for the largest case, four corners and so five triangles, before any geometry is
    // worked out.
    if (!p || p->vertex_count + 7 > max_layer_vertices ||
        p->primitive_count + 5 > max_layer_triangles)
        return 0;
    const float hw = float(screen_width()) / 2.0f, hh = float(screen_height()) / 2.0f;
    const float left = float(x0) - 0.5f - hw, right = float(x1) + 0.5f - hw;
    const float top = float(y0) - 0.5f - hh, bottom = float(y1) + 0.5f - hh;
    const float cx = (left + right) / 2.0f, cy = (top + bottom) / 2.0f;
    const float rw = (right - left) / 2.0f, rh = (bottom - top) / 2.0f;
    const TexRect t = tex_rect(texture, sx0, sy0, sx1, sy1);
    const float uc = (t.u0 + t.u1) / 2.0f, vc = (t.v0 + t.v1) / 2.0f;
    const float uh = (t.u1 - t.u0) / 2.0f, vh = (t.v1 - t.v0) / 2.0f;

    // The sweep is taken before the angles are normalised. From 0 to two pi both ends normalise to
    // about the same angle, and only the sweep tells a full turn from an empty one.
    float sweep = end - start;
    while (sweep < 0.0f)
        sweep += two_pi;
    auto normal = [](float a) {
        while (a < 0.0f)
            a += two_pi;
        while (a >= two_pi)
            a -= two_pi;
        return a;
    };
    start = normal(start);
    end = normal(end);

    // Where a ray from the centre meets the box: sides 1 to 4 are right, top, left and bottom,
    // with position and texture coordinates moved in step.
    struct Edge
    {
        int side;
        float x, y, u, v;
    };
    auto edge_of = [&](float a) -> Edge {
        // The offsets scale with the half width and half height, so an eighth of a turn always
        // points at a corner, whatever the box's proportions. The top and bottom cases divide by
        // the tangent, which is never near zero in their ranges.
        const float tn = std::tan(a);
        if (a <= quarter_pi || a > seven_quarter_pi)
            return {1, right, cy - rh * tn, t.u1, vc - vh * tn};
        if (a <= three_quarter_pi)
            return {2, cx + rw / tn, top, uc + uh / tn, t.v0};
        if (a <= five_quarter_pi)
            return {3, left, cy + rh * tn, t.u0, vc + vh * tn};
        return {4, cx - rw / tn, bottom, uc - uh / tn, t.v1};
    };
    const Edge s = edge_of(start), e = edge_of(end);
    // Counts the corners passed going counterclockwise; adding 4 keeps the remainder positive.
    // From side 4 to side 1 it is (1 - 4 + 4) % 4 = 1.
    int corners = (e.side - s.side + 4) % 4;
    // On a shared side the difference is 0 both for a thin slice and for one that goes nearly all
    // the way round, so the sweep decides between no corners and all four.
    if (s.side == e.side)
        corners = sweep < pi ? 0 : 4;
    const int tris = corners + 1;

    Added a;
    // Seven vertices are taken whatever the slice: centre, four corners, start and end. Corners
    // that are not passed are just not referenced.
    if (!reserve(layer_no, 7, tris, quad_material(texture, blend, colour_op, alpha_op, filter), a))
        return 0;
    const uint32_t col = vertex_colour(colour);
    a.vertices[0] = {{cx, cy, 0.0f}, col, uc, vc};
    // Corner k is the one reached when leaving side k counterclockwise, which lets the fan below
    // use the side number as a vertex index.
    a.vertices[1] = {{right, top, 0.0f}, col, t.u1, t.v0};
    a.vertices[2] = {{left, top, 0.0f}, col, t.u0, t.v0};
    a.vertices[3] = {{left, bottom, 0.0f}, col, t.u0, t.v1};
    a.vertices[4] = {{right, bottom, 0.0f}, col, t.u1, t.v1};
    a.vertices[5] = {{s.x, s.y, 0.0f}, col, s.u, s.v};
    a.vertices[6] = {{e.x, e.y, 0.0f}, col, e.u, e.v};
    if (corners == 0) {
        a.triangle(0, 0, 5, 6);
        return 1;
    }
    // A fan from the centre: start point, the corners on the way, end point.
    int prev = 5;
    for (int k = 0; k < corners; ++k) {
        // Wraps from 4 back to 1. From angle 0 to a half turn the corners are 1 and 2, giving
        // triangles 0-5-1, 0-1-2 and 0-2-6.
        const int c = (s.side - 1 + k) % 4 + 1;
        a.triangle(k, 0, prev, c);
        prev = c;
    }
    a.triangle(corners, 0, prev, 6);
    return 1;
}

// Builds a matrix for draw_transformed. D3DX multiplies row vectors, so the steps apply in the
// order written: mirror and scale about the local origin, then rotation, then the move to (x, y).
void View2D::make_transform(D3DMATRIX& out, int16_t x, int16_t y, float angle, uint8_t mirror,
                            float scale)
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    if (mirror)
        m._11 = -1.0f;
    if (scale != 1.0f) {
        m._11 *= scale;
        m._22 *= scale;
        m._33 *= scale;
    }
    if (angle != 0.0f) {
        D3DXMATRIX r;
        // The negated angle makes positive values turn counterclockwise on screen: a quarter turn
        // takes (1,0) to (0,-1), which is up. This is the opposite direction to the angle of
        // draw_quad.
        D3DXMatrixRotationZ(&r, -angle);
        D3DXMatrixMultiply(&m, &m, &r);
    }
    D3DXMATRIX tr;
    D3DXMatrixTranslation(&tr, float(x), float(y), 0.0f);
    D3DXMatrixMultiply(&m, &m, &tr);
    out = m;
}

// Draws a w by h quad through an optional matrix that maps to screen pixels. With x and y -16,
// size 32 and a matrix that only moves to (100,50), it covers 84 to 116 across. A null matrix
// leaves x and y as screen positions.
int View2D::draw_transformed(const D3DMATRIX* matrix, int16_t x, int16_t y, int layer_no,
                             Texture* texture, const Color& colour, int16_t blend,
                             int16_t colour_op, int16_t alpha_op, int16_t filter, int16_t sx,
                             int16_t sy, int16_t w, int16_t h)
{
    if (texture && !texture->is_ready())
        return 0;
    TexRect t;
    if (texture && texture->width > 0 && texture->height > 0) {
        const float tw = float(texture->width), th = float(texture->height);
        // The far edge is sx + w without a + 1, because this method takes sizes, not inclusive
        // ends, and -1 has no special meaning.
        t = {float(sx) / tw, float(sy) / th, float(sx + w) / tw, float(sy + h) / th};
    }
    Plane* p = layer(layer_no);
    if (!p || p->vertex_count + 4 > max_layer_vertices ||
        p->primitive_count + 2 > max_layer_triangles)
        return 0;
    Spot c[4] = {{float(x), float(y)},
                 {float(x + w), float(y)},
                 {float(x + w), float(y + h)},
                 {float(x), float(y + h)}};
    if (matrix) {
        // Row-vector product using only the x and y terms, as z is zero and no perspective is
        // applied.
        for (Spot& s : c)
            s = {s.x * matrix->_11 + s.y * matrix->_21 + matrix->_41,
                 s.x * matrix->_12 + s.y * matrix->_22 + matrix->_42};
    }
    float minx = c[0].x, maxx = c[0].x, miny = c[0].y, maxy = c[0].y;
    for (const Spot& s : c) {
        minx = std::min(minx, s.x);
        maxx = std::max(maxx, s.x);
        miny = std::min(miny, s.y);
        maxy = std::max(maxy, s.y);
    }
    const float sw = float(screen_width()), sh = float(screen_height());
    // A quad whose bounding box lies wholly off screen is dropped before it takes any room, and
    // returns 0 just like a failure. One that only touches the border is kept.
    if (minx > sw || miny > sh || maxx < 0.0f || maxy < 0.0f)
        return 0;
    PlaneMaterial m = quad_material(texture, blend, colour_op, alpha_op, filter);
    // Set before reserve, which compares and copies the material; a later change would not reach
    // the layer.
    m.options = 2;
    Added a;
    if (!reserve(layer_no, 4, 2, m, a))
        return 0;
    const uint32_t col = vertex_colour(colour);
    const float uv[4][2] = {{t.u0, t.v0}, {t.u1, t.v0}, {t.u1, t.v1}, {t.u0, t.v1}};
    for (int i = 0; i < 4; ++i)
        a.vertices[i] = {{c[i].x - sw / 2.0f, c[i].y - sh / 2.0f, 0.0f}, col, uv[i][0], uv[i][1]};
    a.triangle(0, 0, 3, 1);
    a.triangle(1, 1, 3, 2);
    return 1;
}

// Draws a framed panel from nine sprites of one of six styles. All nine records must exist, or
// nothing is drawn.
void View2D::draw_frame_panel(int x, int y, int width, int height, int style, int layer_no)
{
    static const char* const prefixes[6] = {"FR", "FRB", "FRC", "FRD", "FRE", "FRF"};
    if (style < 0 || style > 5)
        return;
    const SpriteRecord* s[9];
    for (int i = 0; i < 9; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%s%d", prefixes[style], i);
        s[i] = bmp_res_interface.find_sprite(name);
        if (!s[i])
            return;
    }
    Texture* t = texture_mgr.load("DGDG01", 1, 0, 0);
    if (!t)
        return;
    auto w = [&](int i) { return int32_t(s[i]->width); };
    auto h = [&](int i) { return int32_t(s[i]->height); };
    // The size is raised until the corners fit with at least one pixel between them, so opposite
    // corners do not overlap.
    width = std::max({width, w(0) + w(2) + 1, w(6) + w(8) + 1});
    height = std::max({height, h(0) + h(6) + 1, h(2) + h(8) + 1});
    // Inclusive rectangles relative to (x, y). With corners 8 wide and width 100, the top edge
    // runs from 8 to 91 and the right corner from 92 to 99.
    const int32_t parts[9][4] = {
        {0, 0, w(0) - 1, h(0) - 1},
        {w(0), 0, width - w(2) - 1, h(1) - 1},
        {width - w(2), 0, width - 1, h(2) - 1},
        {0, h(0), w(3) - 1, height - h(6) - 1},
        {w(3), h(1), width - w(5) - 1, height - h(7) - 1},
        {width - w(5), h(2), width - 1, height - h(8) - 1},
        {0, height - h(6), w(6) - 1, height - 1},
        {w(6), height - h(7), width - w(8) - 1, height - 1},
        {width - w(8), height - h(8), width - 1, height - 1},
    };
    // The centre goes first, so the borders are drawn over it wherever a corner is larger than the
    // edges beside it.
    static const int order[9] = {4, 0, 1, 2, 3, 5, 6, 7, 8};
    for (int i : order) {
        const int32_t* r = parts[i];
        view2d.draw_sprite_def(int16_t(x + r[0]), int16_t(y + r[1]), layer_no, s[i], t, white, 3, 0,
                               2, 0, -1, -1, -1, -1, 0.0f, int16_t(x + r[2]), int16_t(y + r[3]));
    }
    // Balances the load above. It waits until all the pieces are added, and the materials in the
    // layer hold references of their own.
    texture_mgr.release(t);
}

// Draws a bar on layer 8 from two end caps of fixed width and a stretched middle.
int View2D::draw_highlight_bar(int16_t x, int16_t y, int16_t width, int16_t height)
{
    View2D& v = view2d;
    // The cap widths are kept on view2d, with zero meaning not yet known. They are stored only
    // once both records are found, so a failed lookup is tried again on the next call.
    if (v.hl_left_width == 0 || v.hl_right_width == 0) {
        const SpriteRecord* l = bmp_res_interface.find_sprite("HL_L1");
        const SpriteRecord* r = bmp_res_interface.find_sprite("HL_R1");
        if (!l || !r)
            return 0;
        v.hl_left_width = l->width;
        v.hl_right_width = r->width;
    }
    const int32_t lw = v.hl_left_width, rw = v.hl_right_width;
    // Leaves at least one pixel for the middle: with caps 6 wide, a width of 5 becomes 13, split
    // into 0 to 5, 6, and 7 to 12.
    const int32_t bw = std::max<int32_t>(width, lw + rw + 1);
    const auto y1 = int16_t(y + height - 1);
    v.draw_sprite(x, y, 8, "HL_L1", &bmp_res_interface, white, 3, 0, 2, 0, -1, -1, -1, -1, 0.0f,
                  int16_t(x + lw - 1), y1);
    v.draw_sprite(int16_t(x + lw), y, 8, "HL_C1", &bmp_res_interface, white, 3, 0, 2, 0, -1, -1, -1,
                  -1, 0.0f, int16_t(x + bw - rw - 1), y1);
    // The result is that of the right cap alone; the first two draws are not checked.
    return v.draw_sprite(int16_t(x + bw - rw), y, 8, "HL_R1", &bmp_res_interface, white, 3, 0, 2, 0,
                         -1, -1, -1, -1, 0.0f, int16_t(x + bw - 1), y1);
}
