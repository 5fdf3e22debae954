// Extension glyphs of a font: merging 1-bit glyph blocks into the map and
// pool, rendering them on first use into free cells of the font texture and
// recycling the cells oldest first; the texture scanning helpers.
#include "en2d/Font2D.h"

#include "d3d9/D3D9.h"
#include "en3d/Texture.h"
#include "ilib/File.h"
#include "ilib/Filetxt.h"
#include "ilib/Mem.h"
#include "ilib/Resx.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Bytes of a glyph bitmap: its 4-byte size, then w x h bits.
int64_t bitmap_bytes(uint32_t w, uint32_t h)
{
    // Bits are rounded up to whole bytes: 9 x 11 is 99 bits, so 13 bytes plus 4 gives 17. The
    // product is taken in 64 bits because two 16-bit sizes can overflow 32.
    return 4 + (int64_t(w) * h + 7) / 8;
}

// How a cached glyph's pixels are written into a texture format; bytes 0
// means the format cannot take extension glyphs.
struct PixelWriter
{
    int bytes = 0;
    // The bit pattern of a set pixel, of which blit_glyph writes the lowest `bytes` bytes; clear
    // pixels are written as zero.
    uint32_t on = 0;
};

// All ones gives opaque white in the colour formats and full alpha in A8. A new format needs its
// own case here before cache_glyph will accept the texture.
PixelWriter writer_for(D3DFORMAT format)
{
    switch (format) {
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
        return {2, 0xFFFF};
    case D3DFMT_A8R8G8B8:
        return {4, 0xFFFFFFFF};
    case D3DFMT_A8:
        return {1, 0xFF};
    default:
        return {};
    }
}

// The type check makes the cast valid, because a base texture can also be a cube or volume
// texture. No reference is added, so callers must not release the result.
IDirect3DTexture9* plain_texture(Texture* texture)
{
    if (!texture || !texture->is_ready() || !texture->base)
        return nullptr;
    if (texture->base->GetType() != D3DRTYPE_TEXTURE)
        return nullptr;
    return static_cast<IDirect3DTexture9*>(texture->base);
}

} // namespace

void Font2D::load_extension_archive(const char* path)
{
    Resx archive;
    if (!archive.open(path, 1, 0))
        return;
    // Archive entries are numbered from 1 up to and including count. An unreadable or refused
    // entry is passed over and the others still load.
    for (int32_t i = 1; i <= archive.count; ++i) {
        const int32_t size = archive.size_of(i);
        const uint8_t* block = archive.read_entry(i);
        if (block && size > 0)
            add_extension_block(block, size);
    }
    archive.close();
}

// The file is held in a temporary buffer only; this is enough because add_extension_block copies
// the entries and pixels it keeps.
void Font2D::add_extension_file(const char* path)
{
    File file;
    if (!file.open(path, 1, 0))
        return;
    const int32_t size = file.size();
    if (size <= 0)
        return;
    std::vector<uint8_t> block(static_cast<size_t>(size));
    if (file.read(block.data(), size))
        add_extension_block(block.data(), size);
}

void Font2D::add_extension_list(const char* list_path, const char* folder)
{
    Filetxt list;
    if (!list.open(list_path))
        return;
    char line[File::path_size];
    for (;;) {
        line[0] = 0;
        if (!list.has_token())
            break;
        list.read_line(line, sizeof(line) - 1);
        // Lines shorter than two characters, such as blank ones, name no file.
        if (std::strlen(line) < 2)
            continue;
        char path[File::path_size * 2];
        // No separator is inserted between folder and line, so the folder has to end with one.
        std::snprintf(path, sizeof(path), "%s%s", folder ? folder : "", line);
        add_extension_file(path);
    }
}

// Keeps one array covering every code from ext_low to ext_high. Codes in the gaps between blocks
// get cleared entries, whose zero width find_extension_glyph takes as "no glyph". The array may be
// replaced, so entry pointers must not be kept across this call.
bool Font2D::grow_map(uint16_t low, uint16_t high)
{
    const bool empty = ext_low > ext_high || !ext_map;
    const uint16_t new_low = empty ? low : (low < ext_low ? low : ext_low);
    const uint16_t new_high = empty ? high : (high > ext_high ? high : ext_high);
    if (!empty && new_low == ext_low && new_high == ext_high)
        return true;
    // Counted in 32 bits because the full range 0 to 65535 has 65536 entries, one more than 16
    // bits can hold.
    const uint32_t n = uint32_t(new_high) - new_low + 1;
    auto* map = static_cast<FontExtEntry*>(MEM_GET_CLEAR(n * sizeof(FontExtEntry)));
    if (!empty) {
        // The old entries move up by the number of codes added in front: growing 100..199 down to
        // 50 puts code 100 at index 50.
        std::memcpy(map + (ext_low - new_low), ext_map,
                    (uint32_t(ext_high) - ext_low + 1) * sizeof(FontExtEntry));
        MEM_DEL(ext_map);
    }
    ext_map = map;
    ext_low = new_low;
    ext_high = new_high;
    return true;
}

// A block is a header, one 7-byte entry for each code, then the pixel area that the entries'
// offsets refer to. All checks that can refuse the block run before any member changes, so a
// refused block leaves the font as it was.
bool Font2D::add_extension_block(const uint8_t* block, int32_t size)
{
    FontExtBlockHeader header;
    if (!block || size < int32_t(sizeof(header)))
        return false;
    // Copied out instead of cast, since the block is a plain byte buffer with no promised
    // alignment. The entries below are read the same way.
    std::memcpy(&header, block, sizeof(header));
    if (header.last_code < header.first_code || header.cell_width == 0 || header.cell_height == 0)
        return false;
    const int64_t n = int64_t(header.last_code) - header.first_code + 1;
    const int64_t entries_end = int64_t(sizeof(header)) + 7 * n;
    if (entries_end > size)
        return false;
    const uint8_t* pixel_area = block + entries_end;
    const int64_t area_size = size - entries_end;
    // Summed in 64 bits because the pool size is kept as a signed 32-bit number and must not wrap.
    if (int64_t(ext_pixels_size) + area_size > 0x7FFFFFFF)
        return false;

    // Line height and cell height both rise to the tallest value seen: a 20 high block in a font
    // with 16 high lines makes both 20. They never shrink here, so every loaded block fits the
    // shared cell.
    int16_t tallest = line_height > int16_t(ext_cell_height) ? line_height : ext_cell_height;
    if (int16_t(header.cell_height) > tallest)
        tallest = int16_t(header.cell_height);
    ext_cell_height = uint16_t(tallest);
    line_height = tallest;
    if (header.cell_width > ext_cell_width)
        ext_cell_width = header.cell_width;

    const int32_t tw = texture ? texture->width : 0;
    const int32_t th = texture ? texture->height : 0;
    int64_t free_cells = 0;
    // Only whole cells below cache_y count. A 256 x 256 texture with cache_y at 128 and 16 x 16
    // cells has 16 * 8 = 128 free cells. Without a texture the count is 0.
    if (ext_cell_width && ext_cell_height && th > cache_y)
        free_cells = int64_t(tw / ext_cell_width) * ((th - cache_y) / ext_cell_height);
    int64_t capacity = glyph_count + free_cells;
    // glyph_capacity is a signed 16-bit number, hence the ceiling.
    if (capacity > 0x7FFF)
        capacity = 0x7FFF;
    // The table is rebuilt the first time, or when larger cells mean that fewer of them fit.
    if (capacity < glyph_capacity || glyph_capacity == 0) {
        // The cached glyphs' links point into the table: carry them over.
        FontGlyph* old = glyphs;
        // Turns a pointer into the old table into the same index in the new one and keeps null as
        // null. The list's two ends need this as much as the links inside the records, and all of
        // it must happen before the old table is freed.
        auto rebase = [&](FontGlyph* p, FontGlyph* base) { return p ? base + (p - old) : nullptr; };
        glyph_capacity = int16_t(capacity);
        const uint32_t records = glyph_capacity > 0 ? uint32_t(glyph_capacity) : 1;
        auto* table = static_cast<FontGlyph*>(MEM_GET_CLEAR(records * sizeof(FontGlyph)));
        if (old) {
            const int32_t keep = glyph_count < glyph_capacity ? glyph_count : glyph_capacity;
            std::memcpy(table, old, sizeof(FontGlyph) * keep);
            for (int32_t i = 0; i < keep; ++i) {
                table[i].newer = rebase(table[i].newer, table);
                table[i].older = rebase(table[i].older, table);
            }
            cache_newest = rebase(cache_newest, table);
            cache_oldest = rebase(cache_oldest, table);
            MEM_DEL(old);
        }
        glyphs = table;
        table_size_ = int32_t(records);
    }

    // This must come before the loop: it can lower ext_low, from which the slot index is counted,
    // and it can replace ext_map itself.
    grow_map(header.first_code, header.last_code);
    const uint32_t pool_before = uint32_t(ext_pixels_size);
    for (int64_t i = 0; i < n; ++i) {
        FontExtEntry e;
        std::memcpy(&e, block + sizeof(header) + 7 * i, sizeof(e));
        FontExtEntry& slot = ext_map[header.first_code + i - ext_low];
        // An entry whose bitmap lies outside the pixel area is left out.
        if (e.width) {
            // The 4-byte size has to lie inside the area before it can be read, and only then can
            // the length of the bits be checked. A skipped entry leaves the slot as it was, so an
            // earlier block's glyph for that code survives.
            if (int64_t(e.offset) + 4 > area_size)
                continue;
            uint16_t bw, bh;
            std::memcpy(&bw, pixel_area + e.offset, 2);
            std::memcpy(&bh, pixel_area + e.offset + 2, 2);
            if (int64_t(e.offset) + bitmap_bytes(bw, bh) > area_size)
                continue;
        }
        if (width_reduction)
            e.width = uint8_t(e.width - width_reduction);
        // Offsets in the block count from its own pixel area, which is appended to the pool: with
        // 1000 bytes already there, offset 40 becomes 1040. Offsets stay valid when the resize
        // below moves the pool, as pointers would not.
        e.offset += pool_before;
        slot = e;
    }
    if (area_size > 0) {
        ext_pixels =
            static_cast<uint8_t*>(MEM_RESIZE(ext_pixels, uint32_t(ext_pixels_size + area_size)));
        std::memcpy(ext_pixels + ext_pixels_size, pixel_area, size_t(area_size));
        ext_pixels_size += int32_t(area_size);
    }
    return true;
}

const FontExtEntry* Font2D::find_extension_glyph(uint16_t code) const
{
    if (!ext_map || ext_low > ext_high || code < ext_low || code > ext_high)
        return nullptr;
    const FontExtEntry* e = &ext_map[code - ext_low];
    return e->width ? e : nullptr;
}

// Takes a glyph out of the list that runs from cache_newest to cache_oldest. If it was at an end,
// that end passes to its neighbour, or to null when it was the only one.
void Font2D::unlink_cached(FontGlyph* glyph)
{
    if (glyph->newer)
        glyph->newer->older = glyph->older;
    if (glyph->older)
        glyph->older->newer = glyph->newer;
    if (cache_newest == glyph)
        cache_newest = glyph->older;
    if (cache_oldest == glyph)
        cache_oldest = glyph->newer;
    glyph->newer = glyph->older = nullptr;
}

// The glyph must not be in the list when this is called. The first one linked becomes both newest
// and oldest.
void Font2D::link_newest(FontGlyph* glyph)
{
    glyph->newer = nullptr;
    glyph->older = cache_newest;
    if (cache_newest)
        cache_newest->newer = glyph;
    cache_newest = glyph;
    if (!cache_oldest)
        cache_oldest = glyph;
}

// Moves a used glyph to the newest end, so that cache_glyph recycles it last. Glyphs outside the
// extension set are not in the list and are left alone.
void Font2D::touch_glyph(FontGlyph* glyph)
{
    if (!glyph || !is_extension_glyph(glyph) || glyph == cache_newest)
        return;
    unlink_cached(glyph);
    link_newest(glyph);
}

// Gives the code a record and a texture cell, then draws it there. It returns null when the code
// has no bitmap or the texture cannot be written. Once no free cell or record is left, the oldest
// glyph's record is reused, so a pointer kept from earlier may then describe another code.
FontGlyph* Font2D::cache_glyph(uint16_t code)
{
    const FontExtEntry* entry = find_extension_glyph(code);
    IDirect3DTexture9* tex = plain_texture(texture);
    if (!entry || !tex || !glyphs || !ext_cell_width)
        return nullptr;
    D3DSURFACE_DESC desc;
    if (FAILED(tex->GetLevelDesc(0, &desc)) || !writer_for(desc.Format).bytes)
        return nullptr;

    const int32_t tw = texture->width, th = texture->height;
    // A cell must fit into the row completely: at cache_x 240 a 24 wide cell would end at 264 in a
    // 256 wide texture, so the next row is begun.
    if (tw < cache_x + ext_cell_width) {
        cache_x = 0;
        cache_y = int16_t(cache_y + ext_cell_height);
    }
    FontGlyph* g;
    if (cache_y + entry->height < th && glyph_count < glyph_capacity && glyph_count < table_size_) {
        g = &glyphs[glyph_count++];
    } else {
        g = cache_oldest;
        if (!g)
            return nullptr;
        unlink_cached(g);
        // The new glyph takes over the recycled glyph's cell, so its position must be read before
        // the record is overwritten below.
        cache_x = g->x0;
        cache_y = g->y0;
    }
    g->code = code;
    g->x0 = cache_x;
    g->y0 = cache_y;
    g->width = entry->width;
    g->height = entry->height;
    g->top = entry->top;
    g->x1 = int16_t(g->x0 + g->width - 1);
    g->y1 = int16_t(g->y0 + g->height - 1);
    link_newest(g);
    blit_glyph(*g, *entry);

    cache_x = int16_t(cache_x + ext_cell_width);
    if (cache_x >= tw) {
        cache_x = 0;
        cache_y = int16_t(cache_y + ext_cell_height);
    }
    return g;
}

bool Font2D::blit_glyph(const FontGlyph& g, const FontExtEntry& entry)
{
    IDirect3DTexture9* tex = plain_texture(texture);
    if (!tex || entry.offset + 4 > uint32_t(ext_pixels_size))
        return false;
    D3DSURFACE_DESC desc;
    if (FAILED(tex->GetLevelDesc(0, &desc)))
        return false;
    const PixelWriter w = writer_for(desc.Format);
    // The locked cell, clipped to the texture.
    RECT r{g.x0, g.y0, g.x0 + ext_cell_width, g.y1 + 1};
    if (r.right > int32_t(desc.Width))
        r.right = int32_t(desc.Width);
    if (r.bottom > int32_t(desc.Height))
        r.bottom = int32_t(desc.Height);
    if (!w.bytes || r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top)
        return false;
    D3DLOCKED_RECT locked;
    if (FAILED(tex->LockRect(0, &locked, &r, 0)))
        return false;

    const uint8_t* bitmap = ext_pixels + entry.offset;
    uint16_t bw, bh;
    std::memcpy(&bw, bitmap, 2);
    std::memcpy(&bh, bitmap + 2, 2);
    const uint8_t* bits = bitmap + 4;
    const int32_t cols = bw < r.right - r.left ? bw : r.right - r.left;
    const int32_t rows = bh < r.bottom - r.top ? bh : r.bottom - r.top;
    for (int32_t y = 0; y < r.bottom - r.top; ++y) {
        // pBits points at the corner of the locked rectangle, so x and y count from the cell. Rows
        // are Pitch bytes apart, which can be more than their pixels need.
        auto* row = static_cast<uint8_t*>(locked.pBits) + int64_t(y) * locked.Pitch;
        for (int32_t x = 0; x < r.right - r.left; ++x) {
            uint32_t v = 0;
            if (x < cols && y < rows) {
                // Bits run on from row to row without padding, lowest bit first. In a 10 wide
                // bitmap, x = 3 in row 1 is bit 13, that is bit 5 of byte 1.
                const int64_t bit = int64_t(y) * bw + x;
                v = (bits[bit >> 3] >> (bit & 7)) & 1 ? w.on : 0;
            }
            std::memcpy(row + x * w.bytes, &v, size_t(w.bytes));
        }
    }
    tex->UnlockRect(0);
    return true;
}

// The result keeps the format's own range, up to 1, 15 or 255, so it can be compared with zero but
// not between formats. Unlisted formats count as fully opaque.
uint32_t Font2D::pixel_alpha(uint32_t pixel, uint32_t format)
{
    switch (format) {
    case D3DFMT_A8R8G8B8:
        return pixel >> 24;
    case D3DFMT_A1R5G5B5:
        return (pixel >> 15) & 1;
    case D3DFMT_A4R4G4B4:
        return (pixel >> 12) & 0xF;
    case D3DFMT_A8:
        return pixel & 0xFF;
    case D3DFMT_A8R3G3B2:
        return (pixel >> 8) & 0xFF;
    default:
        return 0xFF;
    }
}

// The four bounds go in as the area to scan, inclusive and relative to the cell, and come out
// shrunk to the pixels with non-zero alpha. If there are none they come out crossed: 0 to 15
// becomes left 16, right -1, so callers can test left > right.
void Font2D::glyph_bounds(const uint8_t* pixels, int32_t pitch, int32_t bytes_per_pixel,
                          uint32_t format, int32_t cell_x, int32_t cell_y, int32_t& left,
                          int32_t& top, int32_t& right, int32_t& bottom)
{
    int32_t l = right + 1, t = bottom + 1, r = left - 1, b = top - 1;
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x) {
            uint32_t p = 0;
            std::memcpy(&p, pixels + int64_t(cell_y + y) * pitch + (cell_x + x) * bytes_per_pixel,
                        size_t(bytes_per_pixel > 4 ? 4 : bytes_per_pixel));
            if (pixel_alpha(p, format)) {
                l = x < l ? x : l;
                r = x > r ? x : r;
                t = y < t ? y : t;
                b = y > b ? y : b;
            }
        }
    left = l, top = t, right = r, bottom = b;
}

// Works like glyph_bounds, but a pixel counts as soon as one of its bytes is non-zero. This suits
// formats without alpha, where pixel_alpha would report each pixel as opaque.
void Font2D::glyph_bounds_raw(const uint8_t* pixels, int32_t pitch, int32_t bytes_per_pixel,
                              int32_t cell_x, int32_t cell_y, int32_t& left, int32_t& top,
                              int32_t& right, int32_t& bottom)
{
    int32_t l = right + 1, t = bottom + 1, r = left - 1, b = top - 1;
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x) {
            const uint8_t* p =
                pixels + int64_t(cell_y + y) * pitch + (cell_x + x) * bytes_per_pixel;
            bool set = false;
            for (int32_t k = 0; k < bytes_per_pixel; ++k)
                set = set || p[k];
            if (set) {
                l = x < l ? x : l;
                r = x > r ? x : r;
                t = y < t ? y : t;
                b = y > b ? y : b;
            }
        }
    left = l, top = t, right = r, bottom = b;
}
