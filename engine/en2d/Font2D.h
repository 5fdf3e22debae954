// A font: glyph records over one font texture. The static range comes from
// "FONT\<name>.FIN"; extension archives add 1-bit glyphs for further codes
// (double-byte characters), rendered on first use into free cells of the
// same texture and kept there oldest-first. Measuring and drawing text with
// a font (Font2D_text.cpp, Font2D_draw.cpp) turn texts into glyph quads of
// that one texture. Every file read here is checked against its size before
// use: a bad font is refused with an error box naming the file.
#pragma once

#include "ilib/CollectionS.h"

#include <cstdint>

class Texture;
class SWordTable;
class Billboard;
class StringPool;

#pragma pack(push, 1)
// One entry per extension code, in the map and in extension blocks.
struct FontExtEntry
{
    int8_t top;
    uint8_t width; // 0: no glyph for this code
    uint8_t height;
    uint32_t
        offset; // of the glyph bitmap: in a block from its pixel area, in the map from the pool
};
static_assert(sizeof(FontExtEntry) == 7);

// The header of a ".FIN" file; 14-byte glyph rows follow.
struct FontFileHeader
{
    char name[32];
    uint16_t first_code;
    uint16_t last_code;
    int16_t max_glyph_width;
    int16_t max_glyph_height;
    int16_t cell_height;
    int16_t space_width;
    int32_t unused;
};
static_assert(sizeof(FontFileHeader) == 48);

struct FontFileGlyph
{
    int16_t top, x0, y0, x1, y1, width, height;
};
static_assert(sizeof(FontFileGlyph) == 14);

// The header of an extension block; its entries and pixel area follow.
struct FontExtBlockHeader
{
    uint16_t cell_width;
    uint16_t cell_height;
    uint16_t unused;
    uint16_t first_code;
    uint16_t last_code;
};
static_assert(sizeof(FontExtBlockHeader) == 10);

// A record of a ".fnt" glyph table file, after its 10-byte header.
struct FontTableRecord
{
    uint32_t code;
    int16_t top, x0, y0, x1, y1, width, height;
    uint32_t newer;
    uint32_t older;
};
static_assert(sizeof(FontTableRecord) == 26);
#pragma pack(pop)

struct FontGlyph
{
    int16_t top;
    int16_t x0, y0, x1, y1; // texel rectangle, inclusive
    int16_t width;          // advance before scaling
    int16_t height;
    int32_t code;
    FontGlyph* newer; // cached extension glyphs only
    FontGlyph* older;
};

// What the last layouts left for their callers (one set for all fonts).
struct FontResults
{
    int16_t measured_lines = 0; // by Font2D::measure, read by text_height
    const char* rest = nullptr; // where draw_formatted stopped
    int16_t bottom = 0;         // bottom y of draw_formatted's last line
    int16_t lines = 0;          // lines draw_formatted laid out
};
extern FontResults font_results;

class Font2D
{
public:
    static constexpr int name_size = 69;
    static constexpr int kept_name = 32;

    uint8_t loaded = 0;
    char name[name_size] = {};
    Texture* texture = nullptr;
    uint16_t first_code = 0, last_code = 0;
    int16_t max_glyph_width = 0, max_glyph_height = 0;
    int16_t cell_height = 0;
    int16_t line_height = 0;
    int16_t space_width = 0;
    int16_t char_spacing = 0;
    int16_t width_reduction = 0;
    int16_t colour_index = 0;
    FontGlyph* glyphs = nullptr;
    int16_t glyph_count = 0;
    uint8_t* ext_pixels = nullptr;
    int32_t ext_pixels_size = 0;
    uint16_t ext_low = 0xFFFF, ext_high = 0;
    int16_t glyph_capacity = 0;
    FontExtEntry* ext_map = nullptr;
    int16_t cache_x = 0, cache_y = 0;
    uint16_t ext_cell_width = 0, ext_cell_height = 0;
    FontGlyph* cache_newest = nullptr;
    FontGlyph* cache_oldest = nullptr;
    int16_t ext_offset = 0;

    Font2D() = default;
    ~Font2D() { destroy(); }
    Font2D(const Font2D&) = delete;
    Font2D& operator=(const Font2D&) = delete;

    void destroy();
    // 1 when loaded. archive null or empty: "RESOURCE\FEX_SML.RES" when it
    // exists.
    int load(const char* font_name, const char* archive, int16_t extension_offset, int16_t spacing,
             int16_t reduction);
    int load_from_texture(const char* font_name, int16_t grid_width, int16_t grid_height,
                          const char* archive, int16_t extension_offset, int16_t cells_per_row,
                          uint16_t first, uint16_t last, int16_t grid_margin, int16_t spacing,
                          int16_t reduction);
    int release();

    FontGlyph* find_glyph(uint16_t code);
    bool is_extension_glyph(const FontGlyph* glyph) const;
    int16_t scaled_line_height(float scale) const;
    int16_t scaled_space_width(float scale) const;

    // Extensions
    void load_extension_archive(const char* path);
    void add_extension_file(const char* path);
    void add_extension_list(const char* list_path, const char* folder);
    // false when the block was refused (too short, entries beyond it).
    bool add_extension_block(const uint8_t* block, int32_t size);
    const FontExtEntry* find_extension_glyph(uint16_t code) const;

    // Cache
    FontGlyph* cache_glyph(uint16_t code);
    void touch_glyph(FontGlyph* glyph);
    void save_glyph_cache(uint8_t skip_table);
    // Reads a ".fnt" image into the table; false when refused.
    bool restore_glyph_table(const uint8_t* image, int32_t size);

    // Scanning helpers
    static uint32_t pixel_alpha(uint32_t pixel, uint32_t format);
    static void glyph_bounds(const uint8_t* pixels, int32_t pitch, int32_t bytes_per_pixel,
                             uint32_t format, int32_t cell_x, int32_t cell_y, int32_t& left,
                             int32_t& top, int32_t& right, int32_t& bottom);
    static void glyph_bounds_raw(const uint8_t* pixels, int32_t pitch, int32_t bytes_per_pixel,
                                 int32_t cell_x, int32_t cell_y, int32_t& left, int32_t& top,
                                 int32_t& right, int32_t& bottom);

    // Measuring and drawing (colour: the 2D layer's colour word).
    int16_t measure(const char* text, int16_t max_chars, int16_t wrap_width, int16_t upper,
                    float scale, SWordTable* swt, uint8_t want_break, int16_t* break_chars,
                    const char** break_pos, uint8_t skip_markup);
    int16_t text_height(int16_t extra_spacing, float scale) const;
    int16_t draw_text(int16_t x, int16_t y, int layer, const char* text, uint32_t colour,
                      int16_t right, int16_t upper, int16_t opt1, int16_t opt2, int16_t opt3,
                      float sx, float sy, SWordTable* swt);
    int16_t draw_right_aligned(int16_t right, int16_t y, int layer, const char* text,
                               uint32_t colour, int16_t upper, int16_t opt1, int16_t opt2,
                               int16_t opt3, float sx, float sy, SWordTable* swt);
    int16_t draw_centered(int16_t left, int16_t top, int16_t right, int16_t bottom, int layer,
                          const char* text, uint32_t colour, int16_t upper, int16_t opt1,
                          int16_t opt2, int16_t opt3, float sx, float sy, uint8_t raise,
                          SWordTable* swt);
    void draw_vcentered(int16_t x, int16_t top, int16_t bottom, int layer, const char* text,
                        uint32_t colour, int16_t right, int16_t upper, int16_t opt1, int16_t opt2,
                        int16_t opt3, float sx, float sy, SWordTable* swt);
    void draw_text_shadowed(int16_t x, int16_t y, int layer, const char* text, uint32_t colour,
                            uint32_t shadow_colour, int16_t right, int16_t upper, int16_t opt1,
                            int16_t opt2, int16_t opt3, float sx, float sy, SWordTable* swt);
    void draw_centered_shadowed(int16_t left, int16_t top, int16_t right, int16_t bottom, int layer,
                                const char* text, uint32_t colour, uint32_t shadow_colour,
                                int16_t upper, int16_t opt1, int16_t opt2, int16_t opt3, float sx,
                                float sy, uint8_t raise, SWordTable* swt);
    // align: 1 left, 2 centred, 3 right.
    void draw_paragraph(int16_t left, int16_t top, int16_t right, int16_t bottom, int layer,
                        const char* text, uint32_t colour, int16_t extra_spacing, int16_t upper,
                        int16_t opt1, int16_t opt2, int16_t opt3, float sx, float sy, int16_t align,
                        SWordTable* swt);
    // kind: 1 underscore spans, 2 hash codes, 3 hash codes without colours.
    int16_t draw_formatted(int16_t left, int16_t top, int16_t right, int16_t bottom, int layer,
                           const char* text, uint32_t colour, int16_t extra_spacing,
                           int16_t first_line, int16_t draw, int16_t opt1, int16_t opt2,
                           int16_t opt3, float sx, float sy, uint8_t kind, int16_t max_glyphs,
                           SWordTable* swt, int16_t colour_index_arg);
    int16_t draw_formatted_shadowed(int16_t left, int16_t top, int16_t right, int16_t bottom,
                                    int layer, const char* text, uint32_t colour,
                                    uint32_t shadow_colour, int16_t extra_spacing,
                                    int16_t first_line, int16_t draw, int16_t opt1, int16_t opt2,
                                    int16_t opt3, float sx, float sy, uint8_t kind,
                                    int16_t max_glyphs, SWordTable* swt);
    void count_lines(int16_t left, int16_t top, int16_t right, int16_t bottom, const char* text,
                     int16_t extra_spacing, int16_t& total, int16_t& first_box, float sx, float sy,
                     int16_t first_line, SWordTable* swt, uint8_t kind);
    // One line laid into the billboard's plane (Font2D_billboard.cpp); the
    // material option goes to the first glyph. The pen x after the text, minus 1.
    int16_t draw_to_billboard(int16_t x, int16_t y, const char* text, Billboard* billboard,
                              uint32_t colour, int16_t upper, int16_t material_option,
                              int16_t unused_a, int16_t unused_b, float sx, float sy,
                              SWordTable* swt);
    // draw_formatted into the billboard's plane: kind 1 knows only "_", kinds
    // 2 and 3 remove their codes without colours; large pictures are 40 wide.
    int16_t draw_formatted_to_billboard(int16_t left, int16_t top, int16_t right, int16_t bottom,
                                        const char* text, Billboard* billboard, uint32_t colour,
                                        int16_t unused, int16_t extra_spacing, int16_t first_line,
                                        int16_t draw, int16_t material_option, int16_t unused_a,
                                        int16_t unused_b, float sx, float sy, uint8_t kind,
                                        int16_t max_glyphs, SWordTable* swt,
                                        uint8_t large_pictures);
    int16_t draw_char(int16_t x, int16_t y, int layer, uint16_t code, uint32_t colour, int16_t opt1,
                      int16_t opt2, int16_t opt3, int16_t scale, int16_t a, int16_t b);

private:
    int32_t table_size_ = 0; // records allocated for glyphs

    void reset_fields();
    int finish_load(const char* archive, bool any_archive);
    bool grow_map(uint16_t low, uint16_t high);
    void unlink_cached(FontGlyph* glyph);
    void link_newest(FontGlyph* glyph);
    bool blit_glyph(const FontGlyph& glyph, const FontExtEntry& entry);
    int16_t advance_of(const FontGlyph* glyph, float sx) const;
};

// The system font: tooltips, the tutorial window and drop-down lists.
extern Font2D system_font;

// The system start-up's and stop's font calls.
void fonts_init_all(const char* font_name, const char* archive, int ext_offset, int spacing,
                    int reduction);
void fonts_free_all();

// A text style of the dialog resource sets: font 0 draws and measures, an
// optional font 1 is drawn first, under it; each with its offset.
class DialogFontEntry
{
public:
    struct Offset
    {
        int32_t x, y;
    };

    const char* name = nullptr; // pooled, not owned
    Font2D* fonts[2] = {};
    Offset offsets[2] = {};

    bool set(const char* pooled_name, Font2D* font0, int16_t x0, int16_t y0, Font2D* font1,
             int16_t x1, int16_t y1);
    void clear();
    const char* get_name() const { return name; }
    Font2D* font(int index) const { return (index == 0 || index == 1) ? fonts[index] : nullptr; }
    Offset offset(int index) const
    {
        return (index == 0 || index == 1) ? offsets[index] : Offset{0, 0};
    }
};

// The font kind of the dialog resource sets: fonts shared by name
// (case-insensitive) between the entries that name them. Owns both.
class DialogFontSet
{
public:
    DialogFontSet();
    ~DialogFontSet();
    DialogFontSet(const DialogFontSet&) = delete;
    DialogFontSet& operator=(const DialogFontSet&) = delete;

    bool init(StringPool* string_pool);
    int load_table(const char* path);
    bool add_entry(const char* entry_name, const char* font0, const char* archive0, int16_t x0,
                   int16_t y0, const char* font1, const char* archive1, int16_t x1, int16_t y1);
    bool find_entry(const char* entry_name, DialogFontEntry*& entry) const;
    bool find_font(const char* font_name, Font2D*& font) const;
    void free();

    static int compare_fonts(const void* a, const void* b);
    static int compare_entries(const void* a, const void* b);

    int32_t font_count() const;
    int32_t entry_count() const;

private:
    CollectionS fonts_;
    CollectionS entries_;
    StringPool* pool_ = nullptr;

    Font2D* font_for(const char* font_name, const char* archive);
};
