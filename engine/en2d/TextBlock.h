// The editable multi-line text of a dialog text object: an owned code-page
// buffer laid out inside a box (line breaks, character or word wrap, wraps
// after double-byte characters, alignment, an ellipsis on the last visible
// line, clipping to the box height). Nothing of the layout is kept: every
// query and every frame lays the text out again from its first character.
// Editing keeps each index together with its byte offset.
#pragma once

#include "ilib/TextIter.h"

#include <cstdint>

class DialogFontEntry;
class Font2D;

struct TextBlockPoint
{
    int32_t x = 0, y = 0;
    bool operator==(const TextBlockPoint&) const = default;
};

struct TextLayoutParams
{
    int32_t layer = 0;
    int32_t x = 0, y = 0, w = 0, h = 0;
    uint32_t flags = 0;
    uint32_t align = 0;
    Font2D* measure_font = nullptr;
    Font2D* draw_font = nullptr;
    uint32_t colour = 0;
    int32_t spacing_x = 0, spacing_y = 0;
};

struct TextLayoutCursor
{
    TextIter begin;
    TextIter position;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t char_index = 0;
    int32_t line_count = 0;
    int32_t pen_x = 0;
    int32_t pen_y = 0;
    int32_t align_x = 0, align_y = 0;
    int32_t ellipsis = 0;
};

class TextBlock
{
public:
    static constexpr uint32_t default_flags = 0x062002F6;
    static constexpr uint32_t no_limit = 0xFFFFFFFF;
    static constexpr uint32_t flag_font_blend = 0x200;
    static constexpr uint32_t flag_char_wrap = 0x100000;
    static constexpr uint32_t flag_word_wrap = 0x200000;
    static constexpr uint32_t flag_overflow_head = 0x400000;
    static constexpr uint32_t flag_overflow_lifo = 0x800000;
    static constexpr uint32_t flag_ellipsis = 0x4000000;
    static constexpr uint32_t align_left = 1, align_right = 2, align_top = 4, align_bottom = 8;

    int32_t x = 0, y = 0, w = 0, h = 0;
    uint32_t flags = 0;
    uint32_t align_bits = 0;
    int32_t spacing_x = 0, spacing_y = 0;
    DialogFontEntry* font = nullptr;
    uint32_t colour = 0;
    char* text_buf = nullptr;
    uint32_t capacity = 0;
    uint32_t bytes = 0; // terminator included
    uint32_t chars = 0;
    uint32_t cursor_byte = 0, cursor_index = 0;
    uint32_t anchor_byte = 0, anchor_index = 0;
    uint32_t limit_bytes = no_limit;
    uint32_t limit_lines = no_limit;
    uint32_t timer_start = 0, timer_end = 0;

    TextBlock();
    ~TextBlock() { reset(); }
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    // Geometry and style (each but set_spacing re-applies the line limit).
    void set_rect(int32_t nx, int32_t ny, int32_t nw, int32_t nh);
    void set_flags(uint32_t f);
    uint32_t get_flags() const { return flags; }
    void set_align(uint32_t a);
    uint32_t align() const { return align_bits; }
    void set_spacing(int32_t sx, int32_t sy);
    TextBlockPoint spacing() const { return {spacing_x, spacing_y}; }
    void set_font(DialogFontEntry* entry, uint32_t c);
    int16_t line_height() const;
    int16_t space_width() const;

    // Measuring and hit testing, relative to the box's top-left.
    uint32_t line_count() const;
    TextBlockPoint extent() const;
    TextBlockPoint measure(int32_t mw, int32_t mh) const;
    uint32_t index_at(int32_t px, int32_t py) const;
    TextBlockPoint point_of(uint32_t index) const;

    // Drawing
    void draw(int layer, bool show_cursor, bool input_method);
    void draw_text(int layer);
    void draw_cursor(int layer, TextBlockPoint at, bool input_method);
    void draw_composition(int layer, TextBlockPoint at);
    void draw_candidates(int layer, TextBlockPoint at);
    void draw_reading(int layer, TextBlockPoint at);
    static void fill_rect(int layer, int32_t fx, int32_t fy, int32_t fw, int32_t fh, uint32_t c);

    // Layout steps
    int16_t measure_char(const TextLayoutParams& p, TextLayoutCursor& c) const;
    void layout_line(TextLayoutParams& p, TextLayoutCursor& l) const;
    void layout_block(TextLayoutParams& p, TextLayoutCursor& s) const;
    void draw_lines(TextLayoutParams& p);
    // Draws a line from its start to the end its layout gave.
    void draw_line(const TextLayoutParams& p, const TextLayoutCursor& line,
                   const TextLayoutCursor& end);
    void draw_char(const TextLayoutParams& p, TextLayoutCursor& w_cursor);
    static bool take_line_break(TextLayoutCursor& c);
    static bool is_line_break(uint32_t code) { return code == 13 || code == 10; }
    static bool is_space(uint32_t code) { return code == 32 || code == 9; }
    static bool is_break_after(uint32_t code) { return code > 0x1000; }
    // Params of a pass over the own box with font 0; false without a box or font.
    bool params(TextLayoutParams& p) const;

    // Buffer
    void reset();
    void reserve(uint32_t n);
    void clear(bool shrink);
    const char* text() const { return text_buf; }
    uint32_t byte_length() const { return bytes; }
    uint32_t char_count() const { return chars; }

    // Editing
    void set_text(const char* t);
    void insert(const char* t);
    void overwrite(const char* t);
    void delete_range(uint32_t from, uint32_t to);
    void delete_before(uint32_t n);
    void delete_after(uint32_t n);
    bool has_selection() const { return cursor_index != anchor_index; }
    void delete_selection() { delete_range(cursor_index, anchor_index); }

    // Cursor and selection
    void move_cursor(uint32_t index);
    void move_anchor(uint32_t index);
    void set_cursor(uint32_t index, bool collapse);
    void set_cursor_at(int32_t px, int32_t py, bool collapse);
    void move_cursor_at(int32_t px, int32_t py);
    void move_anchor_at(int32_t px, int32_t py);
    uint32_t cursor() const { return cursor_index; }
    uint32_t anchor() const { return anchor_index; }
    TextBlockPoint cursor_point() const { return point_of(cursor_index); }
    TextBlockPoint anchor_point() const { return point_of(anchor_index); }

    // Limits
    void set_byte_limit(uint32_t n);
    uint32_t byte_limit() const { return limit_bytes; }
    void set_line_limit(uint32_t n);
    uint32_t line_limit() const { return limit_lines; }
    bool within_byte_limit() const { return limit_bytes >= bytes; }
    bool within_line_limit() const;
    void trim_to_byte_limit();
    void trim_to_line_limit();

    void set_timer(uint32_t ms);

private:
    uint32_t byte_offset_of(uint32_t index) const;
};
