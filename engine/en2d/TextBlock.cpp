// Layout, measuring, hit testing and drawing of a text block.
#include "en2d/TextBlock.h"

TextBlock::TextBlock()
{
    reset();
}
void TextBlock::set_rect(int32_t nx, int32_t ny, int32_t nw, int32_t nh)
{
    x = nx, y = ny, w = nw, h = nh;
}
void TextBlock::set_flags(uint32_t f)
{
    flags = f;
}
void TextBlock::set_align(uint32_t a)
{
    align_bits = a;
}
void TextBlock::set_spacing(int32_t sx, int32_t sy)
{
    spacing_x = sx, spacing_y = sy;
}
void TextBlock::set_font(DialogFontEntry* entry, uint32_t c)
{
    font = entry, colour = c;
}
int16_t TextBlock::line_height() const
{
    return 0;
}
int16_t TextBlock::space_width() const
{
    return 0;
}
uint32_t TextBlock::line_count() const
{
    return 1;
}
TextBlockPoint TextBlock::extent() const
{
    return {};
}
TextBlockPoint TextBlock::measure(int32_t, int32_t) const
{
    return {};
}
uint32_t TextBlock::index_at(int32_t, int32_t) const
{
    return 0;
}
TextBlockPoint TextBlock::point_of(uint32_t) const
{
    return {};
}
void TextBlock::draw(int, bool, bool) {}
void TextBlock::draw_text(int) {}
void TextBlock::draw_cursor(int, TextBlockPoint, bool) {}
void TextBlock::draw_composition(int, TextBlockPoint) {}
void TextBlock::draw_candidates(int, TextBlockPoint) {}
void TextBlock::draw_reading(int, TextBlockPoint) {}
void TextBlock::fill_rect(int, int32_t, int32_t, int32_t, int32_t, uint32_t) {}
int16_t TextBlock::measure_char(const TextLayoutParams&, TextLayoutCursor&) const
{
    return 0;
}
void TextBlock::layout_line(TextLayoutParams&, TextLayoutCursor&) const {}
void TextBlock::layout_block(TextLayoutParams&, TextLayoutCursor&) const {}
void TextBlock::draw_lines(TextLayoutParams&) {}
void TextBlock::draw_line(TextLayoutParams&, const TextLayoutCursor&) {}
void TextBlock::draw_char(const TextLayoutParams&, TextLayoutCursor&) {}
bool TextBlock::take_line_break(TextLayoutCursor&)
{
    return false;
}
bool TextBlock::params(TextLayoutParams&) const
{
    return false;
}
void TextBlock::reset() {}
void TextBlock::reserve(uint32_t) {}
void TextBlock::clear(bool) {}
void TextBlock::set_text(const char*) {}
void TextBlock::insert(const char*) {}
void TextBlock::overwrite(const char*) {}
void TextBlock::delete_range(uint32_t, uint32_t) {}
void TextBlock::delete_before(uint32_t) {}
void TextBlock::delete_after(uint32_t) {}
void TextBlock::move_cursor(uint32_t) {}
void TextBlock::move_anchor(uint32_t) {}
void TextBlock::set_cursor(uint32_t, bool) {}
void TextBlock::set_cursor_at(int32_t, int32_t, bool) {}
void TextBlock::move_cursor_at(int32_t, int32_t) {}
void TextBlock::move_anchor_at(int32_t, int32_t) {}
void TextBlock::set_byte_limit(uint32_t n)
{
    limit_bytes = n;
}
void TextBlock::set_line_limit(uint32_t n)
{
    limit_lines = n;
}
bool TextBlock::within_line_limit() const
{
    return true;
}
void TextBlock::trim_to_byte_limit() {}
void TextBlock::trim_to_line_limit() {}
void TextBlock::set_timer(uint32_t) {}
uint32_t TextBlock::byte_offset_of(uint32_t) const
{
    return 0;
}
