// Layout, measuring, hit testing and drawing of a text block. Every query
// and every frame lays the text out again from its first character; a
// frame's two font passes share one layout.
#include "en2d/TextBlock.h"

#include "en/ImeSupport.h"
#include "en2d/Font2D.h"
#include "en2d/View2D.h"
#include "en3d/Color.h"
#include "win32/Clock.h"

#include <cstring>
#include <vector>

namespace {

constexpr const char* ellipsis_text = "...";

Color record_of(uint32_t colour)
{
    Color c;
    std::memcpy(&c, &colour, sizeof(c));
    return c;
}

TextLayoutCursor start_of(const char* text)
{
    TextLayoutCursor c;
    c.begin.set(text);
    c.position.set(text);
    return c;
}

} // namespace

void TextBlock::set_rect(int32_t nx, int32_t ny, int32_t nw, int32_t nh)
{
    x = nx, y = ny, w = nw, h = nh;
    trim_to_line_limit();
}

void TextBlock::set_flags(uint32_t f)
{
    flags = f;
    trim_to_line_limit();
}

void TextBlock::set_align(uint32_t a)
{
    align_bits = a;
    trim_to_line_limit();
}

void TextBlock::set_spacing(int32_t sx, int32_t sy)
{
    spacing_x = sx, spacing_y = sy;
}

void TextBlock::set_font(DialogFontEntry* entry, uint32_t c)
{
    font = entry;
    colour = c;
    trim_to_line_limit();
}

int16_t TextBlock::line_height() const
{
    Font2D* f = font ? font->font(0) : nullptr;
    return f ? int16_t(f->line_height + 2) : 0;
}

int16_t TextBlock::space_width() const
{
    Font2D* f = font ? font->font(0) : nullptr;
    return f ? int16_t(f->space_width + 1) : 0;
}

bool TextBlock::params(TextLayoutParams& p) const
{
    Font2D* f = font ? font->font(0) : nullptr;
    if (!f || w < 1 || h < 1)
        return false;
    p = TextLayoutParams{0, x, y, w, h, flags, align_bits, f, f, colour, spacing_x, spacing_y};
    return true;
}

int16_t TextBlock::measure_char(const TextLayoutParams& p, TextLayoutCursor& c) const
{
    const uint32_t code = c.position.current();
    const int32_t space = p.measure_font ? p.measure_font->space_width + 1 : 0;
    int32_t advance = 0;
    if (code == 9)
        advance = 3 * space;
    else if (code == 10 || code == 13)
        advance = 0;
    else if (code == 32)
        advance = space;
    else if (FontGlyph* g = p.measure_font ? p.measure_font->find_glyph(uint16_t(code)) : nullptr)
        advance = g->width + 1;
    c.begin = c.position;
    c.position.advance();
    c.width = int16_t(advance);
    c.height = 0;
    c.char_index += 1;
    c.pen_x += int16_t(advance);
    return int16_t(advance);
}

bool TextBlock::take_line_break(TextLayoutCursor& c)
{
    if (c.position.is_null() || !is_line_break(c.position.current()))
        return false;
    c.position.advance();
    c.char_index += 1;
    return true;
}

void TextBlock::layout_line(TextLayoutParams& p, TextLayoutCursor& l) const
{
    const int32_t lh = p.measure_font ? p.measure_font->line_height + 2 : 0;
    l.width = 0;
    l.height = lh;
    l.pen_x = 0;
    l.ellipsis = 0;

    if (!(p.align & align_left)) {
        const bool right = p.align & align_right;
        TextLayoutParams left_params = p;
        left_params.align = (p.align & ~align_right) | align_left;
        TextLayoutCursor copy = l;
        layout_line(left_params, copy);
        l = copy;
        l.align_x = right ? p.w - l.width : (p.w - l.width) / 2;
        return;
    }
    l.align_x = 0;
    const TextLayoutCursor line_start = l;
    TextLayoutCursor space_start = l, prev_space_start = l, word_start = l, last_fit = l;
    enum
    {
        outside,
        in_word,
        in_spaces
    } state = outside;
    const bool wrap = p.flags & (flag_char_wrap | flag_word_wrap);
    const bool word_wrap = p.flags & flag_word_wrap;
    bool overflow = false;

    for (;;) {
        if (l.position.is_null() || l.position.current() == 0)
            break;
        if (take_line_break(l))
            break;
        const uint32_t code = l.position.current();
        if (!is_space(code)) {
            if (state != in_word) {
                word_start = l;
                state = in_word;
            }
        } else if (state != in_spaces) {
            prev_space_start = space_start;
            space_start = l;
            state = in_spaces;
        }
        TextLayoutCursor m = l;
        const int32_t advance = measure_char(p, m);
        if (wrap && l.char_index > line_start.char_index && l.width + advance > p.w) {
            overflow = true;
            break;
        }
        last_fit = l;
        l.position = m.position;
        l.begin = m.begin;
        l.width += advance;
        l.pen_x += advance;
        l.char_index += 1;
        if (is_break_after(code)) {
            prev_space_start = space_start;
            space_start = l;
            word_start = l;
            state = outside;
        }
    }

    auto skip_spaces = [&](TextLayoutCursor& c) {
        while (!c.position.is_null() && is_space(c.position.current())) {
            c.position.advance();
            c.char_index += 1;
        }
    };
    if (overflow && word_wrap) {
        if (state == in_spaces) {
            l = space_start;
            skip_spaces(l);
        } else if (word_start.position.after(line_start.position)) {
            const int32_t width = space_start.width, pen = space_start.pen_x;
            l = word_start;
            l.width = width;
            l.pen_x = pen;
        }
    }
    if (overflow && (p.flags & flag_ellipsis)) {
        TextLayoutCursor dots = start_of(ellipsis_text);
        int32_t sum = 0;
        while (dots.position.current())
            sum += measure_char(p, dots);
        l.ellipsis = 1;
        l.width += sum;
        if (l.width > p.w) {
            if (!word_wrap || prev_space_start.position == line_start.position) {
                if (last_fit.char_index > line_start.char_index) {
                    l = last_fit;
                    l.ellipsis = 1;
                    l.width += sum;
                }
            } else {
                l = prev_space_start;
                l.ellipsis = 1;
                l.width += sum;
                skip_spaces(l);
            }
        }
    }
    l.height = lh;
    l.line_count += 1;
    l.pen_y += lh;
}

void TextBlock::layout_block(TextLayoutParams& p, TextLayoutCursor& s) const
{
    if (p.w < 1 || p.h < 1 || !p.measure_font)
        return;
    s.width = s.height = 0;
    s.char_index = 0;
    s.line_count = s.pen_x = s.pen_y = 0;
    s.align_x = s.align_y = s.ellipsis = 0;

    if (!(p.align & align_top)) {
        const bool bottom = p.align & align_bottom;
        TextLayoutParams top_params = p;
        top_params.align = (p.align & ~align_bottom) | align_top;
        TextLayoutCursor copy = s;
        layout_block(top_params, copy);
        s = copy;
        s.align_y = bottom ? p.h - s.height : (p.h - s.height) / 2;
        return;
    }
    s.align_y = 0;
    const int32_t lh = p.measure_font->line_height + 2;
    const uint32_t remembered = p.flags & flag_ellipsis;
    p.flags &= ~flag_ellipsis;
    if (s.position.is_null()) {
        p.flags |= remembered;
        return;
    }
    if (s.position.current() == 0) {
        s.height = lh;
        s.line_count = 1;
    }
    while (s.position.current()) {
        if (remembered && p.h < s.height + 2 * lh + p.spacing_y)
            p.flags |= flag_ellipsis;
        TextLayoutCursor l = s;
        l.ellipsis = 0;
        layout_line(p, l);
        if (s.line_count > 0 && s.height + p.spacing_y + l.height > p.h)
            break;
        s.position = l.position;
        s.begin = l.begin;
        if (l.width > s.width)
            s.width = l.width;
        if (s.line_count > 0)
            s.height += p.spacing_y;
        s.height += l.height;
        s.char_index = l.char_index;
        s.line_count = l.line_count;
        s.pen_x = l.pen_x;
        s.pen_y = l.pen_y;
        s.ellipsis |= l.ellipsis;
    }
    p.flags = (p.flags & ~flag_ellipsis) | remembered;
}

uint32_t TextBlock::line_count() const
{
    TextLayoutParams p;
    if (!params(p) || !text_buf || !text_buf[0])
        return 1;
    TextLayoutCursor s = start_of(text_buf);
    layout_block(p, s);
    return uint32_t(s.line_count);
}

TextBlockPoint TextBlock::measure(int32_t mw, int32_t mh) const
{
    TextLayoutParams p;
    if (!params(p) || mw < 1 || mh < 1 || !text_buf || !text_buf[0])
        return {};
    p.w = mw;
    p.h = mh;
    TextLayoutCursor s = start_of(text_buf);
    layout_block(p, s);
    return {s.width, s.height};
}

TextBlockPoint TextBlock::extent() const
{
    return measure(w, h);
}

namespace {

// One line of a walk over the laid-out block.
struct LineWalk
{
    TextLayoutCursor start; // the line's first character, pen_y its top with spacing
    TextLayoutCursor end;   // after layout_line: end position, align_x, ellipsis
};

} // namespace

uint32_t TextBlock::index_at(int32_t px, int32_t py) const
{
    TextLayoutParams p;
    if (!params(p) || !text_buf)
        return 0;
    TextLayoutCursor block = start_of(text_buf);
    layout_block(p, block);
    const bool used_ellipsis = block.ellipsis;
    p.flags &= ~flag_ellipsis;
    const int32_t lines = block.line_count;
    if (lines < 1)
        return 0;

    TextLayoutCursor line = start_of(text_buf);
    TextLayoutCursor end;
    int32_t top = 0;
    for (int32_t i = 0; i < lines; ++i) {
        if (i > 0)
            top += p.spacing_y;
        end = line;
        end.ellipsis = 0;
        if (i == lines - 1 && used_ellipsis)
            p.flags |= flag_ellipsis;
        layout_line(p, end);
        const int32_t bottom = top + end.height + block.align_y;
        if (bottom > py || i == lines - 1)
            break;
        top += end.height;
        line = end;
        line.pen_x = 0;
    }
    if (end.align_x >= px)
        return line.char_index;
    TextLayoutCursor walk = line;
    walk.pen_x = 0;
    while (walk.position.before(end.position)) {
        TextLayoutCursor next = walk;
        measure_char(p, next);
        if (next.pen_x + end.align_x > px)
            return walk.char_index;
        walk = next;
    }
    return end.char_index;
}

TextBlockPoint TextBlock::point_of(uint32_t index) const
{
    TextLayoutParams p;
    if (!params(p) || !text_buf)
        return {};
    TextLayoutCursor block = start_of(text_buf);
    layout_block(p, block);
    const bool used_ellipsis = block.ellipsis;
    p.flags &= ~flag_ellipsis;
    const int32_t lines = block.line_count;
    if (lines < 1)
        return {};

    TextLayoutCursor line = start_of(text_buf);
    TextLayoutCursor end;
    int32_t top = 0;
    for (int32_t i = 0; i < lines; ++i) {
        end = line;
        end.ellipsis = 0;
        if (i == lines - 1 && used_ellipsis)
            p.flags |= flag_ellipsis;
        layout_line(p, end);
        if (i == lines - 1 || index < end.char_index)
            break;
        top += end.height + p.spacing_y;
        line = end;
        line.pen_x = 0;
    }
    TextLayoutCursor walk = line;
    walk.pen_x = 0;
    while (walk.char_index < index && walk.position.before(end.position))
        measure_char(p, walk);
    return {walk.pen_x + end.align_x, top + block.align_y};
}

void TextBlock::fill_rect(int layer, int32_t fx, int32_t fy, int32_t fw, int32_t fh, uint32_t c)
{
    view2d.draw_quad(int16_t(fx), int16_t(fy), int16_t(fx + fw), int16_t(fy + fh), layer,
                     record_of(c), nullptr, 3, 1, 2, 0);
}

void TextBlock::draw_char(const TextLayoutParams& p, TextLayoutCursor& wc)
{
    const int32_t pen_x = wc.pen_x, pen_y = wc.pen_y;
    const uint32_t code = wc.position.current();
    measure_char(p, wc);
    if (code == 9 || code == 10 || code == 13 || code == 32 || !p.draw_font)
        return;
    FontGlyph* g = p.draw_font->find_glyph(uint16_t(code));
    if (!g)
        return;
    const int32_t gx = p.x + pen_x + wc.align_x;
    const int32_t gy = p.y + pen_y + wc.align_y + g->top;
    view2d.draw_quad(int16_t(gx), int16_t(gy), int16_t(gx + g->width - 1),
                     int16_t(gy + g->height - 1), p.layer, record_of(p.colour),
                     p.draw_font->texture, 3, (p.flags & flag_font_blend) ? 1 : 0, 2, 0, g->x0,
                     g->y0, g->x1, g->y1, 0.0f);
}

void TextBlock::draw_line(const TextLayoutParams& p, const TextLayoutCursor& line,
                          const TextLayoutCursor& end)
{
    TextLayoutCursor walk = line;
    walk.height = end.height;
    walk.pen_x = 0;
    walk.align_x = end.align_x;
    walk.align_y = line.align_y;
    while (walk.position.before(end.position) && !take_line_break(walk))
        draw_char(p, walk);
    if (end.ellipsis) {
        TextLayoutCursor dots = start_of(ellipsis_text);
        dots.pen_x = end.pen_x;
        dots.pen_y = walk.pen_y;
        dots.align_x = walk.align_x;
        dots.align_y = walk.align_y;
        while (dots.position.current())
            draw_char(p, dots);
    }
}

namespace {

struct LaidLine
{
    TextLayoutCursor start, end;
};

// The lines a draw pass draws. The layout reads only the measure font, the
// box, the wrap and ellipsis bits and the spacing, so one layout serves both
// font passes.
void lay_out_lines(const TextBlock& block, const char* text, TextLayoutParams p,
                   std::vector<LaidLine>& lines)
{
    lines.clear();
    TextLayoutCursor all = start_of(text);
    block.layout_block(p, all);
    const bool used_ellipsis = all.ellipsis;
    p.flags &= ~TextBlock::flag_ellipsis;
    TextLayoutCursor line = start_of(text);
    line.align_y = all.align_y;
    int32_t top = 0;
    for (int32_t i = 0; i < all.line_count; ++i) {
        if (i > 0)
            top += p.spacing_y;
        if (i == all.line_count - 1 && used_ellipsis)
            p.flags |= TextBlock::flag_ellipsis;
        line.pen_x = 0;
        line.pen_y = top;
        TextLayoutCursor end = line;
        block.layout_line(p, end);
        lines.push_back({line, end});
        top += end.height;
        line.position = end.position;
        line.char_index = end.char_index;
        line.line_count = end.line_count;
    }
}

// Reused from frame to frame; drawing is not reentrant.
std::vector<LaidLine>& line_scratch()
{
    static std::vector<LaidLine> lines;
    return lines;
}

} // namespace

void TextBlock::draw_lines(TextLayoutParams& p)
{
    if (!p.measure_font || !p.draw_font || !text_buf)
        return;
    std::vector<LaidLine>& lines = line_scratch();
    lay_out_lines(*this, text_buf, p, lines);
    for (const LaidLine& l : lines)
        draw_line(p, l.start, l.end);
}

void TextBlock::draw_text(int layer)
{
    if (!text_buf || !text_buf[0] || !font)
        return;
    // params() needs font 0, so font 0's pass below always draws: the
    // layout is never made for nothing.
    TextLayoutParams layout;
    if (!params(layout))
        return;
    std::vector<LaidLine>& lines = line_scratch();
    lay_out_lines(*this, text_buf, layout, lines);
    for (int i = 1; i >= 0; --i) {
        Font2D* f = font->font(i);
        if (!f)
            continue;
        TextLayoutParams p = layout;
        const DialogFontEntry::Offset o = font->offset(i);
        p.layer = layer;
        p.x = x + o.x;
        p.y = y + o.y;
        p.draw_font = f;
        if (i == 1)
            p.flags &= ~flag_font_blend;
        for (const LaidLine& l : lines)
            draw_line(p, l.start, l.end);
    }
}

void TextBlock::draw_cursor(int layer, TextBlockPoint at, bool input_method)
{
    if (input_method && (plat::get_tick_count() / 500) & 1)
        return;
    view2d.draw_quad(int16_t(at.x - 1), int16_t(at.y), int16_t(at.x), int16_t(at.y + line_height()),
                     layer, record_of(colour), nullptr, 3, (flags & flag_font_blend) ? 1 : 0, 2, 0);
}

namespace {

// An input-method window: the text on two translucent fills.
void draw_ime_box(TextBlock& block, int layer, int32_t bx, int32_t by, const char* text)
{
    Font2D* f = block.font ? block.font->font(0) : nullptr;
    if (!f || !text || !text[0])
        return;
    TextLayoutParams p{layer, bx, by, 0x7FFF, 0x7FFF, 0, 5, f, f, 0xFF000000, 0, 0};
    TextLayoutCursor s = start_of(text);
    block.layout_block(p, s);
    TextBlock::fill_rect(layer, bx, by, s.width, s.height, 0x80000000);
    TextBlock::fill_rect(layer, bx, by, s.width, s.height, 0x80FFFFFF);
    // draw_lines reads the block's buffer; a scratch block carries the text.
    TextBlock scratch;
    scratch.text_buf = const_cast<char*>(text);
    scratch.draw_lines(p);
    scratch.text_buf = nullptr;
}

} // namespace

void TextBlock::draw_composition(int layer, TextBlockPoint at)
{
    char buffer[256] = {};
    if (ime_support.composition_text(buffer, sizeof(buffer)) && buffer[0])
        draw_ime_box(*this, layer, at.x, at.y + line_height(), buffer);
}

void TextBlock::draw_candidates(int layer, TextBlockPoint at)
{
    int32_t n = 0;
    if (!ime_support.candidate_count(n) || n <= 0)
        return;
    // Candidates that do not fit whole stop the gathering.
    char list[256] = {};
    size_t used = 0;
    for (int32_t i = 0; i < n; ++i) {
        char one[256] = {};
        if (!ime_support.candidate_text(i, one, sizeof(one)))
            break;
        const size_t len = std::strlen(one);
        if (used + len + 1 + 1 > sizeof(list))
            break;
        std::memcpy(list + used, one, len);
        used += len;
        list[used++] = '\n';
        list[used] = 0;
    }
    draw_ime_box(*this, layer, at.x, at.y + line_height(), list);
}

void TextBlock::draw_reading(int layer, TextBlockPoint at)
{
    char buffer[256] = {};
    if (ime_support.reading_text(buffer, sizeof(buffer)) && buffer[0])
        draw_ime_box(*this, layer, at.x, at.y, buffer);
}

void TextBlock::draw(int layer, bool show_cursor, bool input_method)
{
    if (!font || !font->font(0) || w < 1 || h < 1)
        return;
    TextBlockPoint at;
    if (show_cursor || input_method) {
        const TextBlockPoint rel = point_of(cursor_index);
        at = {x + rel.x, y + rel.y};
    }
    draw_text(layer);
    if (show_cursor)
        draw_cursor(layer, at, input_method);
    if (input_method) {
        draw_composition(layer, at);
        draw_candidates(layer, at);
        draw_reading(layer, at);
    }
}
