// mkpack font: renders the fonts of a font list from TrueType faces into
// the game's own font format: "FONT\<name>.FIN" (48-byte header, 14 bytes a
// code) and the font texture "INT8X6\<name>.tga" (white glyphs whose alpha
// is the coverage). Codes 32..255 are read as CP1252.
#include "FontWriter.h"
#include "ImageWriter.h"

#include "MkpackIo.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace mkpack {

namespace {

// CP1252's 0x80..0x9F; 0 where the code page has no character.
constexpr uint16_t cp1252_high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80..0x9F the code page agrees with Unicode, so the code is returned as it is. Code
// 0x80 gives 0x20AC, and 0x81 gives 0, which render_font takes as no character.
uint32_t unicode_of(int code)
{
    if (code >= 0x80 && code < 0xA0)
        return cp1252_high[code - 0x80];
    return uint32_t(code);
}

// One code's record in the .FIN file: seven 16-bit values, 14 bytes. x1 and y1 are the last pixels
// inside the cell, not one past it. A code without a glyph keeps its zeros and is still written,
// so that record number code - first stays right.
struct Cell
{
    int16_t top = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0, width = 0, height = 0;
};

// Negative values are stored in two's complement, -2 as 0xFFFE. The top of a glyph that rises
// above the ascender needs this.
std::string le16s(int v)
{
    return le16(static_cast<uint16_t>(v));
}

} // namespace

// Wants w * h coverage values, row by row. The coverage becomes the top byte of a white ARGB
// pixel: 0x80 gives 0x80FFFFFF.
std::string font_texture_tga(const std::vector<uint8_t>& alpha, int w, int h)
{
    std::vector<uint32_t> pixels;
    pixels.reserve(alpha.size());
    for (uint8_t a : alpha)
        pixels.push_back(uint32_t(a) << 24 | 0xFFFFFFu);
    return tga_image(pixels, w, h);
}

// Works in passes: render the glyphs into bitmaps, give each a cell, choose the texture's height,
// copy the bitmaps in, then write both files. The texture can only be allocated after the layout,
// which decides how high it must be.
void render_font(const std::string& face_path, int pixel_size, int first, int last,
                 const std::string& name, const std::string& fin_out, const std::string& tga_out)
{
    if (first < 1 || last > 255 || last < first)
        fail("font codes run from 1 to 255: " + name);
    FT_Library library;
    if (FT_Init_FreeType(&library))
        fail("cannot start FreeType");
    FT_Face face;
    if (FT_New_Face(library, face_path.c_str(), 0, &face))
        fail("cannot read the face " + face_path);
    // A width of 0 makes FreeType use the pixel height for both directions.
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixel_size)))
        fail("the face has no size " + std::to_string(pixel_size) + ": " + face_path);

    // FreeType gives these metrics in 1/64 pixel, so the shift leaves whole pixels: 832 becomes
    // 13.
    const int ascender = int(face->size->metrics.ascender >> 6);
    const int line = int(face->size->metrics.height >> 6);
    const int tw = 256;
    int th = 256;
    std::vector<Cell> cells(size_t(last - first + 1));
    struct Bitmap
    {
        int left, top, w, h;
        std::vector<uint8_t> a;
        int advance;
    };
    std::vector<Bitmap> bitmaps(cells.size());
    for (int code = first; code <= last; ++code) {
        Bitmap& b = bitmaps[size_t(code - first)];
        b = {};
        const uint32_t u = unicode_of(code);
        // A code skipped here keeps advance 0, by which the later passes know to leave it out.
        if (!u || !FT_Get_Char_Index(face, u))
            continue;
        if (FT_Load_Char(face, u, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
            continue;
        // The slot belongs to the face and is overwritten by the next load, so the pixels are
        // copied into b.
        const FT_GlyphSlot g = face->glyph;
        b.advance = int(g->advance.x >> 6);
        b.left = g->bitmap_left;
        b.top = g->bitmap_top;
        b.w = int(g->bitmap.width);
        b.h = int(g->bitmap.rows);
        b.a.resize(size_t(b.w) * b.h);
        // Copied row by row because the buffer's rows are pitch bytes apart, which may be more
        // than the glyph's width.
        for (int y = 0; y < b.h; ++y)
            for (int x = 0; x < b.w; ++x)
                b.a[size_t(y) * b.w + x] = g->bitmap.buffer[y * g->bitmap.pitch + x];
    }

    // Each glyph's cell is its advance wide and spans its bitmap's rows;
    // cells are laid out in rows of the texture, one pixel apart.
    int x = 1, y = 1, row_h = 0;
    int max_w = 0, max_h = 0, min_top = 1 << 30, max_bottom = -(1 << 30);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        Cell& c = cells[i];
        if (b.advance <= 0)
            continue;
        // Ink reaching past the advance gets its own room in the texture. With advance 7, left 0
        // and a bitmap 9 wide, 9 columns are reserved, while the cell from x0 to x1 still spans 7.
        const int w = std::max(b.advance, b.left + b.w);
        const int h = std::max(b.h, 1);
        // With w = 7, a cell at x = 248 just fits, but one at x = 250 would need 258 columns and
        // starts a new row below the highest cell of this one.
        if (x + w + 1 > tw) {
            x = 1;
            y += row_h + 1;
            row_h = 0;
        }
        // The distance from the ascender line down to the bitmap's first row: ascender 13 and
        // bitmap top 10 give 3. A glyph without rows, such as the blank, gets top 0 and a height
        // of 1.
        c.top = int16_t(ascender - b.top);
        if (b.h == 0)
            c.top = 0;
        c.x0 = int16_t(x);
        c.y0 = int16_t(y);
        c.x1 = int16_t(x + b.advance - 1);
        c.y1 = int16_t(y + h - 1);
        c.width = int16_t(b.advance);
        c.height = int16_t(h);
        x += w + 1;
        row_h = std::max(row_h, h);
        max_w = std::max(max_w, int(c.width));
        max_h = std::max(max_h, int(c.height));
        min_top = std::min(min_top, int(c.top));
        max_bottom = std::max(max_bottom, c.top + c.height - 1);
    }
    // The height doubles from 256 until the last row fits, so 300 used rows give a texture 512
    // high.
    const int used = y + row_h + 1;
    while (th < used)
        th *= 2;
    std::vector<uint8_t> alpha(size_t(tw) * th, 0);
    for (size_t i = 0; i < cells.size(); ++i) {
        const Bitmap& b = bitmaps[i];
        const Cell& c = cells[i];
        if (b.advance <= 0)
            continue;
        for (int by = 0; by < b.h; ++by)
            for (int bx = 0; bx < b.w; ++bx) {
                // A negative left bearing puts ink before x0, so the position is checked against
                // the texture's edges before the write.
                const int px = c.x0 + b.left + bx, py = c.y0 + by;
                if (px >= 0 && px < tw && py >= 0 && py < th)
                    alpha[size_t(py) * tw + px] = b.a[size_t(by) * b.w + bx];
            }
    }

    // Loaded separately because the header needs the blank's advance even if code 32 lies outside
    // first..last. If the load fails, the width stays 0.
    const uint32_t space_u = unicode_of(' ');
    int space = 0;
    if (!FT_Load_Char(face, space_u, FT_LOAD_DEFAULT))
        space = int(face->glyph->advance.x >> 6);

    // The name takes 32 bytes, of which at most 31 are filled, so a zero always ends it.
    std::string fin(32, '\0');
    std::memcpy(fin.data(), name.data(), std::min<size_t>(name.size(), 31));
    // Six 16-bit values and four zero bytes bring the header to 48 bytes. If no glyph was laid
    // out, max_bottom is still below min_top and the height goes out as 0. Codes 32..255 then make
    // a file of 48 + 224 * 14 = 3184 bytes.
    fin += le16s(first) + le16s(last) + le16s(max_w) + le16s(std::max(max_h, line)) +
           le16s(max_bottom >= min_top ? max_bottom - min_top + 1 : 0) + le16s(space) + le32(0);
    for (const Cell& c : cells)
        fin += le16s(c.top) + le16s(c.x0) + le16s(c.y0) + le16s(c.x1) + le16s(c.y1) +
               le16s(c.width) + le16s(c.height);
    write_file(fin_out, fin);
    write_file(tga_out, font_texture_tga(alpha, tw, th));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

} // namespace mkpack

// mkpack font <font list> <install folder> <face folder>: one line a font,
// "name face pixel_size first last".
int font_command(int argc, char** argv)
{
    using namespace mkpack;
    if (argc != 5)
        fail("usage: mkpack font <font list> <install folder> <face folder>");
    const std::filesystem::path install = argv[3];
    // Folders that already exist are left as they are, so the command can run again into the same
    // place.
    std::filesystem::create_directories(install / "FONT");
    std::filesystem::create_directories(install / "INT8X6");
    for (const std::string& l : content_lines(read_file(argv[2]))) {
        std::istringstream in(l);
        std::string name, face;
        int size = 0, first = 0, last = 0;
        // Words are split at blanks, so neither the name nor the face file's name may hold one.
        // The code range is checked in render_font. Fonts of earlier lines are already written
        // when a later line fails.
        if (!(in >> name >> face >> size >> first >> last) || size < 4 || size > 128 ||
            name.size() > 32)
            fail("bad font line: " + l);
        render_font((std::filesystem::path(argv[4]) / face).string(), size, first, last, name,
                    (install / "FONT" / (name + ".FIN")).string(),
                    (install / "INT8X6" / (name + ".tga")).string());
    }
    return 0;
}
