// A grid of 16-bit heights over width x height cells, (width + 1) x
// (height + 1) points row by row, with planar and bicubic sampling at real
// positions and a fractal generator by midpoint displacement. Sampling
// clamps the cell to the grid, so positions outside extrapolate from the
// border cell and never read outside the heights.
//
// The generator draws from its own random sequence, seeded by fill, so a
// seed always gives the same landscape and the game's sequence is left
// alone. Generated heights lie in 1..255; 0 marks a point not yet set.
#pragma once

#include <cstdint>

class Plasma
{
public:
    int16_t width = 0;
    int16_t height = 0;
    int16_t* heights = nullptr; // from mem
    int32_t roughness = 0;      // 8 x the generator's roughness
    int32_t level_factor = 0;   // 320 >> depth
    int32_t depth = 0;

    Plasma() = default;
    Plasma(const Plasma& other) { copy(other); }
    Plasma& operator=(const Plasma& other)
    {
        assign(other);
        return *this;
    }
    ~Plasma() { free(); }

    // Into an empty map: the five fields and a copy of the heights.
    void copy(const Plasma& other);
    void assign(const Plasma& other);
    void free();
    // Every point set to value; 0 (and an empty map) for a negative size.
    int create(int16_t width, int16_t height, int16_t value);

    // No range check: callers keep x in 0..width and y in 0..height.
    int16_t get(int16_t x, int16_t y) const { return heights[index(x, y)]; }
    void set(int16_t x, int16_t y, int16_t value) { heights[index(x, y)] = value; }

    // Mode 0 recursive subdivision, other modes level by level.
    void fill(int mode, int32_t roughness, uint32_t seed);
    // As fill, but keeps the corners: only points that are 0 are computed.
    void fill_unset(int mode, int32_t roughness, uint32_t seed);
    void subdivide(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void fill_level(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t level);
    // Sets and returns the height of (x, y) displaced from the mean of a and b.
    int16_t displace(int32_t ax, int32_t ay, int32_t x, int32_t y, int32_t bx, int32_t by);

    // Adds delta to every height, clamped to 1..255.
    void add(int32_t delta);
    // Each point counts in the class of the highest threshold it reaches;
    // returns the number of points.
    int32_t histogram(int32_t n, const int32_t* thresholds, int32_t* counters) const;
    // Spreads interior points whose 3 x 3 neighbourhood lies in [low, high]
    // away from one bound, folding back the values that leave the band.
    void stretch_band(int32_t low, int32_t high, float factor);

    // Derivatives at a grid point (clamped to the grid).
    float slope_x(int32_t x, int32_t y) const;
    float slope_y(int32_t x, int32_t y) const;
    float slope_xy(int32_t x, int32_t y) const;

    // Planar height over one triangle of the cell: mode 0 cuts the cell
    // from (x + 1, y) to (x, y + 1), mode 1 from (x, y) to (x + 1, y + 1);
    // other modes, and an empty map, give 0.
    float sample(float x, float y, int mode) const;
    // Smooth height from the bicubic Hermite patch of the cell, with its
    // derivatives along x and y when asked.
    float sample_bicubic(float x, float y, float* dx_out = nullptr, float* dy_out = nullptr) const;

private:
    int32_t index(int32_t x, int32_t y) const { return y * (width + 1) + x; }
    int32_t h(int32_t x, int32_t y) const { return heights[index(x, y)]; }
    bool empty() const { return !heights || width < 1 || height < 1; }
    void corner_cell(float x, float y, int32_t* cx, int32_t* cy, float* fx, float* fy) const;
    void refine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void refine_level(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t halvings);
    void generate(int mode, int32_t roughness, uint32_t seed, bool corners);
    int32_t next_random();

    uint32_t seed_ = 0;
};
