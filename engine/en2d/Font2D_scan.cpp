// The static table scanned from a texture, and the tool's writer of the
// glyph cache (the texture's first level and the ".fnt" table).
#include "en2d/Font2D.h"

#include "d3d9/D3D9.h"
#include "en3d/PixelFormat.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Texel size of the formats the scan can read. Zero doubles as "not supported": load_from_texture
// turns such a texture down, and save_glyph_cache accepts nothing but 2.
int bytes_of(D3DFORMAT f)
{
    switch (f) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        return 4;
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
        return 2;
    case D3DFMT_A8:
        return 1;
    default:
        return 0;
    }
}

} // namespace

// Cells are walked left to right and then down, and cell i is given code first + i. The rectangle
// found in each cell becomes that glyph's texel rectangle. An unusable range, grid or texel format
// returns 0, by which time release() has already run on the font.
int Font2D::load_from_texture(const char* font_name, int16_t grid_width, int16_t grid_height,
                              const char* archive, int16_t extension_offset, int16_t cells_per_row,
                              uint16_t first, uint16_t last, int16_t grid_margin, int16_t spacing,
                              int16_t reduction)
{
    release();
    std::snprintf(name, kept_name + 1, "%s", font_name ? font_name : "");
    texture = texture_mgr.load(name, 1, 0, 0);
    // The wait has to come before the readiness test below, which would otherwise look at a load
    // still in progress.
    texture_mgr.wait_loads();
    if (!texture || !texture->is_ready() || !texture->base ||
        texture->base->GetType() != D3DRTYPE_TEXTURE)
        error_handler.fatal("Warning! Cannot initialize font \"%s\"!", name);
    auto* tex = static_cast<IDirect3DTexture9*>(texture->base);
    D3DSURFACE_DESC desc;
    if (FAILED(tex->GetLevelDesc(0, &desc)))
        error_handler.fatal_at("GetLevelDesc", "engine-source\\en2d\\Font2d", __LINE__);
    const int bpp = bytes_of(desc.Format);
    // Tested before the lock, so this return leaves nothing to unlock.
    if (last < first || grid_width < 1 || grid_height < 1 || bpp == 0)
        return 0;
    D3DLOCKED_RECT locked;
    if (FAILED(tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY)))
        error_handler.fatal_at("LockRect", "engine-source\\en2d\\Font2d", __LINE__);

    first_code = first;
    last_code = last;
    // Both ends count: codes 32 to 126 make 95 glyphs.
    const int32_t count = last - first + 1;
    glyphs = static_cast<FontGlyph*>(MEM_GET_CLEAR(sizeof(FontGlyph) * uint32_t(count)));
    glyph_count = int16_t(count);
    table_size_ = count;
    int32_t cx = grid_margin, cy = grid_margin, in_row = 0;
    int32_t smallest_top = 0x7FFF, largest_bottom = -1;
    max_glyph_width = max_glyph_height = 0;
    const auto* pixels = static_cast<const uint8_t*>(locked.pBits);
    for (int32_t i = 0; i < count; ++i) {
        // A cells_per_row of zero or less leaves the texture's width as the only row limit. With a
        // width of 256, cells of 16 and a margin of 1, cells start at 1, 18 and so on up to 239;
        // the next would start at 256 and moves down a row instead.
        if (i > 0 && (cx + grid_width > int32_t(desc.Width) ||
                      (cells_per_row > 0 && in_row >= cells_per_row))) {
            cx = grid_margin;
            cy += grid_height + grid_margin;
            in_row = 0;
        }
        int32_t l = 0, t = 0, r = grid_width - 1, b = grid_height - 1;
        // A cell that sticks out of the texture is not read. Its rectangle is made empty instead,
        // so the glyph keeps its code and the zeros of the cleared table.
        if (cy + grid_height <= int32_t(desc.Height) && cx + grid_width <= int32_t(desc.Width))
            glyph_bounds(pixels, locked.Pitch, bpp, desc.Format, cx, cy, l, t, r, b);
        else
            r = l - 1, b = t - 1;
        FontGlyph& g = glyphs[i];
        g.code = first + i;
        // Bounds are inclusive and relative to the cell. In a cell at x 18, l = 2 and r = 9 give
        // x0 = 20, x1 = 27 and a width of 8.
        if (r >= l) {
            g.top = int16_t(t);
            g.x0 = int16_t(cx + l);
            g.y0 = int16_t(cy + t);
            g.x1 = int16_t(cx + r);
            g.y1 = int16_t(cy + b);
            g.width = int16_t(r - l + 1);
            g.height = int16_t(b - t + 1);
            max_glyph_width = g.width > max_glyph_width ? g.width : max_glyph_width;
            max_glyph_height = g.height > max_glyph_height ? g.height : max_glyph_height;
            smallest_top = t < smallest_top ? t : smallest_top;
            largest_bottom = b > largest_bottom ? b : largest_bottom;
        }
        cx += grid_width + grid_margin;
        ++in_row;
    }
    // Without a single inked cell both extremes become 0, which makes cell_height 1.
    if (largest_bottom < 0)
        smallest_top = largest_bottom = 0;
    cell_height = int16_t(largest_bottom - smallest_top + 1);
    // Tops become relative to the highest glyph: with a smallest top of 3, a top of 5 becomes 2.
    // Empty glyphs are passed over because their top of 0 would turn negative. The width test
    // needs the unreduced widths, so this runs before the reduction below.
    for (int32_t i = 0; i < count; ++i)
        if (glyphs[i].width > 0)
            glyphs[i].top = int16_t(glyphs[i].top - smallest_top);
    line_height = max_glyph_height;
    space_width = 0;
    // A space is as wide as the glyph of code 0x31, or 0 if the range lacks it. It is read before
    // the reduction, which therefore does not narrow it.
    if (0x31 >= first && 0x31 <= last)
        space_width = glyphs[0x31 - first].width;
    cache_x = 0;
    cache_y = int16_t(cy + max_glyph_height);
    ext_offset = extension_offset;
    char_spacing = spacing;
    width_reduction = reduction;
    // Only the width shrinks; x0 and x1 keep the full texel rectangle, so draw_text squeezes the
    // whole glyph into the narrower quad. max_glyph_width also stays unreduced.
    if (width_reduction)
        for (int32_t i = 0; i < count; ++i)
            glyphs[i].width = int16_t(glyphs[i].width - width_reduction);
    tex->UnlockRect(0);
    return finish_load(archive, true);
}

// Writes the texture's texels behind the header of the source .dds, then the glyph table unless
// skip_table is set. A failed check or file open ends the work without a report.
void Font2D::save_glyph_cache(uint8_t skip_table)
{
    char source[File::path_size];
    std::snprintf(source, sizeof(source), "INT8X6\\%s.dds", name);
    if (!Misc::file_exists(source) || !texture || !texture->base ||
        texture->base->GetType() != D3DRTYPE_TEXTURE)
        return;
    uint8_t header[128];
    int32_t height = 0, width = 0;
    {
        File in;
        if (!in.open(source, 1, 0) || in.size() < 128 || !in.read(header, 128))
            return;
        // In a DDS file the height is at byte 12 and the width at byte 16, counted from the magic
        // number.
        std::memcpy(&height, header + 12, 4);
        std::memcpy(&width, header + 16, 4);
    }
    auto* tex = static_cast<IDirect3DTexture9*>(texture->base);
    D3DSURFACE_DESC desc;
    // Rows are written below as width * 2 bytes, hence the demand for two-byte texels. The
    // header's size decides how much locked memory is read, so it must fit the first level; the
    // signs are tested before the unsigned comparison.
    if (FAILED(tex->GetLevelDesc(0, &desc)) || bytes_of(desc.Format) != 2 || width < 0 ||
        height < 0 || uint32_t(width) > desc.Width || uint32_t(height) > desc.Height)
        return;
    char out_name[File::path_size];
    std::snprintf(out_name, sizeof(out_name), "%s.dds", name);
    File::remove(out_name);
    File out;
    if (!out.create(out_name, 1, 0))
        return;
    out.write(header, 128);
    D3DLOCKED_RECT locked;
    if (SUCCEEDED(tex->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
        // Rows lie Pitch bytes apart, which can be more than the texels need. Only width * 2 bytes
        // of each are written, so the file's rows follow one another without padding.
        for (int32_t y = 0; y < height; ++y)
            out.write(static_cast<const uint8_t*>(locked.pBits) + int64_t(y) * locked.Pitch,
                      width * 2);
        tex->UnlockRect(0);
    }
    out.close();
    if (skip_table)
        return;

    std::snprintf(out_name, sizeof(out_name), "%s.fnt", name);
    File::remove(out_name);
    File table;
    if (!table.create(out_name, 1, 0))
        return;
    // Links between glyphs are pointers, which mean nothing in a file, so the code of the linked
    // glyph is stored instead, and 0 for no link.
    auto code_of = [](const FontGlyph* g) { return g ? uint32_t(g->code) : 0u; };
    table.write_word(uint16_t(glyph_count));
    table.write_int(int32_t(code_of(cache_newest)));
    table.write_int(int32_t(code_of(cache_oldest)));
    for (int32_t i = 0; i < glyph_count; ++i) {
        const FontGlyph& g = glyphs[i];
        FontTableRecord r{
            uint32_t(g.code), g.top,           g.x0, g.y0, g.x1, g.y1, g.width, g.height,
            code_of(g.newer), code_of(g.older)};
        table.write(&r, sizeof(r));
    }
    table.close();
}
