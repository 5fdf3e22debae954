// What pathways and pools share: the raster of square tiles (Side x Side
// floor cells) over their owner's rectangle, a base layer and a preview
// layer of tile object numbers, and the shape rebuild that gives every tile
// its look from its neighbours through six work stacks.
//
// Self (Pathway, Pool) gives the rebuild its rules: connects (kind), the
// tile kinds that join shapes; border_sides (flags), which sides beyond the
// raster join (after the last column, before the first, after the last
// row, before the first); item_faces (index, nx, ny), whether an item on
// that neighbour position faces the tile; fences_on (); refresh_tile
// (index), what a tile whose look changed does more; model_number (kind,
// shape, variant) and corner_model (kind, corner kind). It also gives
// owner_bounds, floor_of, bind (tile), tile_list () and raster_moved ().
#pragma once

#include <cstdint>
#include <vector>

class File;
class Floor;

template <class Self, class Tile, int32_t Side> class TileRaster
{
public:
    static constexpr int32_t tile_cells = Side;

    int32_t number = 0;
    int32_t floor = 0;
    int32_t layout = 0;
    int32_t room = 0;
    int32_t origin_x = 0;
    int32_t origin_y = 0;
    int16_t width = 0;
    int16_t height = 0;
    int32_t models_built = 0;
    std::vector<int32_t> tiles; // tile object numbers, tx + ty x width
    int32_t tile_count = 0;
    std::vector<int32_t> preview;
    int32_t preview_count = 0;
    int32_t preview_rect[4] = {-1, -1, -1, -1};
    // The rebuild's six work stacks, grown by 16.
    std::vector<int32_t> stacks[6];
    int32_t stack_count[6] = {};

    // ---- raster
    int32_t slots() const { return int32_t(width) * int32_t(height); }
    bool in_raster(int32_t tx, int32_t ty) const
    {
        return tx >= 0 && ty >= 0 && tx < width && ty < height;
    }
    // Aligns the raster so that the point falls on tile boundaries; empty
    // layers follow the new size.
    void move_to(int32_t a, int32_t b);
    void tile_to_cell(int32_t tx, int32_t ty, int32_t& x, int32_t& y) const;
    void tile_cell_rect(int32_t tx, int32_t ty, int32_t& x1, int32_t& y1, int32_t& x2,
                        int32_t& y2) const;
    void tile_centre_cell(int32_t tx, int32_t ty, int32_t& x, int32_t& y) const;
    // Towards minus infinity also left of or above the origin.
    void cell_to_tile(int32_t x, int32_t y, int32_t& tx, int32_t& ty) const;
    // False without a floor.
    bool tile_centre_world(int32_t tx, int32_t ty, float& wx, float& wy) const;
    bool tile_corner_world(int32_t tx, int32_t ty, float& wx, float& wy) const;
    bool tile_bounds(int32_t& tx1, int32_t& ty1, int32_t& tx2, int32_t& ty2) const;
    bool cell_bounds(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    // The preview entry, else the base entry; 0 outside the raster.
    int32_t tile_at(int32_t index) const;
    int32_t tile_at_xy(int32_t tx, int32_t ty) const { return tile_at(tx + ty * width); }
    // Outside the raster 0.
    int32_t tile_entry(int32_t tx, int32_t ty, bool use_preview) const;
    // The object at an index (preview first) and the base one; none.
    Tile* object_at(int32_t index) const;
    Tile* base_at(int32_t index) const;

    // ---- layers
    void place_preview_object(int32_t object, int32_t index, const float position[3],
                              int32_t direction);
    void clear_preview_tile(int32_t index);
    void clear_tile(int32_t index);
    // Empties the layers without deleting their tile objects (a loaded tile
    // list owns them now).
    void forget_tiles();

    // ---- shape rebuild
    // With once, a tile already queued is not queued again.
    void queue_tile(int32_t stage, int32_t index, bool once);
    // -1 when the stage's stack is empty; stage 5 clears the queued mark.
    int32_t pop_tile(int32_t stage);
    void queue_rect(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2);
    // The positions around the rectangle, not its diagonals.
    void queue_ring(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2);
    void queue_neighbours(int32_t index);
    void propagate_variant(int32_t stage, int32_t index);
    int32_t variant_stage_of(int32_t index) const;
    void shape_of(int32_t index, uint8_t& shape, int32_t& direction, uint8_t corners[4]) const;
    // Fences of the sides -x, +x, +y, -y.
    void fence_sides(int32_t index, bool& minus_x, bool& plus_x, bool& plus_y, bool& minus_y) const;
    void rebuild_shapes();

protected:
    // Cells to tiles; false when the rectangle leaves the raster.
    bool tile_rect_of(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t& tx1, int32_t& ty1,
                      int32_t& tx2, int32_t& ty2) const;
    // Zeroed layers of the raster's size; no preview.
    void new_layers();
    // Deletes the objects of both layers.
    void delete_tiles();
    // Where a new tile of (tx, ty) stands: its centre at the floor's height.
    void tile_position(int32_t tx, int32_t ty, float pos[3]) const;
    // Runs f (index) over a tile rectangle, row by row.
    template <class F>
    void each_in_rect(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2, F f) const
    {
        for (int32_t ty = ty1; ty <= ty2; ++ty)
            for (int32_t tx = tx1; tx <= tx2; ++tx)
                f(tx + ty * width);
    }

    // The saved form's shared parts, for an image whose fields carry the
    // shared names.
    template <class Image> void put_image(Image& r) const;
    bool write_layers(File& file) const;
    bool write_stacks(File& file) const;
    // Layers and stacks of an image, checked; installed only when the
    // whole image passed.
    struct Loaded
    {
        std::vector<int32_t> tiles, preview, stacks[6];
    };
    template <class Image> bool check_image(const Image& r) const;
    template <class Image> bool read_layers(File& file, const Image& r, Loaded& out) const;
    template <class Image> bool read_stacks(File& file, const Image& r, Loaded& out) const;
    template <class Image> void take_image(const Image& r, Loaded& in);

private:
    Self& self() { return static_cast<Self&>(*this); }
    const Self& self() const { return static_cast<const Self&>(*this); }
    void model_refresh(int32_t index, uint8_t variant);
    bool special_at(int32_t index) const;
    // The position a step away; -1 outside the raster.
    int32_t step(int32_t index, int32_t dx, int32_t dy) const;
};
