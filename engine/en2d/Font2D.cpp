// Loading, releasing and the glyph look-up of a font.
#include "en2d/Font2D.h"

#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Empty until fonts_init_all loads it. fonts_free_all nulls its pointers, so the destructor at
// program exit finds nothing left to free.
Font2D system_font;
FontResults font_results;

namespace {

constexpr const char* default_archive = "RESOURCE\\FEX_SML.RES";

// The whole file, or false (the error shown) when it cannot be read.
bool read_whole(const char* path, std::vector<uint8_t>& out)
{
    File file;
    if (!file.open(path, 1, 0))
        return false;
    const int32_t size = file.size();
    // Must come before the cast: a negative size would turn into a huge unsigned one.
    if (size < 0)
        return false;
    out.resize(static_cast<size_t>(size));
    // An empty file counts as read; the callers' own size checks reject it.
    return size == 0 || file.read(out.data(), size);
}

} // namespace

void Font2D::destroy()
{
    // Whatever a load held, also one that a fatal report cut short (the
    // fuzz targets go on after one).
    release();
}

// Frees nothing and leaves glyphs, ext_map and ext_pixels alone, so release has to dispose of
// those and of the texture first. The name is kept.
void Font2D::reset_fields()
{
    texture = nullptr;
    first_code = last_code = 0;
    max_glyph_width = max_glyph_height = 0;
    cell_height = line_height = space_width = 0;
    char_spacing = width_reduction = colour_index = 0;
    glyph_count = 0;
    table_size_ = 0;
    ext_pixels_size = 0;
    // Low above high is the empty range: no code lies inside it.
    ext_low = 0xFFFF;
    ext_high = 0;
    glyph_capacity = 0;
    cache_x = cache_y = 0;
    ext_cell_width = ext_cell_height = 0;
    cache_newest = cache_oldest = nullptr;
    ext_offset = 0;
    loaded = 0;
}

// Can be called repeatedly or on a font that never loaded, since each pointer is tested before use
// and null afterwards.
int Font2D::release()
{
    if (glyphs)
        MEM_DEL(glyphs);
    glyphs = nullptr;
    if (texture)
        texture_mgr.release(texture);
    if (ext_map)
        MEM_DEL(ext_map);
    ext_map = nullptr;
    if (ext_pixels)
        MEM_DEL(ext_pixels);
    ext_pixels = nullptr;
    reset_fields();
    return 1;
}

int Font2D::load(const char* font_name, const char* archive, int16_t extension_offset,
                 int16_t spacing, int16_t reduction)
{
    if (loaded)
        release();
    // A font that is refused must not keep the pieces of an earlier one.
    release();
    // Keeps at most 32 characters. The shortened name is also the one used for the texture and the
    // ".fnt" path.
    std::snprintf(name, kept_name + 1, "%s", font_name ? font_name : "");

    char path[File::path_size];
    std::snprintf(path, sizeof(path), "FONT\\%s.FIN", name);
    std::vector<uint8_t> image;
    if (!read_whole(path, image))
        return 0;

    FontFileHeader header;
    if (image.size() < sizeof(header)) {
        error_handler.error_box("Bad font file %s.", path);
        return 0;
    }
    std::memcpy(&header, image.data(), sizeof(header));
    // A range running backwards would give a huge or negative count.
    const int32_t count = header.last_code - header.first_code + 1;
    // The upper bound exists because glyph_count is an int16_t. Codes 32 to 126 give 95 glyphs and
    // need 48 + 95 * 14 = 1378 bytes; codes 0 to 65535 give 65536 and are refused.
    if (header.last_code < header.first_code || count > 0x7FFF ||
        image.size() < sizeof(header) + static_cast<size_t>(count) * sizeof(FontFileGlyph)) {
        error_handler.error_box("Bad font file %s.", path);
        return 0;
    }

    // Taken only after the size checks, so a refused file never holds a texture.
    texture = texture_mgr.load(name, 1, 0, 0);
    if (!texture) {
        error_handler.fatal("Warning! Cannot initialize font \"%s\"!", name);
    }

    first_code = header.first_code;
    last_code = header.last_code;
    max_glyph_width = header.max_glyph_width;
    max_glyph_height = header.max_glyph_height;
    cell_height = header.cell_height;
    space_width = header.space_width;
    glyph_count = static_cast<int16_t>(count);
    // Cleared memory matters: the loop below sets no newer or older links, and they must start as
    // null.
    glyphs = static_cast<FontGlyph*>(MEM_GET_CLEAR(sizeof(FontGlyph) * count));
    table_size_ = count;
    int16_t largest_y0 = 0;
    for (int32_t i = 0; i < count; ++i) {
        FontFileGlyph row;
        std::memcpy(&row, image.data() + sizeof(header) + i * sizeof(row), sizeof(row));
        FontGlyph& g = glyphs[i];
        g.top = row.top;
        g.x0 = row.x0;
        g.y0 = row.y0;
        g.x1 = row.x1;
        g.y1 = row.y1;
        g.width = row.width;
        g.height = row.height;
        g.code = first_code + i;
        if (i == 0 || row.y0 > largest_y0)
            largest_y0 = row.y0;
    }
    cache_x = 0;
    // The cache begins below the lowest row of static glyphs: with a maximum height of 16 and a
    // largest y0 of 48, at texel row 64.
    cache_y = static_cast<int16_t>(max_glyph_height + largest_y0);
    glyph_capacity = 0;
    cache_newest = cache_oldest = nullptr;
    ext_offset = extension_offset;
    line_height = max_glyph_height;
    char_spacing = spacing;
    width_reduction = reduction;
    // Narrows the advance only; the texel rectangle stays. Widths restored later from a ".fnt"
    // table replace these as stored, without a second reduction.
    if (width_reduction)
        for (int32_t i = 0; i < count; ++i)
            glyphs[i].width = static_cast<int16_t>(glyphs[i].width - width_reduction);
    return finish_load(archive, false);
}

// Archive and glyph table are both optional, and the load succeeds without them. The table comes
// last because its room is worked out from glyph_capacity and table_size_ as the archive step
// leaves them.
int Font2D::finish_load(const char* archive, bool any_archive)
{
    char path[File::path_size];
    // With any_archive set, even an empty name is used as given; load passes false, so an empty
    // name falls back to the default archive.
    if (archive && (any_archive || archive[0])) {
        std::snprintf(path, sizeof(path), "%s%s.RES", "RESOURCE\\", archive);
        load_extension_archive(path);
    } else if (Misc::file_exists(default_archive)) {
        load_extension_archive(default_archive);
    }

    std::snprintf(path, sizeof(path), "RESOURCE\\%s.fnt", name);
    if (Misc::file_exists(path)) {
        std::vector<uint8_t> image;
        // Records beyond the table's room are ignored.
        if (read_whole(path, image))
            restore_glyph_table(image.data(), int32_t(image.size()));
    }
    loaded = 1;
    return 1;
}

bool Font2D::is_extension_glyph(const FontGlyph* glyph) const
{
    // Decided by code, not by position in the table; null answers false.
    return glyph && (glyph->code < first_code || glyph->code > last_code);
}

int16_t Font2D::scaled_line_height(float scale) const
{
    return static_cast<int16_t>(Misc::round(double(line_height) * scale));
}

int16_t Font2D::scaled_space_width(float scale) const
{
    return static_cast<int16_t>(Misc::round(double(space_width) * scale));
}

FontGlyph* Font2D::find_glyph(uint16_t code)
{
    if (!glyphs)
        return nullptr;
    // Static glyphs are found by position: with first_code 32, code 65 is record 33. The record's
    // own code is not compared, so static records must stay in code order at the table's start.
    if (code >= first_code && code <= last_code) {
        const int32_t i = code - first_code;
        if (i < glyph_count && i < table_size_ && glyphs[i].width > 0)
            return &glyphs[i];
    }
    // Finds extension glyphs already cached, and also static glyphs of width 0 that the direct
    // look-up passed over.
    for (int32_t i = 0; i < glyph_count; ++i)
        if (glyphs[i].code == code)
            return &glyphs[i];
    if (find_extension_glyph(code))
        return cache_glyph(code);
    return nullptr;
}

// Works in two passes: records are copied first, then the neighbour codes stored in them become
// pointers. A link may name a later record, so all codes must be in place before any is resolved.
bool Font2D::restore_glyph_table(const uint8_t* image, int32_t size)
{
    constexpr int32_t header_size = 10;
    if (!glyphs || size < header_size)
        return false;
    uint16_t stored;
    uint32_t newest, oldest;
    // The header holds the record count, then the codes of the newest and the oldest cached glyph.
    std::memcpy(&stored, image, 2);
    std::memcpy(&newest, image + 2, 4);
    std::memcpy(&oldest, image + 6, 4);
    // Never more records than the table holds, nor than the file carries.
    const int32_t static_count = last_code - first_code + 1;
    int32_t room = static_count > glyph_capacity ? static_count : glyph_capacity;
    if (room > table_size_)
        room = table_size_;
    int32_t n = stored;
    if (n > room)
        n = room;
    // A partial record at the end is dropped: 93 bytes hold (93 - 10) / 26 = 3 records, so a
    // stored count of 5 is cut to 3.
    const int32_t present = (size - header_size) / int32_t(sizeof(FontTableRecord));
    if (n > present)
        n = present;

    std::vector<FontTableRecord> records(static_cast<size_t>(n));
    if (n > 0)
        std::memcpy(records.data(), image + header_size, sizeof(FontTableRecord) * n);
    for (int32_t i = 0; i < n; ++i) {
        const FontTableRecord& r = records[i];
        FontGlyph& g = glyphs[i];
        g.code = static_cast<int32_t>(r.code);
        g.top = r.top;
        g.x0 = r.x0;
        g.y0 = r.y0;
        g.x1 = r.x1;
        g.y1 = r.y1;
        g.width = r.width;
        g.height = r.height;
        g.newer = g.older = nullptr;
    }
    // Set before the links are resolved, because the look-up below searches only this many
    // records.
    glyph_count = static_cast<int16_t>(n);

    // Links only to cached (non-static) records of the table: a look-up
    // here must not render glyphs, and a static glyph is never recycled.
    auto cached = [&](uint32_t stored_code) -> FontGlyph* {
        const uint16_t code = static_cast<uint16_t>(stored_code);
        // Code 0 marks the end of the list.
        if (code == 0)
            return nullptr;
        for (int32_t i = 0; i < glyph_count; ++i)
            if (static_cast<uint16_t>(glyphs[i].code) == code)
                return is_extension_glyph(&glyphs[i]) ? &glyphs[i] : nullptr;
        return nullptr;
    };
    for (int32_t i = 0; i < n; ++i) {
        if (!is_extension_glyph(&glyphs[i]))
            continue;
        glyphs[i].newer = cached(records[i].newer);
        glyphs[i].older = cached(records[i].older);
        // A record linked to itself would make a walk along the list endless.
        if (glyphs[i].newer == &glyphs[i])
            glyphs[i].newer = nullptr;
        if (glyphs[i].older == &glyphs[i])
            glyphs[i].older = nullptr;
    }
    cache_newest = cached(newest);
    cache_oldest = cached(oldest);
    // False also when the count was cut, although the records that fitted are already in the
    // table.
    return stored == n;
}

void fonts_init_all(const char* font_name, const char* archive, int ext_offset, int spacing,
                    int reduction)
{
    // The result is not passed on. After a refused load the font has no glyph table, and
    // find_glyph answers null for every code.
    system_font.load(font_name, archive, static_cast<int16_t>(ext_offset),
                     static_cast<int16_t>(spacing), static_cast<int16_t>(reduction));
}

void fonts_free_all()
{
    system_font.release();
}
