// Misc: the square spiral, gaps between rectangles and directions.
#include "ilib/Misc.h"

#include "ilib/Misc_local.h"

#include <algorithm>
#include <cstdint>

using namespace misc_local;

namespace {

constexpr int64_t isqrt_const(int64_t n)
{
    int64_t r = 0;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

struct SpiralStep
{
    int32_t x, y;
};

// Step e (from 1) of the square spiral. Ring k holds the steps
// (2k - 1)^2 + 1 .. (2k + 1)^2: from (-(k - 1), k) right to (k, k), down to
// (k, -k), left to (-k, -k) and up to (-k, k).
constexpr SpiralStep spiral_step(int64_t e, int64_t (*root)(int64_t))
{
    if (e <= 1)
        return {0, 0};
    int64_t k = (root(e - 1) + 1) / 2;
    int64_t i = e - (2 * k - 1) * (2 * k - 1) - 1;
    int64_t side = 2 * k;
    int64_t x = 0, y = 0;
    if (i < side) {
        x = -(k - 1) + i;
        y = k;
    } else if (i < 2 * side) {
        x = k;
        y = k - 1 - (i - side);
    } else if (i < 3 * side) {
        x = k - 1 - (i - 2 * side);
        y = -k;
    } else {
        x = -k;
        y = -k + 1 + (i - 3 * side);
    }
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

struct SpiralTables
{
    int8_t x[Misc::spiral_table_size];
    int8_t y[Misc::spiral_table_size];
};

constexpr SpiralTables build_spiral()
{
    SpiralTables t{};
    for (int e = 1; e <= Misc::spiral_table_size; ++e) {
        SpiralStep s = spiral_step(e, isqrt_const);
        t.x[e - 1] = static_cast<int8_t>(s.x);
        t.y[e - 1] = static_cast<int8_t>(s.y);
    }
    return t;
}

// The first 900 steps, made once at compile time.
constexpr SpiralTables g_spiral = build_spiral();

} // namespace

void Misc::spiral_offset(int32_t n, int32_t w, int32_t h, int32_t* x, int32_t* y)
{
    int32_t d = static_cast<int16_t>(std::min(w, h) + 1);
    if (d < 1)
        d = 1; // no spiral to walk: every step is the centre
    int64_t period = static_cast<int64_t>(d) * d;
    int64_t e = (static_cast<int64_t>(n) - 1) % period;
    if (e < 0)
        e += period;
    e += 1;
    SpiralStep s;
    if (e <= spiral_table_size)
        s = {g_spiral.x[e - 1], g_spiral.y[e - 1]};
    else
        s = spiral_step(e, isqrt64);
    if (x)
        *x = s.x;
    if (y)
        *y = s.y;
}

int32_t Misc::rect_gap(const IntRect& a, const IntRect& b)
{
    int64_t v = 0, hgap = 0;
    if (b.bottom < a.top)
        v = static_cast<int64_t>(a.top) - b.bottom;
    else if (a.bottom < b.top)
        v = static_cast<int64_t>(b.top) - a.bottom;
    if (b.right < a.left)
        hgap = static_cast<int64_t>(a.left) - b.right;
    else if (a.right < b.left)
        hgap = static_cast<int64_t>(b.left) - a.right;
    return static_cast<int32_t>(std::min<int64_t>(std::max(v, hgap), INT32_MAX));
}

void Misc::angle_to_step(int32_t degrees, int32_t* x, int32_t* y)
{
    int32_t a = degrees % 360;
    if (a < 0)
        a += 360;
    int32_t sx = 0, sy = 0;
    if (a >= 45 && a <= 135)
        sx = 1;
    else if (a >= 186 && a <= 353)
        sx = -1;
    if (a >= 96 && a <= 264)
        sy = -1;
    else if (a < 85 || a > 273)
        sy = 1;
    if (x)
        *x = sx;
    if (y)
        *y = sy;
}

int32_t Misc::step_angle(int32_t y, int32_t x)
{
    // Rows y = -1, 0, 1; columns x = -1, 0, 1.
    static const int32_t angles[3][3] = {{225, 270, 315}, {180, 0, 0}, {135, 90, 45}};
    int sy = (y > 0) - (y < 0), sx = (x > 0) - (x < 0);
    return angles[sy + 1][sx + 1];
}

int32_t Misc::direction_gap(int32_t a, int32_t b)
{
    int32_t d = (a - b) % 8;
    if (d < 0)
        d += 8;
    return std::min(d, 8 - d);
}
