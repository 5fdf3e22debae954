// Measuring and drawing single lines and word-wrapped paragraphs with a
// font. Every metric is scaled and rounded half away from zero where used.
#include "en2d/Font2D.h"

#include "en2d/Font2D_local.h"
#include "en2d/SWordTable.h"
#include "ilib/Misc.h"
#include "ilib/TextIter.h"

#include <cstring>

namespace {

// Each metric is rounded on its own before it is added up, so measuring and drawing arrive at the
// same whole pixels. Three glyphs of width 5 at scale 1.1 take 6 each, 18 in all, where rounding
// the sum would give 17.
int16_t rnd(double v)
{
    return static_cast<int16_t>(Misc::round(v));
}

// Without a table no code counts as a picture, and such codes are handled as ordinary characters.
bool is_picture(const SWordTable* swt, uint32_t code)
{
    return swt && SWordTable::picture_index(code) > 0;
}

} // namespace

// Extension glyphs all advance by the same cell width, whatever their own width; draw_text centres
// them in it. Null gives 0, so callers that want a missing glyph to take up room add the space
// width themselves.
int16_t Font2D::advance_of(const FontGlyph* glyph, float sx) const
{
    if (!glyph)
        return 0;
    if (is_extension_glyph(glyph))
        return rnd(double(ext_cell_width) * sx);
    return rnd(double(glyph->width) * sx);
}

// Returns the width of the widest line and leaves the number of lines in
// font_results.measured_lines for text_height. A negative max_chars takes the whole text, and a
// wrap_width of 0 turns wrapping off. With want_break and both output pointers set, it stops at
// the first wrap. An unloaded font or null text returns 0 and leaves the earlier line count in
// place.
int16_t Font2D::measure(const char* text, int16_t max_chars, int16_t wrap_width, int16_t upper,
                        float scale, SWordTable* swt, uint8_t want_break, int16_t* break_chars,
                        const char** break_pos, uint8_t skip_markup)
{
    if (!loaded || !text)
        return 0;
    TextIter it(text);
    const int32_t n = max_chars < 0 ? it.length() : max_chars;
    const int32_t total_bytes = it.byte_length();
    const int32_t sp = rnd(double(char_spacing) * scale);
    const int32_t space = rnd(double(space_width) * scale);
    int32_t lines = 1, run = 0, widest = 0, word = 0;
    uint32_t last = 0;
    bool after_caret = false;

    // run carries the spacing after its last character, which must not count towards the limit.
    auto wraps = [&]() { return wrap_width && run - sp > wrap_width; };
    int32_t i = 1;
    for (; i <= n; ++i) {
        uint32_t c = it.current();
        if (!c)
            break;
        if (upper)
            c = to_upper_char(c);
        // Looks at the characters before the current one. The word in progress moves to the new
        // line: with a limit of 100, spacing 1, a run of 108 and a word of 30, widest becomes 100
        // and the new run starts at 31.
        if (wraps()) {
            widest = wrap_width;
            run = word + sp;
            ++lines;
            // The count covers the characters consumed before the current one, and the position
            // points just behind them; neither is moved back to the start of a word.
            if (want_break > 0 && break_chars && break_pos) {
                *break_chars = int16_t(i - 1);
                *break_pos = TextIter(text).advanced(i - 1).ptr();
                font_results.measured_lines = int16_t(lines);
                return wrap_width;
            }
        }
        // Both marks, and the character that follows a caret, add no width of their own, only the
        // spacing below. A caret after a caret is the marked character and does not start another
        // mark, so in "^^a" the "a" is measured.
        if (skip_markup && (after_caret || c == '_' || c == '^')) {
            after_caret = !after_caret && c == '^';
        } else if (c == 10) {
            if (run > widest)
                widest = run;
            run = word = 0;
            ++lines;
        } else if (c == 32 || c == 9) {
            run += c == 9 ? 8 * space : space;
            word = 0;
        } else {
            int32_t a;
            if (is_picture(swt, c))
                a = total_bytes == 2 ? 30 : 20;
            else if (FontGlyph* g = find_glyph(uint16_t(c)))
                a = advance_of(g, scale);
            else
                a = space;
            run += a;
            word += a;
            // A word wider than the limit is cut to it, and run by the same amount. With a limit
            // of 100, no spacing and glyphs of 15, the seventh brings the word to 105 and both
            // drop by 5. The word then stays at 100 and fills a single line instead of wrapping at
            // each further glyph.
            if (wrap_width && word > wrap_width) {
                run -= word - wrap_width;
                word = wrap_width;
            }
        }
        run += sp;
        last = c;
        it.advance();
    }
    // The test in the loop runs before a character is added, so the last one is checked here.
    if (wraps()) {
        widest = wrap_width;
        run = word + sp;
        ++lines;
    }
    run -= sp;
    // A final line feed opens no further line: "a" followed by one counts as one line.
    if (last == 10)
        --lines;
    font_results.measured_lines = int16_t(lines);
    return int16_t(widest > run ? widest : run);
}

// Uses the line count left by the latest measure(), so that call must come first, with no other
// measuring in between; the drawing methods measure too. Three lines of height 12 with 2 extra
// between them give 36 + 4 = 40.
int16_t Font2D::text_height(int16_t extra_spacing, float scale) const
{
    if (!loaded)
        return 0;
    const int32_t lines = font_results.measured_lines;
    return int16_t(rnd(double(line_height) * scale) * lines +
                   rnd(double(extra_spacing) * scale) * (lines - 1));
}

// Draws one line from x and returns the last column covered, including the spacing after the last
// character: a glyph of 8 at x 10 with spacing 1 returns 18. The right edge is inclusive. Text
// that does not fit ends in dots, or is simply clipped if the font has no dot.
int16_t Font2D::draw_text(int16_t x, int16_t y, int layer, const char* text, uint32_t colour,
                          int16_t right, int16_t upper, int16_t opt1, int16_t opt2, int16_t opt3,
                          float sx, float sy, SWordTable* swt)
{
    if (!loaded || !text)
        return x;
    const int16_t screen = font2d::screen_width();
    bool ellipsis = false;
    int32_t limit = 0;
    // A negative or off-screen edge means the screen's last column. The text is not measured then,
    // so it is clipped there without dots.
    if (right < 0 || right >= screen) {
        right = int16_t(screen - 1);
    } else {
        const int16_t width = measure(text, -1, 0, upper, sx, nullptr, 0, nullptr, nullptr, 0);
        if (width > right - x + 1) {
            // A font without a "." glyph clips without the ellipsis.
            if (FontGlyph* dot = find_glyph('.')) {
                ellipsis = true;
                // The last column text may reach while leaving room for three dots. With right at
                // 199, a dot of 3 and spacing 1 it is 199 - 12 = 187.
                limit = right - 3 * (rnd(double(dot->width) * sx) + rnd(double(char_spacing) * sx));
                if (limit < 0)
                    limit = 0;
            }
        }
    }
    const int32_t sp = rnd(double(char_spacing) * sx);
    const int32_t space = rnd(double(space_width) * sx);
    int32_t pen = x;
    int dots = 0;
    for (TextIter it(text); it.current() && pen <= right; it.advance()) {
        uint32_t c = it.current();
        if (upper)
            c = to_upper_char(c);
        if (ellipsis) {
            // Once one dot is drawn, each following character becomes a dot too, until the loop
            // ends after the third. Other characters are judged by their right edge, pictures only
            // by where they start.
            bool dot = dots > 0 || pen > limit;
            if (!dot && !is_picture(swt, c)) {
                FontGlyph* g = find_glyph(uint16_t(c));
                dot = g && pen + advance_of(g, sx) - 1 > limit;
            }
            if (dot) {
                c = '.';
                ++dots;
            }
        }
        if (c == 32) {
            // A piece of width a covers pen to pen + a - 1, hence the - 1 in this and the similar
            // tests.
            if (pen + space - 1 > right)
                break;
            pen += space;
        } else if (is_picture(swt, c)) {
            if (pen + 20 - 1 > right)
                break;
            // Pictures keep a fixed width of 20 whatever the scale, so the pen moves by the same
            // 20.
            font2d::picture(swt, swt->record_of(c), layer, int16_t(pen), int16_t(y - 2),
                            int16_t(pen + 20), int16_t(y + 20));
            pen += 20;
        } else if (FontGlyph* g = find_glyph(uint16_t(c))) {
            touch_glyph(g);
            const int32_t a = advance_of(g, sx);
            if (pen + a - 1 > right)
                break;
            if (a > 0) {
                const int32_t gw = rnd(double(g->width) * sx);
                // Centres the glyph in its advance: an extension glyph of 12 in a cell of 16
                // starts 2 to the right. For other glyphs both widths are equal and the shift is
                // 0.
                const int32_t x0 = pen + (a - gw) / 2;
                const int32_t y0 =
                    y + rnd(double(g->top) * sy) + 2 + (is_extension_glyph(g) ? ext_offset : 0);
                font2d::quad(layer, int16_t(x0), int16_t(y0), int16_t(x0 + gw - 1),
                             int16_t(y0 + rnd(double(g->height) * sy) - 1), colour, texture, g->x0,
                             g->y0, g->x1, g->y1, opt1, opt2, opt3);
            }
            pen += a;
        } else {
            // A character without a glyph still takes up room: eight spaces for a tab, one for
            // anything else.
            pen += c == 9 ? 8 * space : space;
        }
        pen += sp;
        if (dots >= 3)
            break;
    }
    return int16_t(pen - 1);
}

// Returns the x where the text starts, unlike draw_text, which returns where it ends. With right
// at 100 and a width of 30 that is 71, so the last pixel falls on the edge itself.
int16_t Font2D::draw_right_aligned(int16_t right, int16_t y, int layer, const char* text,
                                   uint32_t colour, int16_t upper, int16_t opt1, int16_t opt2,
                                   int16_t opt3, float sx, float sy, SWordTable* swt)
{
    if (!loaded || !text)
        return 0;
    const int16_t x =
        int16_t(right - measure(text, -1, 0, upper, sx, nullptr, 0, nullptr, nullptr, 0) + 1);
    draw_text(x, y, layer, text, colour, right, upper, opt1, opt2, opt3, sx, sy, swt);
    return x;
}

int16_t Font2D::draw_centered(int16_t left, int16_t top, int16_t right, int16_t bottom, int layer,
                              const char* text, uint32_t colour, int16_t upper, int16_t opt1,
                              int16_t opt2, int16_t opt3, float sx, float sy, uint8_t raise,
                              SWordTable* swt)
{
    if (!loaded || !text)
        return 0;
    const int32_t width = measure(text, -1, 0, upper, sx, nullptr, 0, nullptr, nullptr, 0);
    // Between 10 and 109 a text of 40 starts at 10 + (100 - 40) / 2 = 40. A text wider than the
    // box would start left of it, so it is held at the left edge and draw_text shortens it on the
    // right.
    int32_t x = left + ((right - left + 1) - width) / 2;
    if (x < left)
        x = left;
    int32_t y = top + ((bottom - top + 1) - rnd(double(line_height) * sy)) / 2;
    // Moves the line up by twice the extension offset less one: an offset of 2 raises it by 3.
    if (raise)
        y += 1 - 2 * ext_offset;
    return draw_text(int16_t(x), int16_t(y), layer, text, colour, right, upper, opt1, opt2, opt3,
                     sx, sy, swt);
}

void Font2D::draw_vcentered(int16_t x, int16_t top, int16_t bottom, int layer, const char* text,
                            uint32_t colour, int16_t right, int16_t upper, int16_t opt1,
                            int16_t opt2, int16_t opt3, float sx, float sy, SWordTable* swt)
{
    if (!loaded || !text)
        return;
    // Centres by cell_height, the extent of the inked glyphs, where draw_centered uses
    // line_height. For 10 to 29 and a height of 12, y is (39 - 12 + 1) / 2 = 14.
    const int16_t y = int16_t((top + bottom - rnd(double(cell_height) * sy) + 1) / 2);
    draw_text(x, y, layer, text, colour, right, upper, opt1, opt2, opt3, sx, sy, swt);
}

// The shadow is drawn first so that the text lies over it. Its right edge moves along by one,
// which clips both copies at the same character. A negative edge is passed on unchanged, as adding
// 1 to -1 would turn "no limit" into a limit at column 0.
void Font2D::draw_text_shadowed(int16_t x, int16_t y, int layer, const char* text, uint32_t colour,
                                uint32_t shadow_colour, int16_t right, int16_t upper, int16_t opt1,
                                int16_t opt2, int16_t opt3, float sx, float sy, SWordTable* swt)
{
    draw_text(int16_t(x + 1), int16_t(y + 1), layer, text, shadow_colour,
              right >= 0 ? int16_t(right + 1) : right, upper, opt1, opt2, opt3, sx, sy, swt);
    draw_text(x, y, layer, text, colour, right, upper, opt1, opt2, opt3, sx, sy, swt);
}

void Font2D::draw_centered_shadowed(int16_t left, int16_t top, int16_t right, int16_t bottom,
                                    int layer, const char* text, uint32_t colour,
                                    uint32_t shadow_colour, int16_t upper, int16_t opt1,
                                    int16_t opt2, int16_t opt3, float sx, float sy, uint8_t raise,
                                    SWordTable* swt)
{
    // The whole box moves by one, so centring puts the shadow one pixel right of and below the
    // text.
    draw_centered(int16_t(left + 1), int16_t(top + 1), right >= 0 ? int16_t(right + 1) : right,
                  int16_t(bottom + 1), layer, text, shadow_colour, upper, opt1, opt2, opt3, sx, sy,
                  raise, swt);
    draw_centered(left, top, right, bottom, layer, text, colour, upper, opt1, opt2, opt3, sx, sy,
                  raise, swt);
}

// Lays the text out twice with the same code. The first pass draws nothing and only finds the y of
// the last line; the second uses it to centre the block vertically and draws. An align of 3 sets
// lines to the right, 2 centres them, and other values set them to the left. Lines that would pass
// the bottom are left out.
void Font2D::draw_paragraph(int16_t left, int16_t top, int16_t right, int16_t bottom, int layer,
                            const char* text, uint32_t colour, int16_t extra_spacing, int16_t upper,
                            int16_t opt1, int16_t opt2, int16_t opt3, float sx, float sy,
                            int16_t align, SWordTable* swt)
{
    if (!loaded || !text)
        return;
    const int32_t sp = rnd(double(char_spacing) * sx);
    const int32_t space = rnd(double(space_width) * sx);
    const int32_t step = rnd(double(extra_spacing + line_height) * sy);
    const int32_t line_h = rnd(double(line_height) * sy);
    int32_t y_last = top;

    for (int pass = 0; pass < 2; ++pass) {
        int32_t y = top;
        if (pass == 1) {
            // With top 0, bottom 99, the last line at 28 and a cell height of 12, the block is 40
            // high and starts at 60 / 2 = 30. A block too high for the box starts at the top.
            y = top + (bottom - y_last - rnd(double(cell_height) * sy) + 1) / 2;
            if (y < top)
                y = top;
        }
        // The pending line: its first character, the end of what is drawn,
        // and the x where the drawn part ends.
        TextIter line_start;
        TextIter break_at;   // first space of the latest run
        int32_t break_x = 0; // pen x before that space
        TextIter resume;     // just after the latest space that fit
        bool in_spaces = false;
        int32_t x = left;

        // Draws the pending line up to end, in the second pass only. Without a pending line it
        // does nothing, so an empty line costs height but draws nothing. The copy is needed
        // because the drawing methods take terminated text; it holds at most 511 bytes.
        auto flush = [&](TextIter end, int32_t end_x) {
            if (pass == 1 && !line_start.is_null()) {
                char buffer[512];
                int32_t bytes = int32_t(end.ptr() - line_start.ptr());
                if (bytes > 511)
                    bytes = 511;
                if (bytes < 0)
                    bytes = 0;
                std::memcpy(buffer, line_start.ptr(), size_t(bytes));
                buffer[bytes] = 0;
                // For centring, end_x is the pen behind the line, so half of the room left over is
                // added: with left 10, right 109 and end_x 50 the line starts at 10 + 29 = 39.
                if (align == 3)
                    draw_right_aligned(right, int16_t(y), layer, buffer, colour, upper, opt1, opt2,
                                       opt3, sx, sy, swt);
                else if (align == 2)
                    draw_text(int16_t(left + (right - end_x) / 2), int16_t(y), layer, buffer,
                              colour, right, upper, opt1, opt2, opt3, sx, sy, swt);
                else
                    draw_text(left, int16_t(y), layer, buffer, colour, right, upper, opt1, opt2,
                              opt3, sx, sy, swt);
            }
        };
        // Moves down and forgets the pending line. The result is true when another line would no
        // longer fit above bottom, which ends the layout.
        auto new_line = [&]() {
            y += step;
            line_start.clear();
            break_at.clear();
            resume.clear();
            in_spaces = false;
            x = left;
            return y + line_h > bottom;
        };

        TextIter it(text);
        bool stopped = false;
        while (!stopped) {
            uint32_t c = it.current();
            if (upper)
                c = to_upper_char(c);
            if (c == 0) {
                // Spaces at the end are left out by ending at break_at. If no line is pending, the
                // last step down was for a line that never came, and it is taken back so that
                // y_last names the last real line.
                if (!line_start.is_null())
                    flush(in_spaces ? break_at : it, in_spaces ? break_x : x);
                else
                    y -= step;
                break;
            }
            // Carriage returns are skipped, so a CR LF pair breaks the line once.
            if (c == 13) {
                it.advance();
                continue;
            }
            if (c == 10) {
                flush(in_spaces ? break_at : it, in_spaces ? break_x : x);
                it.advance();
                stopped = new_line();
                continue;
            }
            if (c == 32) {
                // Spaces at the start of a line are dropped, also those after a wrap.
                if (line_start.is_null()) {
                    it.advance();
                    continue;
                }
                if (!in_spaces) {
                    break_at = it;
                    break_x = x;
                    in_spaces = true;
                }
                // In a run of spaces break_at stays at the first while resume moves on past each
                // one. For "ab  cd" the line can end behind "b" and the next begin at "c".
                if (x + space <= right) {
                    x += space + sp;
                    it.advance();
                    resume = it;
                    continue;
                }
                flush(break_at, break_x);
                it.advance();
                stopped = new_line();
                continue;
            }
            if (line_start.is_null())
                line_start = it;
            int32_t a;
            if (is_picture(swt, c))
                a = 20;
            else if (FontGlyph* g = find_glyph(uint16_t(c)))
                a = advance_of(g, sx);
            else
                a = c == 9 ? 8 * space : space;
            // The first character of a line is accepted even if it is too wide; otherwise a narrow
            // box would open line after line without placing anything.
            if (x + a > right && !(it == line_start)) {
                if (!resume.is_null()) {
                    // Carry the part of the word already laid out.
                    const TextIter word = resume;
                    flush(break_at, break_x);
                    stopped = new_line();
                    if (stopped)
                        break;
                    line_start = word;
                    // new_line() put the pen back at left, so the widths of the carried characters
                    // are added again up to the current one, which is then added below like any
                    // other.
                    for (TextIter w = word; w.before(it); w.advance()) {
                        uint32_t wc = w.current();
                        if (upper)
                            wc = to_upper_char(wc);
                        FontGlyph* g = is_picture(swt, wc) ? nullptr : find_glyph(uint16_t(wc));
                        x += (is_picture(swt, wc) ? 20 : (g ? advance_of(g, sx) : space)) + sp;
                    }
                } else {
                    // No space on this line to break at, so the word is split before the current
                    // character.
                    flush(it, x);
                    stopped = new_line();
                    if (stopped)
                        break;
                    line_start = it;
                }
            }
            // Only the flag is reset. break_at, break_x and resume stay set, since an overflow
            // later in this word still has to end the line at that space.
            in_spaces = false;
            x += a + sp;
            it.advance();
        }
        if (pass == 0)
            y_last = y;
    }
}
