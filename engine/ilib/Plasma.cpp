/*
 * Builds fractal height maps by midpoint displacement and reads them back as heights and slopes. A
 * map is first sized by create; generate then seeds the corners if asked and splits the grid
 * either recursively through subdivide or one level at a time through fill_level. Both routes end
 * in refine, which sets only points still at 0, with level_factor shrinking the random offsets as
 * cells get smaller. Sampling picks a cell through corner_cell and blends its four corners, the
 * bicubic form also using the slope functions.
 */
#include "ilib/Plasma.h"

#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The three-point derivative at i of a row of values 0..n: one-sided at
// the ends. A row too short for that takes the plain difference.
template <typename F> float derivative(F value, int32_t i, int32_t n)
{
    // Fits a parabola through three neighbouring values, so quadratic rows come out exact. For 0,
    // 1, 4 the slope is (4 - 4 - 0) / 2 = 0 at the start and (0 + 12 - 4) / 2 = 4 at the end.
    if (n < 1)
        return 0.0f;
    i = std::clamp(i, 0, n);
    if (n < 2)
        return value(1) - value(0);
    if (i <= 0)
        return (4.0f * value(1) - value(2) - 3.0f * value(0)) / 2.0f;
    if (i >= n)
        return (value(n - 2) + 3.0f * value(n) - 4.0f * value(n - 1)) / 2.0f;
    return (value(i + 1) - value(i - 1)) / 2.0f;
}

bool near_edge(float f)
{
    return std::fabs(f) < 0.001f || std::fabs(f - 1.0f) < 0.001f;
}

// Hermite basis for the values at 0 and 1 and the slopes at 0 and 1.
struct Hermite
{
    float v0, v1, s0, s1;     // weights
    float dv0, dv1, ds0, ds1; // their derivatives

    explicit Hermite(float t)
    {
        float t2 = t * t, t3 = t2 * t;
        // v0 and v1 add up to 1 for every t, so level ground stays level. At t = 0.5 the weights
        // are 0.5, 0.5, 0.125 and -0.125.
        v0 = 2 * t3 - 3 * t2 + 1;
        v1 = -2 * t3 + 3 * t2;
        s0 = t3 - 2 * t2 + t;
        s1 = t3 - t2;
        dv0 = 6 * t2 - 6 * t;
        dv1 = -6 * t2 + 6 * t;
        ds0 = 3 * t2 - 4 * t + 1;
        ds1 = 3 * t2 - 2 * t;
    }
};

} // namespace

void Plasma::copy(const Plasma& other)
{
    width = other.width;
    height = other.height;
    roughness = other.roughness;
    level_factor = other.level_factor;
    depth = other.depth;
    seed_ = other.seed_;
    // The old pointer is dropped, not freed, which is why assign calls free first.
    heights = nullptr;
    if (other.heights) {
        uint32_t bytes = mem.get_mem_size(other.heights);
        heights = static_cast<int16_t*>(MEM_GET(bytes));
        std::memcpy(heights, other.heights, bytes);
    }
}

void Plasma::assign(const Plasma& other)
{
    // Freeing first would destroy the source when a map is assigned to itself.
    if (&other == this)
        return;
    free();
    copy(other);
}

void Plasma::free()
{
    if (heights)
        MEM_DEL(heights);
    // Cleared so that a later free, such as the destructor's, does not delete the block twice.
    heights = nullptr;
    width = 0;
    height = 0;
}

int Plasma::create(int16_t w, int16_t hgt, int16_t value)
{
    // Done before the size check, so a refused size also leaves the map empty.
    free();
    if (w < 0 || hgt < 0)
        return 0;
    width = w;
    height = hgt;
    int32_t points = (w + 1) * (hgt + 1);
    heights = static_cast<int16_t*>(MEM_GET(static_cast<uint32_t>(points) * 2));
    Misc::fill16(heights, static_cast<uint16_t>(value), points);
    return 1;
}

// The same recurrence as Misc::next_r, but on this map's own seed_.
int32_t Plasma::next_random()
{
    seed_ = seed_ * 22695477u + 1u;
    return static_cast<int32_t>((seed_ >> 16) & 0x7FFF);
}

// Draws are consumed in a fixed order, so reordering the corners or the splitting changes the
// landscape a seed gives. Points other than the corners are kept if nonzero, even by fill, so a
// fresh landscape needs a map created with 0.
void Plasma::generate(int mode, int32_t rough, uint32_t seed, bool corners)
{
    if (!heights)
        return;
    roughness = rough * 8;
    seed_ = seed;
    if (corners) {
        const int32_t cx[4] = {0, width, width, 0};
        const int32_t cy[4] = {0, 0, height, height};
        // The draw divided by 256 is 0..127, which scales to heights 1..254 and never to 0, the
        // mark for unset.
        for (int i = 0; i < 4; ++i)
            heights[index(cx[i], cy[i])] =
                static_cast<int16_t>((next_random() / 256) * 255 / 128 + 1);
    }
    depth = 0;
    if (mode == 0) {
        subdivide(0, 0, width, height);
        return;
    }
    // The last level run leaves cells of one step.
    for (int32_t level = 1; level < 31; ++level) {
        fill_level(0, 0, width, height, level);
        // Stops once the halvings have reached single steps: a 5 x 3 map runs levels 1 to 3, since
        // 8 > 5.
        if ((1 << level) > width && (1 << level) > height)
            break;
    }
}

void Plasma::fill(int mode, int32_t rough, uint32_t seed)
{
    generate(mode, rough, seed, true);
}

void Plasma::fill_unset(int mode, int32_t rough, uint32_t seed)
{
    generate(mode, rough, seed, false);
}

int16_t Plasma::displace(int32_t ax, int32_t ay, int32_t x, int32_t y, int32_t bx, int32_t by)
{
    int32_t r = next_random();
    // 32-bit products as the generator always had, wrapping where they overflow.
    uint32_t product = static_cast<uint32_t>(r - 16383) * static_cast<uint32_t>(roughness) *
                       static_cast<uint32_t>(level_factor);
    // With rough = 1, roughness is 8 and level_factor 160 at the first level, so the largest draw
    // gives 16384 * 8 * 160 >> 18 = 80; the next level allows 40. Between heights 100 and 120 the
    // result is then 110 + 80 = 190.
    int32_t offset = static_cast<int32_t>(product) >> 18;
    int32_t value = offset + ((h(ax, ay) + h(bx, by) + 1) >> 1);
    // The lower bound of 1 keeps a computed point from looking unset.
    value = std::clamp(value, 1, 255);
    heights[index(x, y)] = static_cast<int16_t>(value);
    return static_cast<int16_t>(value);
}

void Plasma::refine(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    int32_t mx = (x0 + x1) >> 1;
    int32_t my = (y0 + y1) >> 1;
    // Neighbouring cells share edge midpoints. The test for 0 keeps the value the first cell set,
    // so the cells meet without a seam, and it preserves preset points.
    if (h(mx, y0) == 0)
        displace(x0, y0, mx, y0, x1, y0);
    if (h(x1, my) == 0)
        displace(x1, y0, x1, my, x1, y1);
    if (h(mx, y1) == 0)
        displace(x0, y1, mx, y1, x1, y1);
    if (h(x0, my) == 0)
        displace(x0, y0, x0, my, x0, y1);
    // Comes last because it averages the four edge midpoints; the centre takes no random draw.
    if (h(mx, my) == 0)
        heights[index(mx, my)] =
            static_cast<int16_t>((h(mx, y0) + h(x1, my) + h(mx, y1) + h(x0, my) + 2) >> 2);
}

void Plasma::subdivide(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (x1 - x0 <= 1 && y1 - y0 <= 1)
        return;
    ++depth;
    // Set anew on every entry, since the deeper calls leave their own value behind. From depth 9
    // on it is 0, and midpoints become plain averages.
    level_factor = 320 >> depth;
    refine(x0, y0, x1, y1);
    int32_t mx = (x0 + x1) >> 1;
    int32_t my = (y0 + y1) >> 1;
    subdivide(x0, y0, mx, my);
    subdivide(mx, y0, x1, my);
    subdivide(mx, my, x1, y1);
    subdivide(x0, my, mx, y1);
    --depth;
}

void Plasma::fill_level(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t level)
{
    level_factor = 320 >> std::clamp(level, 0, 31);
    refine_level(x0, y0, x1, y1, level - 1);
}

// Halves down to the cells of the wanted level without touching a point on the way. Levels must
// run in rising order, because refine averages points that the level before has set.
void Plasma::refine_level(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t halvings)
{
    if (x1 - x0 <= 1 && y1 - y0 <= 1)
        return;
    if (halvings <= 0) {
        refine(x0, y0, x1, y1);
        return;
    }
    int32_t mx = (x0 + x1) >> 1;
    int32_t my = (y0 + y1) >> 1;
    refine_level(x0, y0, mx, my, halvings - 1);
    refine_level(mx, y0, x1, my, halvings - 1);
    refine_level(mx, my, x1, y1, halvings - 1);
    refine_level(x0, my, mx, y1, halvings - 1);
}

void Plasma::add(int32_t delta)
{
    if (!heights)
        return;
    // Points still at 0 are raised to at least 1 as well, so a later fill_unset no longer sees
    // them as unset.
    int32_t points = (width + 1) * (height + 1);
    for (int32_t i = 0; i < points; ++i)
        heights[i] = static_cast<int16_t>(std::clamp(heights[i] + delta, 1, 255));
}

int32_t Plasma::histogram(int32_t n, const int32_t* thresholds, int32_t* counters) const
{
    for (int32_t c = 0; c < n; ++c)
        counters[c] = 0;
    if (!heights)
        return 0;
    int32_t points = (width + 1) * (height + 1);
    for (int32_t i = 0; i < points; ++i) {
        // Searching from the top expects ascending thresholds. With 50 and 100, a height of 70
        // counts in class 0, while 30 counts in none, so the counters may add up to less than the
        // returned total.
        for (int32_t c = n - 1; c >= 0; --c) {
            if (heights[i] >= thresholds[c]) {
                ++counters[c];
                break;
            }
        }
    }
    return points;
}

void Plasma::stretch_band(int32_t low, int32_t high, float factor)
{
    if (!heights || high < low)
        return;
    auto in_band = [&](int32_t v) { return v >= low && v <= high; };
    // Border points are left out because their neighbourhood would leave the grid. Rewriting in
    // place does not disturb later tests, as a changed height stays inside the band.
    for (int32_t y = 1; y < height; ++y) {
        for (int32_t x = 1; x < width; ++x) {
            bool all = true;
            for (int32_t j = -1; j <= 1 && all; ++j)
                for (int32_t i = -1; i <= 1 && all; ++i)
                    all = in_band(h(x + i, y + j));
            if (!all)
                continue;
            double v0 = h(x, y);
            double v = factor < 0 ? high + factor * (high - v0) : low - factor * (low - v0);
            // Reflecting at the bounds until inside, done in one fold so
            // that a large factor costs no long loop.
            double band = high - low;
            // A band of one value would make the fmod below divide by zero.
            if (band == 0) {
                v = low;
            } else if (v < low || v > high) {
                // Folds with a period of twice the band. For low 10, high 20, factor 3 and height
                // 14, v is 22, u is 12, reflected to 8, and the result is 18. fmod keeps the sign
                // of a value below low, hence the added period.
                double u = std::fmod(v - low, 2 * band);
                if (u < 0)
                    u += 2 * band;
                if (u > band)
                    u = 2 * band - u;
                v = low + u;
            }
            heights[index(x, y)] = static_cast<int16_t>(v);
        }
    }
}

float Plasma::slope_x(int32_t x, int32_t y) const
{
    if (!heights)
        return 0.0f;
    // Only y is clamped here; derivative clamps x.
    y = std::clamp<int32_t>(y, 0, height);
    return derivative([&](int32_t i) { return static_cast<float>(h(i, y)); }, x, width);
}

float Plasma::slope_y(int32_t x, int32_t y) const
{
    if (!heights)
        return 0.0f;
    x = std::clamp<int32_t>(x, 0, width);
    return derivative([&](int32_t j) { return static_cast<float>(h(x, j)); }, y, height);
}

float Plasma::slope_xy(int32_t x, int32_t y) const
{
    if (!heights)
        return 0.0f;
    // The change along y of the slope along x, the twist term that sample_bicubic needs at each
    // corner.
    return derivative([&](int32_t j) { return slope_x(x, j); }, y, height);
}

void Plasma::corner_cell(float x, float y, int32_t* cx, int32_t* cy, float* fx, float* fy) const
{
    // Written so that NaN and huge values land in a border cell too.
    auto cell = [](float v, int32_t cells) {
        if (!(v >= 1.0f))
            return 0;
        // The last cell also takes the far border, so cx + 1 stays a valid point. With 10 cells, x
        // = 10 gives cell 9 and fraction 1, and x = 12.5 gives cell 9 and fraction 3.5. At least
        // one cell is required, which callers check with empty().
        if (v >= static_cast<float>(cells - 1))
            return cells - 1;
        return static_cast<int32_t>(v);
    };
    *cx = cell(x, width);
    *cy = cell(y, height);
    *fx = x - static_cast<float>(*cx);
    *fy = y - static_cast<float>(*cy);
}

float Plasma::sample(float x, float y, int mode) const
{
    if (empty() || (mode != 0 && mode != 1))
        return 0.0f;
    int32_t cx, cy;
    float dx, dy;
    corner_cell(x, y, &cx, &cy, &dx, &dy);
    float r = static_cast<float>(h(cx, cy));
    float t = static_cast<float>(h(cx + 1, cy));
    float u = static_cast<float>(h(cx, cy + 1));
    float v = static_cast<float>(h(cx + 1, cy + 1));
    if (mode == 0) {
        // Each branch is the plane through three corners, starting from the right-angled one. With
        // r, t, u, v = 10, 20, 30, 60 at dx 0.5 and dy 0.75, mode 0 gives 60 - 10 - 15 = 35 and
        // mode 1 gives 30 - 5 + 15 = 40.
        if (dx + dy > 1.0f)
            return v + (t - v) * (1.0f - dy) + (u - v) * (1.0f - dx);
        return r + dx * (t - r) + dy * (u - r);
    }
    if (dy - dx > 0.0f)
        return u + (1.0f - dy) * (r - u) + dx * (v - u);
    return t + (1.0f - dx) * (r - t) + dy * (v - t);
}

float Plasma::sample_bicubic(float x, float y, float* dx_out, float* dy_out) const
{
    if (empty()) {
        if (dx_out)
            *dx_out = 0.0f;
        if (dy_out)
            *dy_out = 0.0f;
        return 0.0f;
    }
    int32_t cx, cy;
    float fx, fy;
    corner_cell(x, y, &cx, &cy, &fx, &fy);
    // On a grid point the patch reduces to the stored height and slopes, so they are returned
    // without the sum over corners.
    if (near_edge(fx) && near_edge(fy)) {
        int32_t px = cx + (fx > 0.5f ? 1 : 0);
        int32_t py = cy + (fy > 0.5f ? 1 : 0);
        if (dx_out)
            *dx_out = slope_x(px, py);
        if (dy_out)
            *dy_out = slope_y(px, py);
        return static_cast<float>(h(px, py));
    }
    Hermite hx(fx), hy(fy);
    float value = 0.0f, ddx = 0.0f, ddy = 0.0f;
    for (int32_t j = 0; j <= 1; ++j) {
        float wy = j ? hy.v1 : hy.v0, sy = j ? hy.s1 : hy.s0;
        float dwy = j ? hy.dv1 : hy.dv0, dsy = j ? hy.ds1 : hy.ds0;
        for (int32_t i = 0; i <= 1; ++i) {
            float wx = i ? hx.v1 : hx.v0, sx = i ? hx.s1 : hx.s0;
            float dwx = i ? hx.dv1 : hx.dv0, dsx = i ? hx.ds1 : hx.ds0;
            int32_t px = cx + i, py = cy + j;
            float f = static_cast<float>(h(px, py));
            float gx = slope_x(px, py), gy = slope_y(px, py), gxy = slope_xy(px, py);
            // Each corner adds its height, two slopes and twist, weighted by products of the x and
            // y bases. Cells sharing an edge use the same corner data, so height and slopes
            // continue across it. Grid steps are 1, so the slopes need no scaling.
            value += f * wx * wy + gx * sx * wy + gy * wx * sy + gxy * sx * sy;
            // The derivative along x swaps in the differentiated x weights and leaves the y
            // weights alone; ddy does the reverse.
            ddx += f * dwx * wy + gx * dsx * wy + gy * dwx * sy + gxy * dsx * sy;
            ddy += f * wx * dwy + gx * sx * dwy + gy * wx * dsy + gxy * sx * dsy;
        }
    }
    if (dx_out)
        *dx_out = ddx;
    if (dy_out)
        *dy_out = ddy;
    return value;
}
