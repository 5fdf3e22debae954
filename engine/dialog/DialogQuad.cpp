/*
 * Clips the four edges of a quadrilateral to the unit square and draws what is left as one
 * polyline over the base object's own picture. The outline code clips both ends of an edge, using
 * outcodes for where a point lies and marks for where the edge came in or went out, and puts in a
 * corner of the square where the line left by one side and came back by a neighbouring one.
 * Drawing then scales the fractions to the object's rectangle. A description carries only the
 * line's bitmap, so corners, colour and width have to be set through their own setters.
 */
#include "dialog/DialogQuad.h"

#include "dialog/DialogParts.h"
#include "en2d/DialogDesc.h"
#include "en2d/Layer2D.h"
#include "en2d/View2D.h"

namespace {

// The low bits tell on which side a point is outside; a coordinate of exactly 0 or 1 counts as
// inside. Each enter bit shifted left by 4 is its leave bit (0x100 becomes 0x1000), and clip_end
// relies on that spacing.
constexpr uint32_t out_left = 1, // x < 0
    out_right = 2,               // x > 1
    out_top = 4,                 // y < 0
    out_bottom = 8,              // y > 1
    enter_x0 = 0x100, enter_x1 = 0x200, enter_y0 = 0x400, enter_y1 = 0x800, leave_x0 = 0x1000,
                   leave_x1 = 0x2000, leave_y0 = 0x4000, leave_y1 = 0x8000, entered = 0xF00,
                   left_by = 0xF000;

struct Pt
{
    float x, y;
};

uint32_t x_bits(const Pt& p)
{
    return p.x < 0.0f ? out_left : p.x > 1.0f ? out_right : 0u;
}

uint32_t y_bits(const Pt& p)
{
    return p.y < 0.0f ? out_top : p.y > 1.0f ? out_bottom : 0u;
}

// How far p lies beyond the square in each axis, with its sign: (-0.5, 1.2) gives (-0.5, 0.2), and
// a coordinate within 0..1 gives 0. Subtracting the result puts the point on the boundary.
Pt overshoot(const Pt& p)
{
    return {p.x < 0.0f   ? p.x
            : p.x > 1.0f ? p.x - 1.0f
                         : 0.0f,
            p.y < 0.0f   ? p.y
            : p.y > 1.0f ? p.y - 1.0f
                         : 0.0f};
}

// Squared distances along the edge from a point to the x and the y
// boundary it overshoots. Each is asked only where its divisor is not 0.
float along_x(const Pt& o, const Pt& d)
{
    // Going o.x in x goes o.x * d.y / d.x in y, and this is the sum of both squares. With o.x =
    // -0.5 and d = (1, 0.5) it is 0.25 * 1.25 = 0.3125.
    return o.x * o.x * (d.y * d.y / (d.x * d.x) + 1.0f);
}

float along_y(const Pt& o, const Pt& d)
{
    return o.y * o.y * (d.x * d.x / (d.y * d.y) + 1.0f);
}

// Moves p (outcode c) along the edge onto the boundary that lies farther
// along it, when the other end is not outside on that side; marks the
// crossing with enter_x0.. (start) or their leave_ twins (shift 4).
void clip_end(Pt& p, uint32_t& c, uint32_t other, const Pt& d, uint32_t& marks, int shift)
{
    // A point outside in both axes has to move to the farther boundary, as at the nearer one it
    // would still be outside. For (-0.5, -0.1) and d = (1, 0.5) the distances are 0.3125 and 0.05,
    // so x wins and the point becomes (0, 0.15).
    const Pt o = overshoot(p);
    const uint32_t cx = c & (out_left | out_right);
    const uint32_t cy = c & (out_top | out_bottom);
    // Crossing in x means d.x is not 0; in y that d.y is not 0.
    if (cx && !(other & cx) && (d.y == 0.0f || along_x(o, d) > along_y(o, d))) {
        marks |= (cx == out_left ? enter_x0 : enter_x1) << shift;
        p.x -= o.x;
        p.y -= o.x * d.y / d.x;
        // x now lies on the boundary, so only y is tested again. A bit set here keeps the point
        // out of the outline.
        c = y_bits(p);
        return;
    }
    if (cy && !(other & cy) && (d.x == 0.0f || along_y(o, d) > along_x(o, d))) {
        marks |= (cy == out_top ? enter_y0 : enter_y1) << shift;
        p.x -= o.y * d.x / d.y;
        p.y -= o.y;
        c = x_bits(p);
    }
}

// The square's corner where a boundary left meets the boundary entered;
// false for equal or opposite boundaries.
bool corner_between(uint32_t left, uint32_t enter, Pt& out)
{
    const bool lx0 = left & leave_x0, lx1 = left & leave_x1;
    const bool ly0 = left & leave_y0, ly1 = left & leave_y1;
    const bool ex0 = enter & enter_x0, ex1 = enter & enter_x1;
    const bool ey0 = enter & enter_y0, ey1 = enter & enter_y1;
    if ((ly0 && ex0) || (lx0 && ey0))
        out = {0.0f, 0.0f};
    else if ((lx0 && ey1) || (ly1 && ex0))
        out = {0.0f, 1.0f};
    else if ((lx1 && ey0) || (ly0 && ex1))
        out = {1.0f, 0.0f};
    else if ((lx1 && ey1) || (ly1 && ex1))
        out = {1.0f, 1.0f};
    else
        return false;
    return true;
}

} // namespace

DialogQuad::DialogQuad()
{
    kind = kind_quad;
}

DialogQuad::~DialogQuad()
{
    // Once this destructor has ended, the base can no longer reach this class's reset, so the
    // bitmap is given back here.
    DialogQuad::reset();
}

// Points, line colour and line width keep their values through a reset.
void DialogQuad::reset()
{
    DialogObject::reset();
    dialog_parts::drop_bitmap(line_bitmap);
}

void DialogQuad::set_desc(const DialogDesc& desc)
{
    DialogObject::set_desc(desc);
    set_bitmap(desc.textures[0][1], (flags & flag_bitmap_res) != 0);
}

void DialogQuad::get_desc(DialogDesc& desc) const
{
    DialogObject::get_desc(desc);
    desc.textures[0][1] = dialog_parts::bitmap_name(line_bitmap);
}

void DialogQuad::set_bitmap(const char* bitmap_name, bool table_only)
{
    dialog_parts::take_bitmap(line_bitmap, bitmap_name, table_only);
}

void DialogQuad::get_bitmap_name(const char*& out) const
{
    out = dialog_parts::bitmap_name(line_bitmap);
}

void DialogQuad::set_color(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    line_colour = dialog_parts::word_of(b0, b1, b2, b3);
}

// The order matters: outline joins each point to the next and the last to the first, so the
// corners have to be given going round the shape.
void DialogQuad::set_geometry(float x0, float y0, float x1, float y1, float x2, float y2, float x3,
                              float y3)
{
    const float c[4][2] = {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
    for (int i = 0; i < 4; ++i) {
        points[i][0] = c[i][0];
        points[i][1] = c[i][1];
    }
}

void DialogQuad::set_point(int index, float x, float y)
{
    if (index < 0 || index > 3)
        return;
    points[index][0] = x;
    points[index][1] = y;
}

int DialogQuad::outline(float us[max_outline], float vs[max_outline]) const
{
    struct Edge
    {
        Pt s, e;
        uint32_t cs, ce, marks;
    } edges[4];
    for (int r = 0; r < 4; ++r) {
        Edge& g = edges[r];
        g.s = {points[r][0], points[r][1]};
        g.e = {points[(r + 1) % 4][0], points[(r + 1) % 4][1]};
        // Taken from the unclipped ends, so that both clips follow the same line. The end is
        // clipped second and is compared with the start's updated code.
        const Pt d = {g.e.x - g.s.x, g.e.y - g.s.y};
        g.cs = x_bits(g.s) | y_bits(g.s);
        g.ce = x_bits(g.e) | y_bits(g.e);
        g.marks = 0;
        clip_end(g.s, g.cs, g.ce, d, g.marks, 0);
        clip_end(g.e, g.ce, g.cs, d, g.marks, 4);
    }
    int n = 0;
    auto add = [&](const Pt& p) {
        us[n] = p.x;
        vs[n] = p.y;
        ++n;
    };
    for (int r = 0; r < 4; ++r) {
        const Edge& g = edges[r];
        if ((g.marks & entered) && g.cs == 0) {
            // Looks back round the ring for the nearest edge that went out. Leaving over x = 1 and
            // coming in over y = 1 adds (1, 1) before the entry point, so the line follows the
            // frame instead of cutting across it.
            for (int back = 1; back <= 3; ++back) {
                const Edge& h = edges[(r + 4 - back) % 4];
                if ((h.marks & left_by) && h.ce == 0) {
                    Pt corner;
                    if (corner_between(h.marks & left_by, g.marks & entered, corner))
                        add(corner);
                    break;
                }
            }
        }
        // Neighbouring edges both add the point they share, so a quadrilateral wholly inside gives
        // 4 * 2 + 1 = 9 points.
        if (g.cs == 0)
            add(g.s);
        if (g.ce == 0)
            add(g.e);
    }
    if (n > 0)
        add({us[0], vs[0]});
    return n;
}

void DialogQuad::draw()
{
    if (!is_shown())
        return;
    DialogObject::draw();
    float us[max_outline], vs[max_outline];
    const int n = outline(us, vs);
    // With no visible point the outline is empty, and only the base's picture appears.
    if (n < 2)
        return;
    // The fractions are stretched over the rectangle: u = 0.25 between x1 = 100 and x2 = 300
    // becomes 150.
    const float w = float(rect.x2 - rect.x1), h = float(rect.y2 - rect.y1);
    float xs[max_outline], ys[max_outline];
    for (int i = 0; i < n; ++i) {
        xs[i] = float(rect.x1) + w * us[i];
        ys[i] = float(rect.y1) + h * vs[i];
    }
    const dialog_parts::Source src = dialog_parts::source_of(line_bitmap);
    view2d.draw_polyline(xs, ys, uint32_t(n), line_width, Layer2D::find_free_layer(),
                         dialog_parts::colour_of(line_colour), src.texture, 3, 2, 0, 0, src.sx0,
                         src.sy0, src.sx1, src.sy1);
}
