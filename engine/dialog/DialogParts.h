// Small helpers shared by the dialog kinds built of parts or drawn from
// bitmap entries: packed points, clamping, a part's images from a set of the
// description's extra record, and the texture and source rectangle of an
// entry for the 2D drawing calls.
#pragma once

#include "en3d/Color.h"

#include <algorithm>
#include <cstdint>

class BitmapInfo2;
class DialogObject;
class Texture;
struct DialogDesc;

namespace dialog_parts {

// x in the low and y in the high 16 bits.
inline uint32_t pack(int32_t x, int32_t y)
{
    return uint32_t(uint16_t(x)) | uint32_t(uint16_t(y)) << 16;
}

// lo..hi, both included; lo wins when hi < lo.
inline int32_t clamp(int32_t v, int32_t lo, int32_t hi)
{
    return std::max(lo, std::min(v, hi));
}

// The colour record of a colour word: its bytes from the lowest up.
inline Color colour_of(uint32_t word)
{
    Color c;
    color_set_raw(c, word);
    return c;
}

// The word whose bytes from the lowest up are b0..b3.
inline uint32_t word_of(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    return uint32_t(b0) | uint32_t(b1) << 8 | uint32_t(b2) << 16 | uint32_t(b3) << 24;
}

// The part's border, four state textures and four state frames of image
// set 0 from set n (1..8) of the description's extra record; nothing
// without one.
void apply_extra_set(DialogObject& part, const DialogDesc& desc, int n);
// The part's set-0 texture and frame names into set n of the extra record,
// which is made when missing (the border is not written back).
void store_extra_set(const DialogObject& part, DialogDesc& desc, int n);

// What a drawing call takes of an entry: its texture and its source
// rectangle (left, top, right - 1, bottom - 1); none and -1s without one.
struct Source
{
    Texture* texture = nullptr;
    int16_t sx0 = -1, sy0 = -1, sx1 = -1, sy1 = -1;
};
Source source_of(const BitmapInfo2* entry);

// Releases the entry held in slot and takes the named one (a found entry is
// acquired); the slot is none when the name is not found.
void take_bitmap(BitmapInfo2*& slot, const char* name, bool table_only);
void drop_bitmap(BitmapInfo2*& slot);
const char* bitmap_name(const BitmapInfo2* entry);

// A cell x1..x2, y1..y2 (x2, y2 exclusive) drawn as a dialog image is: one
// quad in the free layer with the entry's texture, blend 3, colour-op 2.
void draw_cell(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
               const BitmapInfo2* entry);

} // namespace dialog_parts
