/*
 * Edits and draws a text of several lines held in one buffer, with two parallel tables giving the
 * byte offset and the character index at which each line after the first begins. relayout rebuilds
 * these tables, and it has to run after every change of the text before lines, caret or drawing
 * use them. The caret and the selection's other end, the anchor, are each kept as an index and an
 * offset that must agree. caret_line is stored separately, because at a soft break one index is
 * both the end of a line and the start of the next. Typing and pasting go through
 * replace_selection, which undoes a change that needs too many lines.
 */
#include "en2d/TextArea2D.h"

#include "en/Input.h"
#include "en2d/Font2D.h"
#include "en2d/SWordTable.h"
#include "en2d/TextBox2D_local.h"
#include "en2d/View2D.h"
#include "ilib/Mem.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace text_edit2d;

uint32_t TextArea2D::blink_start = 0;

TextArea2D::~TextArea2D()
{
    release();
}

void TextArea2D::create(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* initial,
                        int32_t text_limit, Font2D* text_font, uint32_t text_colour, int16_t opt1,
                        int16_t opt2, int16_t opt3, uint8_t alignment, uint8_t is_scaled,
                        uint8_t copy_off)
{
    // Frees what an earlier create left, so an area can be set up again.
    release();
    rect = {x0, y0, x1, y1};
    // The order counts: this supplies the font for counting lines and the limit for the buffer,
    // and set_text later needs both the buffer and visible_lines.
    set_up(text_limit, text_font, text_colour, opt1, opt2, opt3, alignment, is_scaled, copy_off);
    count_visible_lines();
    // The room past the limit holds a terminator as wide as a character of the code page.
    text = static_cast<char*>(MEM_GET_CLEAR(size_t(limit) + size_t(code_page.char_width)));
    set_text(initial);
    receiver.init(&on_message, this);
}

void TextArea2D::count_visible_lines()
{
    const int32_t cell = font ? font->cell_height : 0;
    // Each line takes the cell height plus 2: a rectangle 100 pixels high with a cell of 14 shows
    // 100 / 16, that is 6 lines. The test keeps the divisor above zero.
    visible_lines = cell + 2 > 0 ? int16_t((rect.y1 - rect.y0 + 1) / (cell + 2)) : 0;
}

void TextArea2D::free_lines()
{
    if (line_start_offsets)
        MEM_DEL(line_start_offsets);
    if (line_start_indices)
        MEM_DEL(line_start_indices);
    line_start_offsets = line_start_indices = nullptr;
    // With no breaks the area counts as a single line starting at 0, which line_start and line_of
    // handle without tables.
    break_count = 0;
}

void TextArea2D::release()
{
    free_lines();
    if (text)
        MEM_DEL(text);
    text = nullptr;
    leave_focus_ring();
    in_focus_ring = 0;
    focused = selecting = 0;
}

// Finds the line starts in two passes, first after newlines, then where a paragraph is too wide,
// and stores them in order. Returns false when there are more than max_breaks; the tables then
// hold the first ones and the caller has to shorten or restore the text.
bool TextArea2D::relayout()
{
    free_lines();
    if (!text)
        return true;
    std::vector<std::pair<int16_t, int16_t>> starts; // offset, index
    // Hard breaks.
    int32_t i = 0;
    for (TextIter it(text); it.current(); it.advance(), ++i)
        if (it.current() == 10)
            starts.emplace_back(int16_t(it.advanced(1).ptr() - text), int16_t(i + 1));
    // Soft breaks inside each paragraph.
    const int32_t width = rect.x1 - rect.x0 + 1;
    // The wrap width is smaller than the area by the widest glyph; an area narrower than that gets
    // no soft breaks.
    const int32_t wrap = font ? width - font->max_glyph_width : 0;
    if (font && wrap > 0) {
        TextIter para(text);
        int32_t para_index = 0;
        while (para.current()) {
            int32_t chars = 0;
            TextIter end = para;
            while (end.current() && end.current() != 10) {
                end.advance();
                ++chars;
            }
            const char* p = para.ptr();
            int32_t at = para_index, rest = chars;
            while (rest > 0) {
                int16_t brk_chars = 0;
                const char* brk = nullptr;
                const int32_t w = font->measure(p, int16_t(rest), int16_t(wrap), 0, 1.0f,
                                                &sword_table, 1, &brk_chars, &brk, 0);
                // Ends the paragraph when the rest fits, or when the break offered is missing,
                // makes no progress or reaches the end. A break right before a newline is skipped,
                // since the first pass already starts a line there. Each further round therefore
                // shortens the rest, and the loop ends.
                if (w < wrap || !brk || brk_chars <= 0 || brk_chars >= rest || !*brk ||
                    TextIter(brk).current() == 10)
                    break;
                at += brk_chars;
                rest -= brk_chars;
                p = brk;
                starts.emplace_back(int16_t(brk - text), int16_t(at));
            }
            para_index += chars;
            para = end;
            if (para.current() == 10) {
                para.advance();
                // The newline is a character too and has to be counted, or the indices of all
                // later paragraphs would fall behind.
                ++para_index;
            }
        }
    }
    // Soft breaks were added after all the hard ones, but line_of and draw rely on ascending
    // starts.
    std::sort(starts.begin(), starts.end());
    const bool fits = starts.size() <= size_t(max_breaks);
    if (!fits)
        starts.resize(size_t(max_breaks));
    if (starts.empty())
        return fits;
    const size_t n = starts.size();
    line_start_offsets = static_cast<int16_t*>(MEM_GET(n * sizeof(int16_t)));
    line_start_indices = static_cast<int16_t*>(MEM_GET(n * sizeof(int16_t)));
    for (size_t k = 0; k < n; ++k) {
        line_start_offsets[k] = starts[k].first;
        line_start_indices[k] = starts[k].second;
    }
    // The count is stored in eight signed bits, so max_breaks must not go above 127.
    break_count = int8_t(n);
    return fits;
}

void TextArea2D::set_text(const char* s)
{
    if (!text)
        return;
    // The cut is made in bytes, and a null string empties the text.
    const int32_t n = s ? std::min<int32_t>(int32_t(std::strlen(s)), limit) : 0;
    if (n > 0)
        std::memcpy(text, s, size_t(n));
    std::memset(text + n, 0, size_t(code_page.char_width));
    if (!relayout()) {
        // Beyond the lines an area can hold: keep those.
        std::memset(text + line_start_offsets[max_breaks - 1], 0, size_t(code_page.char_width));
        relayout();
    }
    // Lines number break_count + 1, so equality already means one too many. With 3 visible lines
    // and 3 breaks, the text ends at offset [2], where the fourth line began.
    if (visible_lines > 0 && break_count >= visible_lines) {
        std::memset(text + line_start_offsets[visible_lines - 1], 0, size_t(code_page.char_width));
        relayout();
    }
    caret_index = anchor_index = caret_offset = anchor_offset = 0;
    caret_line = 0;
}

void TextArea2D::clear()
{
    if (text)
        std::memset(text, 0, size_t(code_page.char_width));
    relayout();
    caret_index = anchor_index = caret_offset = anchor_offset = 0;
    caret_line = 0;
}

void TextArea2D::select_all()
{
    if (!text)
        return;
    TextEdit2D::select_all();
    // The selection ends at the end of the text, so the caret belongs on the last line.
    caret_line = break_count;
}

void TextArea2D::move(int16_t x, int16_t y, int16_t x1, int16_t y1, uint8_t relative)
{
    TextEdit2D::move(x, y, x1, y1, relative);
    // The new corners may change the height, and with it the number of lines that fit.
    count_visible_lines();
}

void TextArea2D::sync()
{
    if (!text)
        return;
    TextEdit2D::sync();
    // The text may have fewer lines than when the caret was placed, and a line past the last would
    // have no entry in the tables.
    caret_line = int16_t(std::clamp<int32_t>(caret_line, 0, break_count));
}

int32_t TextArea2D::line_start(int32_t k) const
{
    if (k <= 0 || !line_start_indices)
        return 0;
    return line_start_indices[std::min<int32_t>(k, break_count) - 1];
}

int32_t TextArea2D::line_of(int32_t index) const
{
    int32_t k = 0;
    while (k < break_count && line_start_indices[k] <= index)
        ++k;
    return k;
}

void TextArea2D::screen_rect(int16_t& x0, int16_t& y0, int16_t& x1, int16_t& y1, float& sx,
                             float& sy) const
{
    if (scaled) {
        // A scaled area has its rectangle in a 640 x 480 design space, and the factors it returns
        // are needed for the font as well.
        View2D::scale_rect(rect.x0, rect.y0, rect.x1, rect.y1, sx, sy, x0, y0, x1, y1, 640, 480);
    } else {
        x0 = rect.x0, y0 = rect.y0, x1 = rect.x1, y1 = rect.y1;
        sx = sy = 1.0f;
    }
}

int32_t TextArea2D::pitch(float sy) const
{
    return scaled_cell(2, sy);
}

int32_t TextArea2D::line_top(int32_t k) const
{
    int16_t x0, y0, x1, y1;
    float sx, sy;
    screen_rect(x0, y0, x1, y1, sx, sy);
    const int32_t p = pitch(sy);
    switch (align & 0xF0) {
    case 0x10:
        return y0 + k * p;
    case 0x20:
        return y0 + (y1 - y0 - (break_count + 1) * p) / 2 + k * p;
    case 0x30:
        return y1 - (break_count - k + 1) * p;
    default:
        return -1;
    }
}

// Measures the line from its start up to index. The line is passed in because an index at a soft
// break has two positions, the end of one line and the start of the next.
int32_t TextArea2D::x_of(int32_t index, int32_t line) const
{
    if (!font || !text)
        return -1;
    int16_t x0, y0, x1, y1;
    float sx, sy;
    screen_rect(x0, y0, x1, y1, sx, sy);
    const int32_t ls = line_start(line);
    const int32_t next = line < break_count ? line_start(line + 1) : char_count(text);
    const char* start = text + offset_of(text, ls);
    const int32_t part = index - ls > 0 ? font->measure(start, int16_t(index - ls), 0, 0, sx,
                                                        &sword_table, 0, nullptr, nullptr, 0)
                                        : 0;
    // Passed on as a function, so that the full line need be measured only where the alignment
    // calls for its width.
    auto whole = [&]() {
        return next - ls > 0 ? int32_t(font->measure(start, int16_t(next - ls), 0, 0, sx,
                                                     &sword_table, 0, nullptr, nullptr, 0))
                             : 0;
    };
    return aligned_x(align & 0x0F, x0, x1, part, whole);
}

void TextArea2D::place_caret(int32_t x, int32_t y, bool move_anchor)
{
    caret_at(x, y);
    // Without this the anchor stays where it was and the selection reaches to the new caret.
    if (move_anchor)
        put_caret(caret_index, true);
}

void TextArea2D::caret_at(int32_t x, int32_t y)
{
    if (!text)
        return;
    int32_t line = break_count;
    int32_t caret = char_count(text);
    while (line > 0 && line_top(line) > y) {
        caret = line_start(line);
        --line;
    }
    caret_line = int16_t(line);
    // The end of a line closed by a newline lies before that newline; after it the caret would
    // already be on the next line.
    if (caret > 0 && caret != line_start(line) && char_at(text, offset_of(text, caret - 1)) == 10)
        --caret;
    int16_t x0, y0, x1, y1;
    float sx, sy;
    screen_rect(x0, y0, x1, y1, sx, sy);
    // The right edge itself stands for the end of the line, which is how key_down asks for it. For
    // other x the caret goes back one character at a time until it is no longer right of x.
    if (x != x1)
        while (caret > line_start(line) && x < x_of(caret, line))
            --caret;
    caret_index = int16_t(caret);
    caret_offset = int16_t(offset_of(text, caret));
}

// Puts n bytes, being n_chars characters, in place of the selection and leaves the caret behind
// them. The caller checks the byte limit beforehand and sets caret_line afterwards, on success.
bool TextArea2D::replace_selection(const char* bytes, int32_t n, int32_t n_chars)
{
    const int32_t from = std::min(caret_offset, anchor_offset);
    const int32_t to = std::max(caret_offset, anchor_offset);
    // The copy includes the terminator, so the old text can be put back whole; the caret has not
    // been touched by then.
    const std::string saved(text, size_t(byte_count(text)) + size_t(code_page.char_width));
    replace(text, from, to, bytes, n);
    if (!relayout()) {
        std::memcpy(text, saved.data(), saved.size());
        relayout();
        return false;
    }
    // Index and offset advance by different amounts, since a character may take more than one
    // byte. With the caret at 5 and the anchor at 2, one character typed leaves both at index 3.
    const int32_t at = std::min(caret_index, anchor_index) + n_chars;
    caret_index = anchor_index = int16_t(at);
    caret_offset = anchor_offset = int16_t(from + n);
    return true;
}

void TextArea2D::key_down(intptr_t key_data)
{
    const int32_t code = key_code(key_data);
    // With either of these modifier bits set the anchor stays behind, so the same movement extends
    // the selection.
    const bool follow = (input.modifiers & 0x3) == 0;
    int16_t x0, y0, x1, y1;
    float sx, sy;
    screen_rect(x0, y0, x1, y1, sx, sy);
    auto anchor = [&]() {
        if (follow) {
            anchor_index = caret_index;
            anchor_offset = caret_offset;
        }
    };
    switch (code) {
    case 0x4B00:
        if (caret_offset > 0) {
            // At the start of a line the caret first goes to the end of the line above. After a
            // soft break that is the same index, so only caret_line changes; after a newline the
            // caret also steps back over it.
            if (caret_line > 0 && caret_index == line_start(caret_line)) {
                --caret_line;
                if (char_at(text, offset_of(text, caret_index - 1)) == 10)
                    put_caret(caret_index - 1, false);
            } else {
                put_caret(caret_index - 1, false);
            }
            anchor();
        }
        break;
    case 0x4D00:
        if (char_at(text, caret_offset) == 10)
            put_caret(caret_index + 1, false);
        if (caret_offset < byte_count(text)) {
            if (caret_line < break_count && caret_index == line_start(caret_line + 1))
                ++caret_line;
            else
                put_caret(caret_index + 1, false);
        }
        anchor();
        break;
    case 0x4800:
        if (caret_line <= 0)
            return;
        // Keeps the pixel column rather than the character count, so the caret lands beneath or
        // above its old place even when glyph widths differ.
        caret_at(x_of(caret_index, caret_line), line_top(caret_line - 1));
        anchor();
        break;
    case 0x5000:
        if (caret_line >= break_count)
            return;
        caret_at(x_of(caret_index, caret_line), line_top(caret_line + 1));
        anchor();
        break;
    case 0x4700:
        caret_at(x0, line_top(caret_line));
        anchor();
        break;
    case 0x4F00:
        caret_at(x1, line_top(caret_line));
        anchor();
        break;
    case 0x5300:
        remove_selection_or(1);
        relayout();
        // The breaks have just been recomputed, so the line has to be looked up from the index
        // again.
        caret_line = int16_t(line_of(anchor_index));
        break;
    case 27:
        if (clear_on_escape)
            clear();
        relayout();
        // Set before the focus is dropped, and returned from directly so that nothing more happens
        // to an area that has lost it.
        pending_key = code;
        drop_focus();
        return;
    default:
        return;
    }
    pending_key = code;
}

void TextArea2D::typed(uint32_t c)
{
    if (c == 0)
        return;
    if (c == 13) {
        // A new line is refused once the visible ones are used up: with 3 visible lines, 2 breaks
        // are the most that Enter can reach. Otherwise it is stored as 10, the code relayout looks
        // for.
        if (break_count >= visible_lines - 1)
            return;
        c = 10;
    }
    if (c == 8) {
        remove_selection_or(-1);
        relayout();
        caret_line = int16_t(line_of(caret_index));
        pending_key = 8;
        return;
    }
    if (c != 10 && (c < 32 || c > 255))
        return;
    pending_key = int32_t(c);
    const int32_t sel = std::abs(caret_offset - anchor_offset);
    // The selected bytes are about to go, so they do not count: with a limit of 10, a full text
    // and 2 bytes selected, a one-byte character still fits.
    if (byte_count(text) - sel + code_page.put_size(c) > limit)
        return;
    char bytes[4] = {};
    // put returns the position after what it wrote, so the difference is the character's length in
    // bytes.
    const int32_t len = int32_t(TextIter(bytes).put(c).ptr() - bytes);
    if (replace_selection(bytes, len, 1))
        caret_line = int16_t(line_of(caret_index));
}

void TextArea2D::paste(const char* pasted)
{
    if (!pasted)
        return;
    const int32_t len = int32_t(std::strlen(pasted));
    if (len == 0)
        return;
    const int32_t sel = std::abs(caret_offset - anchor_offset);
    // A paste goes in whole or not at all; text that is too long is not cut to fit.
    if (byte_count(text) - sel + len > limit)
        return;
    if (replace_selection(pasted, len, char_count(pasted)))
        caret_line = int16_t(line_of(anchor_index));
}

void TextArea2D::after_cut()
{
    // The cut changed the text, so the tables must be rebuilt before line_of reads them.
    relayout();
    caret_line = int16_t(line_of(caret_index));
}

void TextArea2D::draw(int layer, uint8_t draw_text, uint8_t draw_caret, uint8_t pass)
{
    if (!draws(pass))
        return;
    int16_t x0, y0, x1, y1;
    float sx, sy;
    screen_rect(x0, y0, x1, y1, sx, sy);
    const int32_t p = pitch(sy);
    const int32_t h = scaled_cell(0, sy);
    // Brings the caret into the current text and lines before anything below uses it.
    sync();
    if (draw_text && (pass & 4)) {
        int32_t y = line_top(0);
        const int32_t end = byte_count(text);
        std::string line;
        // There is one line more than there are breaks; each runs from its own start to the next
        // one's, the last to the end of the text.
        for (int32_t k = 0; k <= break_count; ++k, y += p) {
            const int32_t from = k == 0 ? 0 : line_start_offsets[k - 1];
            const int32_t to = k < break_count ? line_start_offsets[k] : end;
            line.assign(text + from, size_t(to - from));
            draw_line_text(layer, line.c_str(), colour, align & 0x0F, x0, int16_t(y), x1,
                           int16_t(y + p - 1), sx, sy);
        }
    }
    if (!(pass & 2) || !focused)
        return;
    const int32_t top = line_top(caret_line);
    draw_caret_line(layer, draw_caret, x_of(caret_index, caret_line), top, h, x0, x1);
    if (caret_index == anchor_index)
        return;
    const bool caret_low = caret_index < anchor_index;
    const int32_t lo = std::min(caret_index, anchor_index);
    const int32_t hi = std::max(caret_index, anchor_index);
    // The caret's end of the selection takes its line from caret_line, the other from line_of.
    // Looking both up by index would put a caret at the end of a wrapped line onto the next one.
    const int32_t lo_line = caret_low ? caret_line : line_of(lo);
    const int32_t hi_line = caret_low ? line_of(hi) : caret_line;
    int32_t cur = x_of(lo, lo_line);
    // Every line but the last is underlined to its end, and cur then moves to where the next one
    // begins.
    for (int32_t k = lo_line; k < hi_line; ++k) {
        const int32_t next = line_start(k + 1);
        const int32_t xe = x_of(next, k);
        const int32_t y = line_top(k) + h + 1;
        if (cur < xe)
            draw_underline(layer, cur, xe, y);
        cur = x_of(next, k + 1);
    }
    const int32_t xh = x_of(hi, hi_line);
    // A selection that ends at the left edge covers nothing on its last line, so no mark is drawn
    // there.
    if (xh != x0) {
        const int32_t y = line_top(hi_line) + h + 1;
        draw_underline(layer, cur, xh, y);
    }
}
