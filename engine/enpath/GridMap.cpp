/*
 * Keeps a height and blocking state for each cell of a map and answers questions about them.
 * create() lays the cells out column by column, and lookups go through cell(), which gives null
 * outside the grid. Sampling and roughness read heights through value_at(), which turns that null
 * into 0, while the free-cell search asks each cell whether it blocks. create() must run first;
 * until then the grid counts as empty.
 */
#include "enpath/GridMap.h"

#include "enpath/MeshGeometry.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

// A plain pointer without ownership. destroy() does not reset it, so whoever sets it must clear it
// before that grid goes.
GridMap* GridMap::current = nullptr;

// Leaves the blockers, block words and flags_b alone; create() passes fresh cells where these are
// zero.
void GridMapCell::init(GridCell at, int16_t v)
{
    value = v;
    x = at.x;
    y = at.y;
    update_world();
    flags_a = 0;
}

// Must be called again after x, y or value changes, as the world position is stored. Cell (2,3)
// lies at (120, 180).
void GridMapCell::update_world()
{
    world_x = cell_size * x;
    world_y = cell_size * y;
    world_z = value;
}

bool GridMapCell::blocks() const
{
    // 0x3C covers bits 2 to 5 of flags_b.
    return blockers > 0 || block_word1 != 0 || block_word2 != 0 || (flags_b & 0x3C) != 0;
}

void GridMap::create(int16_t w, int16_t h)
{
    // A grid already created keeps its size and contents; call destroy() first to change them.
    if (created_ || w <= 0 || h <= 0)
        return;
    created_ = 1;
    width_ = w;
    height_ = h;
    cells_.assign(static_cast<size_t>(w) * h, GridMapCell{});
    for (int16_t x = 0; x < w; ++x)
        for (int16_t y = 0; y < h; ++y)
            cells_[static_cast<size_t>(x) * h + y].init({x, y}, 300);
}

void GridMap::destroy()
{
    if (!created_)
        return;
    created_ = 0;
    cells_.clear();
    cells_.shrink_to_fit();
    width_ = 0;
    height_ = 0;
}

GridMapCell* GridMap::cell(int32_t x, int32_t y)
{
    if (!created_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return nullptr;
    return &cells_[static_cast<size_t>(x) * height_ + y]; // column-major
}

const GridMapCell* GridMap::cell(int32_t x, int32_t y) const
{
    return const_cast<GridMap*>(this)->cell(x, y);
}

int GridMap::value_at(int32_t x, int32_t y) const
{
    const GridMapCell* c = cell(x, y);
    return c ? c->value : 0;
}

// Blends the four surrounding values by distance. The weights add up to 1, and exactly on a cell,
// such as (120, 180) for cell (2,3), its own value comes out.
float GridMap::sample(float wx, float wy) const
{
    const float gx = wx / GridMapCell::cell_size;
    const float gy = wy / GridMapCell::cell_size;
    const int32_t fx = clamp_to_int(gx);
    const int32_t fy = clamp_to_int(gy);
    const float tx = gx - fx;
    const float ty = gy - fy;
    // At the far edge the last cell stands in for its missing neighbour, which would otherwise
    // pull the result towards 0.
    const int32_t nx = std::min<int32_t>(fx + 1, width_ - 1);
    const int32_t ny = std::min<int32_t>(fy + 1, height_ - 1);
    return (1 - tx) * (1 - ty) * value_at(fx, fy) + (1 - tx) * ty * value_at(fx, ny) +
           tx * (1 - ty) * value_at(nx, fy) + tx * ty * value_at(nx, ny);
}

// Mean height step between neighbours along x, in whole units: steps of 3, 4, 4 and 4 give 15 / 4
// = 3. The box's upper corner is left out, unlike in square_free().
int GridMap::roughness_x(int32_t x, int32_t y) const
{
    GridCell lo, hi;
    clip_box(x, y, 1, lo, hi);
    int sum = 0, count = 0;
    for (int32_t i = lo.x; i < hi.x; ++i)
        for (int32_t j = lo.y; j < hi.y; ++j)
            if (i < width_ - 1) {
                sum += std::abs(value_at(i + 1, j) - value_at(i, j));
                ++count;
            }
    return count ? sum / count : 0;
}

int GridMap::roughness_y(int32_t x, int32_t y) const
{
    GridCell lo, hi;
    clip_box(x, y, 1, lo, hi);
    int sum = 0, count = 0;
    for (int32_t i = lo.x; i < hi.x; ++i)
        for (int32_t j = lo.y; j < hi.y; ++j)
            if (j < height_ - 1) {
                sum += std::abs(value_at(i, j + 1) - value_at(i, j));
                ++count;
            }
    return count ? sum / count : 0;
}

void GridMap::clip_box(int32_t x, int32_t y, int32_t r, GridCell& lo, GridCell& hi) const
{
    clip_box_to(width_, height_, x, y, r, lo, hi);
}

bool GridMap::square_free(int32_t x, int32_t y, int32_t h) const
{
    // Only the centre has to be inside; the part of the square past the edge is clipped and does
    // not block.
    if (x < 0 || x >= width_ || y < 0 || y >= height_)
        return false;
    GridCell lo, hi;
    clip_box(x, y, h, lo, hi);
    for (int32_t cy = lo.y; cy <= hi.y; ++cy)
        for (int32_t cx = lo.x; cx <= hi.x; ++cx)
            if (const GridMapCell* c = cell(cx, cy); c && c->blocks())
                return false;
    return true;
}

GridCell GridMap::nearest_free_cell(GridCell at, int32_t h, int32_t max_ring) const
{
    return nearest_in_rings(at, max_ring,
                            [&](int32_t cx, int32_t cy) { return square_free(cx, cy, h); });
}
