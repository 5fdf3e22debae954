// What the plane readers share: a bounded view of the memory file (a read
// that does not fit fails whole, so untrusted counts and sizes never read
// past the data), colour conversion and the texture-table entry.
#pragma once

#include "ilib/Filemem.h"

#include <cstdint>

class Texture;

class PlaneReader
{
public:
    explicit PlaneReader(Filemem& f) : file(f) {}

    int64_t left() { return int64_t(file.size()) - int64_t(file.tell()); }
    bool take(void* out, int64_t n)
    {
        if (n < 0 || n > left()) {
            return false;
        }
        return n == 0 || file.read(out, static_cast<int32_t>(n)) != 0;
    }
    bool skip(int64_t n)
    {
        if (n < 0 || n > left()) {
            return false;
        }
        file.seek(static_cast<int32_t>(n), 1);
        return true;
    }
    bool int32(int32_t& v) { return take(&v, 4); }
    bool int16(int16_t& v) { return take(&v, 2); }
    // A count of records of at least record bytes each that must fit.
    bool count(int32_t& n, int64_t record)
    {
        return int32(n) && n >= 0 && int64_t(n) * record <= left();
    }
    // 3 floats 0..1 to a colour word with alpha 255.
    bool colour(uint32_t& out);

    Filemem& file;
};

// A float channel 0..1 to a byte; out-of-range and NaN values clamp instead
// of overflowing.
inline uint32_t colour_byte(float c)
{
    return c > 0.0f ? (c >= 1.0f ? 255u : uint32_t(c * 255.0f)) : 0u;
}

// One texture-table entry (a 20-byte name, an embedded size, the embedded
// image): a texture the manager holds, one it loads by name, or one made
// from the embedded bytes; none when that fails. False when the entry does
// not fit the data. The caller owns the reference in out.
bool read_texture_entry(PlaneReader& r, int async_textures, Texture*& out);
