/*
 * Draws one pictogram line onto a picture of the canvas. draw_pictogram reads the shape word and
 * its numbers, scales them from the 0..100 box to pixels and hands paint a test that tells whether
 * a point lies in the shape. paint knows nothing of shapes: it asks the test at several points of
 * each pixel and blends the colour by the share of hits. Text takes one more step, as render_text
 * first makes a bitmap at the sampling scale for the test to look up. Malformed input ends in
 * fail.
 */
#include "Pictogram.h"

#include "MkpackIo.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <sstream>

namespace mkpack {

namespace {

// Also the scale text is rendered at, so one bitmap cell of a glyph answers for one sample.
constexpr int samples = 4; // per pixel and direction

// A shape's coverage test at a point of the picture, in pixels from its
// top-left corner.
using Inside = std::function<bool(double x, double y)>;

// Blends the colour into every pixel by the share of its samples inside.
void paint(Canvas& c, uint32_t colour, const Inside& inside)
{
    // The top byte of the colour is its alpha: 0xFF gives 1, 0x80 about 0.5.
    const double a = double(colour >> 24) / 255.0;
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) {
            int hits = 0;
            // Samples sit at the middle of the cells of a 4 x 4 grid, at 0.125, 0.375, 0.625 and
            // 0.875, counted from the picture's corner and not the atlas's.
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx)
                    hits +=
                        inside(x - c.left + (sx + 0.5) / samples, y - c.top + (sy + 0.5) / samples);
            if (!hits)
                continue;
            // The shape laid over the pixel: on a clear ground it brings its
            // own cover.
            const double share = a * hits / (samples * samples);
            // Rows are a whole canvas width apart, even when the picture is only a part of it.
            uint32_t& p = c.pixels[size_t(y) * size_t(c.width) + size_t(x)];
            const double under = double(p >> 24) / 255.0;
            // With 8 of 16 samples hit by an opaque colour, share is 0.5. Over a clear pixel the
            // cover becomes 0.5; over an opaque one it stays 1.
            const double cover = share + under * (1 - share);
            uint32_t out = uint32_t(std::lround(cover * 255)) << 24;
            for (int s = 0; s < 24; s += 8) {
                // Colours are stored without their alpha multiplied in, so each is weighted by its
                // alpha and the sum divided by the cover. Over a clear pixel this gives the pure
                // shape colour, with no dark rim.
                const double from = double((p >> s) & 0xFF), to = double((colour >> s) & 0xFF);
                const double mixed =
                    cover > 0 ? (to * share + from * under * (1 - share)) / cover : 0;
                out |= uint32_t(std::lround(mixed)) << s;
            }
            p = out;
        }
}

// Values from -100 to 200 let a shape reach past its picture; paint visits only the picture's
// pixels, so the rest is cut off. Each call takes the next number of the line.
double read_value(std::istringstream& in, const std::string& line)
{
    double v = 0;
    if (!(in >> v) || v < -100 || v > 200)
        fail("a pictogram wants numbers of its 0..100 box: " + line);
    return v;
}

// Projects the point onto the segment and keeps the foot between the ends, which gives strokes
// their round ends. For (0,0)-(10,0) and the point (13,4), t is 1.3, cut to 1, and the distance is
// 5.
double distance_to_segment(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax, dy = by - ay;
    const double len = dx * dx + dy * dy;
    // Equal ends would divide by zero; with t at 0 the segment is a single point.
    double t = len > 0 ? ((px - ax) * dx + (py - ay) * dy) / len : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = ax + t * dx - px, ey = ay + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

// The glyphs of the text as coverage at `scale` times the size, and their
// box: the rows of the bitmap.
struct Glyphs
{
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

// Works in two passes: every glyph is placed along the pen first, then all are copied into a
// bitmap just as large as their ink. Text without ink, such as a no-break space alone, gives a
// width of 0, which the caller turns into a failure.
Glyphs render_text(const std::string& text, int pixel_height, const std::string& face_folder)
{
    if (face_folder.empty())
        fail("a text pictogram wants the face folder (--faces): " + text);
    const std::string path = (std::filesystem::path(face_folder) / "DejaVuSans-Bold.ttf").string();
    FT_Library library;
    if (FT_Init_FreeType(&library))
        fail("cannot start FreeType");
    FT_Face face;
    if (FT_New_Face(library, path.c_str(), 0, &face))
        fail("cannot read the face " + path);
    // A width of 0 means the same as the height. The height is kept at 1 or more, as a small one
    // can round to 0.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(1, pixel_height)));
    // First the pen positions and the ink's vertical extent.
    struct Placed
    {
        int x, top, w, h;
        std::vector<uint8_t> bits;
    };
    std::vector<Placed> placed;
    // The extremes start inside out, so the first glyph with ink sets them; if none has any,
    // ink_right stays below ink_left.
    int pen = 0, ink_top = 1 << 20, ink_bottom = -(1 << 20), ink_left = 1 << 20,
        ink_right = -(1 << 20);
    for (unsigned char ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
            fail("the face has no glyph for a character of " + text);
        const FT_GlyphSlot g = face->glyph;
        // bitmap_top counts upwards from the baseline while rows count downwards, hence the minus
        // sign.
        Placed p{
            pen + g->bitmap_left, -g->bitmap_top, int(g->bitmap.width), int(g->bitmap.rows), {}};
        // The bits are copied out because the next FT_Load_Char reuses the glyph slot. Source rows
        // are pitch bytes apart, which can be more than the width.
        for (int r = 0; r < p.h; ++r)
            for (int col = 0; col < p.w; ++col)
                p.bits.push_back(g->bitmap.buffer[r * g->bitmap.pitch + col]);
        if (p.w > 0 && p.h > 0) {
            ink_top = std::min(ink_top, p.top);
            ink_bottom = std::max(ink_bottom, p.top + p.h);
            ink_left = std::min(ink_left, p.x);
            ink_right = std::max(ink_right, p.x + p.w);
        }
        // The advance is in 64ths of a pixel: 640 moves the pen by 10. Glyphs without ink move it
        // too.
        pen += int(g->advance.x >> 6);
        placed.push_back(std::move(p));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    Glyphs out;
    if (ink_right <= ink_left)
        return out;
    out.width = ink_right - ink_left;
    out.height = ink_bottom - ink_top;
    out.coverage.assign(size_t(out.width) * size_t(out.height), 0);
    for (const Placed& p : placed)
        for (int r = 0; r < p.h; ++r)
            for (int col = 0; col < p.w; ++col) {
                uint8_t& dst = out.coverage[size_t(p.top + r - ink_top) * size_t(out.width) +
                                            size_t(p.x + col - ink_left)];
                // Boxes of neighbouring glyphs can overlap; the larger value keeps the ink of
                // both.
                dst = std::max(dst, p.bits[size_t(r) * size_t(p.w) + size_t(col)]);
            }
    return out;
}

} // namespace

void draw_pictogram(Canvas& c, uint32_t colour, const std::string& line,
                    const std::string& face_folder)
{
    std::istringstream in(line);
    std::string shape;
    in >> shape;
    const double w = c.right - c.left, h = c.bottom - c.top;
    // On a picture of 200 x 100, side is 1: x 50 lies at pixel 100, y 50 at pixel 50, and a radius
    // of 50 is 50 pixels, so circles stay round.
    const double side = std::min(w, h) / 100.0;
    auto px = [&](double v) { return v * w / 100.0; };
    auto py = [&](double v) { return v * h / 100.0; };
    if (shape == "box" || shape == "frame") {
        // Variables of one declaration are initialised from left to right, so x is read before y.
        // As arguments of one call the order would be open.
        const double x0 = px(read_value(in, line)), y0 = py(read_value(in, line));
        const double x1 = px(read_value(in, line)), y1 = py(read_value(in, line));
        const double t = shape == "frame" ? read_value(in, line) * side : 0;
        paint(c, colour, [=](double x, double y) {
            const bool in_box = x >= x0 && x < x1 && y >= y0 && y < y1;
            if (shape == "box")
                return in_box;
            // The outline grows inwards from the given edges.
            return in_box && (x < x0 + t || x >= x1 - t || y < y0 + t || y >= y1 - t);
        });
    } else if (shape == "disc" || shape == "ring") {
        const double cx = px(read_value(in, line)), cy = py(read_value(in, line));
        const double r = read_value(in, line) * side;
        // A disc is a ring as wide as its radius, so its inner limit is 0.
        const double t = shape == "ring" ? read_value(in, line) * side : r;
        paint(c, colour, [=](double x, double y) {
            const double d = std::hypot(x - cx, y - cy);
            return d <= r && d >= r - t;
        });
    } else if (shape == "tri") {
        double xs[3], ys[3];
        for (int i = 0; i < 3; ++i) {
            xs[i] = px(read_value(in, line));
            ys[i] = py(read_value(in, line));
        }
        paint(c, colour, [=](double x, double y) {
            auto side_of = [&](int a, int b) {
                return (xs[b] - xs[a]) * (y - ys[a]) - (ys[b] - ys[a]) * (x - xs[a]);
            };
            // The point is inside when it lies on the same side of all three edges; accepting both
            // signs lets the corners run either way round.
            const double d0 = side_of(0, 1), d1 = side_of(1, 2), d2 = side_of(2, 0);
            return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
        });
    } else if (shape == "line") {
        const double x0 = px(read_value(in, line)), y0 = py(read_value(in, line));
        const double x1 = px(read_value(in, line)), y1 = py(read_value(in, line));
        const double half = read_value(in, line) * side / 2;
        paint(c, colour, [=](double x, double y) {
            return distance_to_segment(x, y, x0, y0, x1, y1) <= half;
        });
    } else if (shape == "star" || shape == "halfstar") {
        // Five points: the outer corners at r, the inner ones at 0.38 r;
        // a half star keeps its left half.
        const double cx = px(read_value(in, line)), cy = py(read_value(in, line));
        const double r = read_value(in, line) * side;
        double xs[10], ys[10];
        for (int i = 0; i < 10; ++i) {
            // Starts straight up, as y grows downwards, and turns 36 degrees a step; even corners
            // are the outer ones.
            const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
            const double d = i % 2 ? r * 0.38 : r;
            xs[i] = cx + d * std::cos(angle);
            ys[i] = cy + d * std::sin(angle);
        }
        const bool half = shape == "halfstar";
        paint(c, colour, [=](double x, double y) {
            if (half && x > cx)
                return false;
            bool inside = false; // even-odd rule over the ten edges
            // j trails i, starting at 9 to close the outline. A level edge fails the first
            // condition, so the division never meets a zero height.
            for (int i = 0, j = 9; i < 10; j = i++)
                if ((ys[i] > y) != (ys[j] > y) &&
                    x < (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i])
                    inside = !inside;
            return inside;
        });
    } else if (shape == "text") {
        const double cx = px(read_value(in, line)), cy = py(read_value(in, line));
        const double height = py(read_value(in, line));
        std::string text;
        std::getline(in >> std::ws, text);
        if (text.empty())
            fail("a text pictogram wants its text: " + line);
        // Rendered at the sampling scale, each sample read from it.
        const Glyphs g = render_text(text, int(std::lround(height * samples)), face_folder);
        if (g.width == 0)
            fail("a text pictogram draws nothing: " + line);
        const double gw = g.width / double(samples), gh = g.height / double(samples);
        const double x0 = cx - gw / 2, y0 = cy - gh / 2;
        // Holding the bitmap by reference is enough, as paint finishes before it goes away. The
        // cut at 128 makes each sample all or nothing; smooth edges come from the sample count.
        paint(c, colour, [&](double x, double y) {
            const int gx = int(std::floor((x - x0) * samples));
            const int gy = int(std::floor((y - y0) * samples));
            return gx >= 0 && gy >= 0 && gx < g.width && gy < g.height &&
                   g.coverage[size_t(gy) * size_t(g.width) + size_t(gx)] >= 128;
        });
    } else {
        fail("unknown pictogram shape: " + line);
    }
}

} // namespace mkpack
