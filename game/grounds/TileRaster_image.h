// The saved form that pathways and pools share: their records carry the
// raster, layer and stack fields under the same names, with pointer words
// that say which arrays follow (0 or 1). Included by the two savers.
#pragma once

#include "grounds/TileRaster.h"
#include "ilib/File.h"
#include "savegame/SaveLists.h"

#include <algorithm>
#include <cstring>

// Fills the record that check_image, read_layers and read_stacks later test against the arrays. An
// empty vector gives pointer word 0, which matches write_layers and write_stacks, since they write
// nothing for it.
template <class Self, class Tile, int32_t Side>
template <class Image>
void TileRaster<Self, Tile, Side>::put_image(Image& r) const
{
    r.number = static_cast<decltype(r.number)>(number);
    r.floor = floor, r.layout = layout, r.room = room;
    r.origin_x = origin_x, r.origin_y = origin_y, r.width = width, r.height = height;
    r.models_built = models_built;
    r.tiles = tiles.empty() ? 0 : 1;
    r.tile_slots = static_cast<int32_t>(tiles.size());
    r.tile_count = tile_count;
    r.preview = preview.empty() ? 0 : 1;
    r.preview_slots = static_cast<int32_t>(preview.size());
    r.preview_count = preview_count;
    std::memcpy(r.preview_rect, preview_rect, sizeof r.preview_rect);
    for (int i = 0; i < 6; ++i) {
        r.stacks[i] = stacks[i].empty() ? 0 : 1;
        // The capacity is the whole vector size, while stack_count is the part in use. A stack
        // with room for 64 entries and 10 in use is saved as 64 and 10.
        r.stack_capacity[i] = static_cast<int32_t>(stacks[i].size());
        r.stack_count[i] = stack_count[i];
    }
}

// Writes the raw entries with no length in front, because the record already holds the slot
// counts. Tiles must come before the preview, the order in which read_layers takes them.
template <class Self, class Tile, int32_t Side>
bool TileRaster<Self, Tile, Side>::write_layers(File& file) const
{
    for (const std::vector<int32_t>* v : {&tiles, &preview})
        if (!v->empty() && !file.write(v->data(), int32_t(v->size() * 4)))
            return false;
    return true;
}

// Writes each stack over its full capacity, not just its used entries, because read_stacks reads
// back stack_capacity entries.
template <class Self, class Tile, int32_t Side>
bool TileRaster<Self, Tile, Side>::write_stacks(File& file) const
{
    for (const std::vector<int32_t>& s : stacks)
        if (!s.empty() && !file.write(s.data(), int32_t(s.size() * 4)))
            return false;
    return true;
}

namespace tile_raster_image {

// A block of count int32s that the file holds whole.
inline bool read_block(File& file, std::vector<int32_t>& v, int32_t count)
{
    // The product is taken in 64 bits and compared with what the file still holds before any
    // memory is claimed, so a damaged count is refused rather than allocated. A count of 1000
    // needs 4000 bytes left.
    if (count < 0 || int64_t(count) * 4 > save_lists::bytes_left(file))
        return false;
    v.assign(size_t(count), 0);
    return count == 0 || file.read(v.data(), count * 4) != 0;
}

inline int32_t filled(const std::vector<int32_t>& v)
{
    return int32_t(std::count_if(v.begin(), v.end(), [](int32_t t) { return t != 0; }));
}

} // namespace tile_raster_image

// Slots equal to width x height, pointer words and the preview rectangle
// in range.
template <class Self, class Tile, int32_t Side>
template <class Image>
bool TileRaster<Self, Tile, Side>::check_image(const Image& r) const
{
    // For an 8 x 5 raster n is 40, so both slot counts must be 40 and both pointer words 1. With a
    // side of 0 the counts and the words must all be 0.
    const int32_t n = int32_t(r.width) * int32_t(r.height);
    if (r.width < 0 || r.height < 0 || r.tile_slots != n || r.preview_slots != n ||
        (r.tiles != 0) != (n > 0) || (r.preview != 0) != (n > 0) || r.tiles > 1 || r.preview > 1)
        return false;
    int32_t pr[4];
    std::memcpy(pr, r.preview_rect, sizeof pr);
    // Four times -1 stands for no preview rectangle. Otherwise the corners are inclusive, so with
    // a width of 10 the last column allowed is 9.
    const bool no_rect = pr[0] == -1 && pr[1] == -1 && pr[2] == -1 && pr[3] == -1;
    return no_rect || (pr[0] >= 0 && pr[1] >= 0 && pr[0] <= pr[2] && pr[1] <= pr[3] &&
                       pr[2] < r.width && pr[3] < r.height);
}

// Both layers; their counts must match their entries.
template <class Self, class Tile, int32_t Side>
template <class Image>
bool TileRaster<Self, Tile, Side>::read_layers(File& file, const Image& r, Loaded& out) const
{
    using namespace tile_raster_image;
    const int32_t n = int32_t(r.width) * int32_t(r.height);
    // The reads run in file order, and the entries are counted only after both succeed. An entry
    // of 0 is an empty slot and is not counted.
    return read_block(file, out.tiles, r.tiles ? n : 0) &&
           read_block(file, out.preview, r.preview ? n : 0) && filled(out.tiles) == r.tile_count &&
           filled(out.preview) == r.preview_count;
}

// The six stacks; counts within their capacities, entries in the raster.
template <class Self, class Tile, int32_t Side>
template <class Image>
bool TileRaster<Self, Tile, Side>::read_stacks(File& file, const Image& r, Loaded& out) const
{
    const int32_t n = int32_t(r.width) * int32_t(r.height);
    for (int i = 0; i < 6; ++i) {
        const int32_t capacity = r.stack_capacity[i], filled_to = r.stack_count[i];
        if (capacity < 0 || filled_to < 0 || filled_to > capacity || r.stacks[i] > 1 ||
            (r.stacks[i] != 0) != (capacity > 0))
            return false;
        if (!tile_raster_image::read_block(file, out.stacks[i], r.stacks[i] ? capacity : 0))
            return false;
        // Only the used entries are checked, as slot numbers from 0 to n - 1. The rest of the
        // capacity is spare room and may hold other values.
        for (int32_t k = 0; k < filled_to; ++k)
            if (out.stacks[i][size_t(k)] < 0 || out.stacks[i][size_t(k)] >= n)
                return false;
    }
    return true;
}

// A loaded raster starts outside the scene.
template <class Self, class Tile, int32_t Side>
template <class Image>
void TileRaster<Self, Tile, Side>::take_image(const Image& r, Loaded& in)
{
    // Nothing here can fail. The readers are const and fill only a Loaded, so the raster keeps its
    // old contents until this call.
    number = static_cast<int32_t>(r.number);
    floor = r.floor, layout = r.layout, room = r.room;
    origin_x = r.origin_x, origin_y = r.origin_y, width = r.width, height = r.height;
    // The saved models_built is deliberately not taken over, unlike the other fields.
    models_built = 0;
    tiles = std::move(in.tiles);
    preview = std::move(in.preview);
    tile_count = r.tile_count;
    preview_count = r.preview_count;
    std::memcpy(preview_rect, r.preview_rect, sizeof preview_rect);
    for (int i = 0; i < 6; ++i) {
        // The vector's size carries the capacity, so stack_capacity needs no field of its own
        // here. The arrays are moved out of in, which must not be used for them again.
        stacks[i] = std::move(in.stacks[i]);
        stack_count[i] = r.stack_count[i];
    }
}
