// The formatted box of a font: word wrapping with inline colour and layout
// codes, scrolling by lines and a glyph limit; line counting over it.
#include "en2d/Font2D.h"

#include "en2d/Font2D_local.h"
#include "en2d/SWordTable.h"
#include "ilib/Misc.h"
#include "ilib/TextIter.h"

namespace {

// The result is narrowed to 16 bits, so scaled metrics have to stay within that range.
int16_t rnd(double v)
{
    return static_cast<int16_t>(Misc::round(v));
}

// Index 0 is the default for '_' spans, and out-of-range indexes fall back to it. The '^' codes
// reach entries 0 to 9; entry 10 can only be chosen through colour_index_arg.
constexpr uint32_t span_colours[11] = {0xFF3333FF, 0xFFFFFFFF, 0xFF000000, 0xFF00FF00,
                                       0xFFFF0000, 0xFF00FFFF, 0xFFFF00FF, 0xFF0000FF,
                                       0xFF4080FF, 0xFF9B9B9B, 0xFF00C0FF};

bool is_end(uint32_t c)
{
    return c == 0 || c == 26;
}

// Returns -1 for anything that is not a hex digit, including the end of the text, so a colour code
// that is cut short is noticed.
int hex_value(uint32_t c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

// Lets an inline colour fade with its text: 0xFF3333FF with the alpha of 0x80FFFFFF gives
// 0x803333FF.
uint32_t with_alpha_of(uint32_t rgb, uint32_t alpha_from)
{
    return (rgb & 0x00FFFFFF) | (alpha_from & 0xFF000000);
}

} // namespace

// Lays out text word by word and draws it as it goes. Kind 1 reads '_' and '^' as markup, kinds 2
// and 3 read '#' codes, and other kinds take these characters as text. A return of 0 leaves
// font_results unchanged; after a return of 1, rest points at the first character not laid out, or
// at the end mark when all of it fitted.
int16_t Font2D::draw_formatted(int16_t left, int16_t top, int16_t right, int16_t bottom, int layer,
                               const char* text, uint32_t colour, int16_t extra_spacing,
                               int16_t first_line, int16_t draw, int16_t opt1, int16_t opt2,
                               int16_t opt3, float sx, float sy, uint8_t kind, int16_t max_glyphs,
                               SWordTable* swt, int16_t colour_index_arg)
{
    if (!loaded || !text)
        return 0;
    const int32_t line_h = rnd(double(line_height) * sy);
    if (bottom < top + line_h - 1)
        return 0;
    const int32_t sp = rnd(double(char_spacing) * sx);
    const int32_t space = rnd(double(space_width) * sx);
    const int32_t step = rnd(double(extra_spacing + line_height) * sy);
    const bool hash = kind == 2 || kind == 3;

    int32_t x = left, y = top;
    int32_t line = 0;
    int32_t counter = 1;
    uint32_t col = colour;
    // Reset on every call, so a '^' colour chosen in one text does not leak into the next.
    colour_index = colour_index_arg;
    // Read once, so all flashing glyphs of a call agree. The phase changes each second: at 2500 ms
    // they are hidden, at 3500 ms shown.
    const bool shown_phase = (font2d::now_ms() / 1000) & 1;
    bool flashing = false;
    bool underline = false;
    int32_t underline_x = 0;
    bool span = false;
    int32_t first = first_line;
    // Each step below 1 leaves one empty line above the text: first_line 0 starts it one step
    // lower.
    while (first < 1) {
        y += step;
        ++first;
    }
    auto visible = [&]() { return line >= first - 1; };
    // A new line; false when the box is full.
    auto next_line = [&]() {
        // Only a visible line uses up height, so skipped lines can never fill the box.
        if (visible()) {
            y += step;
            if (bottom < y + line_h - 1)
                return false;
        }
        ++line;
        x = left;
        return true;
    };
    auto glyph_of = [&](uint32_t c) -> FontGlyph* {
        return (swt && SWordTable::picture_index(c)) ? nullptr : find_glyph(uint16_t(c));
    };
    auto advance_for = [&](uint32_t c, FontGlyph* g) -> int32_t {
        if (swt && SWordTable::picture_index(c))
            return 20;
        return g ? advance_of(g, sx) : 0;
    };

    TextIter p(text);
    TextIter rest = p;
    bool stopped = false;
    while (!stopped) {
        if (is_end(p.current())) {
            rest = p;
            break;
        }
        // The word: up to and including a space or tab, or up to a new line
        // or the end; a character of the extension range starts a new word.
        TextIter word_end = p;
        {
            bool firstc = true;
            for (;;) {
                const uint32_t c = word_end.current();
                if (is_end(c) || c == 10)
                    break;
                if (!firstc && c >= ext_low && c <= ext_high)
                    break;
                word_end.advance();
                firstc = false;
                if (c == 32 || c == 9)
                    break;
            }
        }
        // Its width, markup and the closing space or tab left out.
        int32_t width = 0;
        {
            bool after_caret = false;
            for (TextIter w = p; w.before(word_end); w.advance()) {
                const uint32_t c = w.current();
                if (c == 32 || c == 9) {
                    if (!w.advanced(1).before(word_end))
                        break;
                }
                if (kind == 1 && (after_caret || c == '_' || c == '^')) {
                    // The character after a '^' selects a colour and takes no width either. It is
                    // never read as another caret, so "^^x" leaves only the x to be measured.
                    after_caret = !after_caret && c == '^';
                    continue;
                }
                if (hash && c == '#')
                    continue;
                FontGlyph* g = glyph_of(c);
                const bool pic = swt && SWordTable::picture_index(c);
                width += (pic || g) ? advance_for(c, g) : space;
                width += sp;
            }
        }
        // Calling next_line changes the layout, so it must happen only once the word is known not
        // to fit. On failure the whole word is left for the next box.
        if (x + width - sp - 1 > right && x != left) {
            if (!next_line()) {
                rest = p;
                break;
            }
        }

        // The word's characters.
        while (p.before(word_end)) {
            uint32_t c = p.current();
            if (kind == 1 && c == '_') {
                span = !span;
                col = span ? with_alpha_of(
                                 span_colours[colour_index > 10 || colour_index < 0 ? 0
                                                                                    : colour_index],
                                 colour)
                           : colour;
                x += sp;
                p.advance();
                continue;
            }
            if (kind == 1 && span && c == '^') {
                p.advance();
                x += sp;
                // The selector must belong to the same word; a '^' at the word's end is dropped
                // and the colour stays.
                if (p.before(word_end)) {
                    const uint32_t s = p.current();
                    int idx = 0;
                    if (s >= '1' && s <= '8')
                        idx = int(s - '0');
                    else if (s == 'A')
                        idx = 9;
                    // Stored in the member, so the next '_' span of this text opens with the
                    // colour chosen last. Unknown selectors choose 0.
                    colour_index = int16_t(idx);
                    col = span_colours[idx];
                    x += sp;
                    p.advance();
                }
                continue;
            }
            if (hash && c == '#') {
                TextIter code_at = p.advanced(1);
                const uint32_t code = code_at.current();
                // A '#' at the very end has no code letter and is dropped. The outer loop then
                // finds the end mark and sets rest.
                if (is_end(code)) {
                    p.advance();
                    continue;
                }
                // The position moves past the code letter first, so the cases can simply continue
                // with the next character. Inside the switch, continue goes on with the word loop
                // and skips the drawing below.
                p = code_at.advanced(1);
                const uint32_t up = to_upper_char(code);
                const bool colours = kind == 2;
                // Kind 3 removes colour codes just as kind 2 does but keeps the base colour, which
                // draw_formatted_shadowed uses for its shadow.
                auto set = [&](uint32_t v) { col = colours ? v : colour; };
                switch (up) {
                case '#':
                    col = colour;
                    c = '#';
                    break;
                case 'A':
                    set(0xFF15406A);
                    continue;
                case 'B':
                    set(0xFFABBF51);
                    continue;
                case 'G':
                    set(0xFF45BA5A);
                    continue;
                case 'I':
                    set(0xFFEF47EB);
                    continue;
                case 'K':
                    set(0xFF000000);
                    continue;
                case 'O':
                    set(0xFF3182F4);
                    continue;
                case 'P':
                    set(0xFF9E20A2);
                    continue;
                case 'R':
                    set(0xFF0000FF);
                    continue;
                case 'W':
                    set(0xFFFFFFFF);
                    continue;
                // Flashing lasts across words and lines until "#N", which also restores the base
                // colour.
                case 'F':
                    flashing = true;
                    continue;
                case 'N':
                    col = colour;
                    flashing = false;
                    continue;
                case 'L':
                    if (visible())
                        y += step;
                    ++line;
                    // A line started by "#L" begins one character gap in from the left edge,
                    // unlike a wrapped one.
                    x = left + sp;
                    continue;
                case 'U':
                    // The line is drawn only by the closing "#U", when its right end is known; the
                    // opening one just notes where it starts.
                    if (underline && draw && visible())
                        font2d::line(layer, int16_t(underline_x), int16_t(y + line_h), int16_t(x),
                                     int16_t(y + line_h), 0xFFFFFFFF);
                    underline = !underline;
                    underline_x = x;
                    continue;
                case 'C': {
                    TextIter d = p;
                    uint32_t v = 0;
                    bool ok = true;
                    int digits[6];
                    for (int k = 0; k < 6; ++k, d.advance()) {
                        digits[k] = hex_value(d.current());
                        // All six digits must lie inside the word. If not, the position stays
                        // behind the 'C' and the characters there are laid out as text.
                        ok = ok && digits[k] >= 0 && d.before(word_end);
                    }
                    if (ok) {
                        const uint32_t r = uint32_t(digits[0] * 16 + digits[1]);
                        const uint32_t g = uint32_t(digits[2] * 16 + digits[3]);
                        const uint32_t b = uint32_t(digits[4] * 16 + digits[5]);
                        // Red goes into the lowest byte: "#C336699" gives 0x996633, to which the
                        // text's own alpha is added.
                        v = r | g << 8 | b << 16;
                        set(with_alpha_of(v, colour));
                        p = d;
                    } else {
                        col = colour;
                    }
                    continue;
                }
                default:
                    col = colour;
                    continue;
                }
                // "##": the '#' is drawn below, from the code's position.
                p = code_at;
            }

            if (c == 32 || c == 9) {
                const int32_t a = c == 9 ? 8 * space : space;
                // A space that would cross the right edge is dropped; the next word then wraps,
                // and the new line does not begin with a gap.
                if (x + a - 1 > right) {
                    p = word_end;
                    break;
                }
                x += a + sp;
                p.advance();
                continue;
            }
            const bool pic = swt && SWordTable::picture_index(c);
            FontGlyph* g = glyph_of(c);
            if (pic || g) {
                // Done even when nothing is drawn, so glyphs that were only measured also count as
                // recently used.
                if (g)
                    touch_glyph(g);
                const int32_t a = advance_for(c, g);
                // A word wider than the box is split here. With x > left each line takes at least
                // one glyph, and a negative right turns this split off.
                if (right >= 0 && x + a - 1 > right && x > left) {
                    if (!next_line()) {
                        rest = p;
                        // The break leaves only the word loop, so this flag is needed to end the
                        // outer one as well.
                        stopped = true;
                        break;
                    }
                }
                if (a >= 1 && draw && visible() && (max_glyphs == -1 || max_glyphs >= counter)) {
                    if (pic) {
                        font2d::picture(swt, swt->record_of(c), layer, int16_t(x), int16_t(y - 2),
                                        int16_t(x + 20), int16_t(y + 20));
                    } else if (!flashing || shown_phase) {
                        const int32_t gw = rnd(double(g->width) * sx);
                        // Half of the unused advance goes to the left of the glyph: an advance of
                        // 12 with a width of 8 shifts it by 2 pixels.
                        const int32_t x0 = x + (a - gw) / 2;
                        const int32_t y0 =
                            y + rnd(double(g->top) * sy) + (is_extension_glyph(g) ? ext_offset : 0);
                        font2d::quad(layer, int16_t(x0), int16_t(y0), int16_t(x0 + gw - 1),
                                     int16_t(y0 + rnd(double(g->height) * sy) - 1), col, texture,
                                     g->x0, g->y0, g->x1, g->y1, opt1, opt2, opt3);
                    }
                    // Counted in the hidden phase of flashing text too, so the glyph limit cuts at
                    // the same character in both phases.
                    ++counter;
                }
                if (a >= 1)
                    x += a;
            }
            x += sp;
            p.advance();
        }
        if (stopped)
            break;
        const uint32_t c = p.current();
        if (c == 10) {
            if (!next_line()) {
                rest = p.advanced(1);
                break;
            }
            p.advance();
        }
    }
    font_results.rest = rest.ptr();
    font_results.bottom = int16_t(y + rnd(double(extra_spacing + line_height) * sy));
    font_results.lines = int16_t(line + 1);
    return 1;
}

// Runs the layout twice, first for the shadow one pixel right and down, then for the text, so
// font_results describes the text. Returns 1 only if both passes did.
int16_t Font2D::draw_formatted_shadowed(int16_t left, int16_t top, int16_t right, int16_t bottom,
                                        int layer, const char* text, uint32_t colour,
                                        uint32_t shadow_colour, int16_t extra_spacing,
                                        int16_t first_line, int16_t draw, int16_t opt1,
                                        int16_t opt2, int16_t opt3, float sx, float sy,
                                        uint8_t kind, int16_t max_glyphs, SWordTable* swt)
{
    const int16_t a =
        draw_formatted(int16_t(left + 1), int16_t(top + 1), right >= 0 ? int16_t(right + 1) : right,
                       int16_t(bottom + 1), layer, text, shadow_colour, extra_spacing, first_line,
                       draw, opt1, opt2, opt3, sx, sy, 3, max_glyphs, swt, 0);
    const int16_t b =
        draw_formatted(left, top, right, bottom, layer, text, colour, extra_spacing, first_line,
                       draw, opt1, opt2, opt3, sx, sy, kind, max_glyphs, swt, 0);
    return int16_t(a == 1 && b == 1);
}

// Measures how many lines a text needs by laying it out box after box with draw at 0, each box
// starting at the rest of the one before. Both results are 0 when the font or text is missing or
// the box is lower than one line. font_results is overwritten on the way.
void Font2D::count_lines(int16_t left, int16_t top, int16_t right, int16_t bottom, const char* text,
                         int16_t extra_spacing, int16_t& total, int16_t& first_box, float sx,
                         float sy, int16_t first_line, SWordTable* swt, uint8_t kind)
{
    total = 0;
    first_box = 0;
    if (!loaded || !text)
        return;
    const char* at = text;
    while (!is_end(TextIter(at).current())) {
        if (!draw_formatted(left, top, right, bottom, 10, at, 0xFFFFFFFF, extra_spacing, first_line,
                            0, 1, 2, 0, sx, sy, kind, -1, swt, 0))
            break;
        // Takes the skipped lines off the first box: 7 lines with first_line 3 leave 7 - 3 + 1 = 5
        // in view.
        if (first_box == 0)
            first_box = int16_t(font_results.lines - first_line + 1);
        total = int16_t(total + font_results.lines);
        // A box that consumed nothing would be repeated forever, so the count stops there.
        if (!font_results.rest || font_results.rest == at)
            break;
        at = font_results.rest;
    }
}

// Draws one glyph with x and y as its top left corner; the glyph's own top offset is not added.
// The result is 0 in every case, so it does not tell whether anything was drawn.
int16_t Font2D::draw_char(int16_t x, int16_t y, int layer, uint16_t code, uint32_t colour,
                          int16_t opt1, int16_t opt2, int16_t opt3, int16_t scale, int16_t, int16_t)
{
    if (!loaded)
        return 0;
    FontGlyph* g = find_glyph(code);
    if (!g)
        return 0;
    // The scale is a whole factor, and zero or less counts as 1. An 8 wide glyph at scale 2 covers
    // x to x + 15.
    const int32_t s = scale > 0 ? scale : 1;
    font2d::quad(layer, x, y, int16_t(x + g->width * s - 1), int16_t(y + g->height * s - 1), colour,
                 texture, g->x0, g->y0, g->x1, g->y1, opt1, opt2, opt3);
    return 0;
}
