// A grid of square cells 60 world units wide, each with a 16-bit value (a
// height, 300 after creation), its world position and blocking counters.
// It samples the value at a world position, measures local roughness and
// finds free cells like the path grid. The coarse region build reads its
// blocking flag through GridMap::current.
#pragma once

#include "enpath/GridPath.h"

#include <cstdint>
#include <vector>

struct GridMapCell
{
    static constexpr float cell_size = 60.0f;

    uint32_t spare0 = 0;
    uint8_t flags_a = 0;
    int16_t value = 0;
    int16_t x = 0;
    int16_t y = 0;
    float world_x = 0.0f;
    float world_y = 0.0f;
    float world_z = 0.0f;
    int16_t blockers = 0;
    uint32_t block_word1 = 0;
    uint32_t block_word2 = 0;
    uint16_t spare1 = 0;
    uint8_t flags_b = 0; // bits 2 to 5 block; bit 2 also keeps the cell out of regions

    void init(GridCell at, int16_t v);
    void update_world();
    bool blocks() const;
};

class GridMap
{
public:
    static constexpr uint8_t no_region_bit = 0x04;

    // The grid the coarse region build reads; none by default.
    static GridMap* current;

    GridMap() = default;
    virtual ~GridMap() { destroy(); }
    GridMap(const GridMap&) = delete;
    GridMap& operator=(const GridMap&) = delete;

    void create(int16_t w, int16_t h);
    void destroy();
    bool created() const { return created_ != 0; }
    int16_t width() const { return width_; }
    int16_t height() const { return height_; }
    // None outside the grid or before creation.
    GridMapCell* cell(int32_t x, int32_t y);
    const GridMapCell* cell(int32_t x, int32_t y) const;

    float sample(float wx, float wy) const;
    int roughness_x(int32_t x, int32_t y) const;
    int roughness_y(int32_t x, int32_t y) const;

    void clip_box(int32_t x, int32_t y, int32_t r, GridCell& lo, GridCell& hi) const;
    bool square_free(int32_t x, int32_t y, int32_t h) const;
    GridCell nearest_free_cell(GridCell at, int32_t h, int32_t max_ring) const;

private:
    int value_at(int32_t x, int32_t y) const;

    std::vector<GridMapCell> cells_;
    int16_t width_ = 0;
    int16_t height_ = 0;
    uint8_t created_ = 0;
    [[maybe_unused]] int16_t spare_ = -1;
};
