// Text laid into a billboard's plane: glyph quads of the font texture that
// share one material, and special-word pictures as sprite quads.
#include "en2d/BmpRes.h"
#include "en2d/Font2D.h"
#include "en2d/SWordTable.h"
#include "en3d/Billboard.h"
#include "ilib/Misc.h"
#include "ilib/TextIter.h"
#include "win32/Clock.h"

namespace {

// Each scaled metric is rounded to a whole pixel on its own, so a spacing of 7 at scale 1.2 counts
// as 8 at every character instead of leaving fractions to add up along the line.
int16_t rnd(double v)
{
    return static_cast<int16_t>(Misc::round(v));
}

// Without a table no code is a picture, and the callers then try the code as an ordinary glyph. A
// true result also guarantees that swt is not null, which picture_to_billboard depends on.
bool is_picture(const SWordTable* swt, uint32_t code)
{
    return swt && SWordTable::picture_index(code) > 0;
}

// Character 26, the old DOS end-of-file mark, ends a formatted text just as the zero byte does.
bool is_end(uint32_t c)
{
    return c == 0 || c == 26;
}

bool is_hex(uint32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The billboards name the sprite sets the 2D layer owns.
bool sprite_set_of(const BmpRes* bitmaps, Ui2dSpriteSet& set)
{
    // The match is by address, so a copy of one of these objects would not be recognised. When
    // nothing matches, set stays unassigned and the caller must not read it.
    if (bitmaps == &bmp_res_tutorial) {
        set = Ui2dSpriteSet::tutorial;
    } else if (bitmaps == &bmp_res_interface) {
        set = Ui2dSpriteSet::interface;
    } else if (bitmaps == &bmp_res_flares) {
        set = Ui2dSpriteSet::flares;
    } else {
        return false;
    }
    return true;
}

} // namespace

// Returns 0 when there is no billboard or the bitmaps match no sprite set, otherwise whatever
// add_sprite returns. The unnamed string parameter is ignored, because the name comes from the
// record itself.
int SWordRecord::draw_picture_to_billboard(Billboard* billboard, int16_t x0, int16_t y0,
                                           const char*, BmpRes* bitmaps, uint32_t colour,
                                           int16_t blend_kind, int16_t sx0, int16_t sy0,
                                           int16_t sx1, int16_t sy1, int16_t rotation, int16_t x1,
                                           int16_t y1) const
{
    Ui2dSpriteSet set;
    if (!billboard || !sprite_set_of(bitmaps, set)) {
        return 0;
    }
    char sprite[24];
    // The name is worked out from the current tick count on each call, so the billboard receives
    // the name that holds at this moment.
    sprite_name(plat::get_tick_count(), sprite);
    return billboard->add_sprite(x0, y0, sprite, set, colour, blend_kind, sx0, sy0, sx1, sy1,
                                 rotation, x1, y1);
}

namespace {

// Glyph quads of one text into a billboard: the first makes the material
// the others share; while the texture is not ready every glyph asks again.
struct BillboardGlyphs
{
    Billboard* billboard;
    Texture* texture;
    int16_t material_option;
    // Negative means that no material exists yet. The value belongs to one BillboardGlyphs object,
    // so each draw call starts with a material of its own.
    int material = -1;

    // Both rectangles name their last pixel rather than the one after it: a quad 7 wide at x0 = 11
    // has x1 = 17, matching the x0 to x1 range stored in the glyph.
    void add(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour, const FontGlyph& g)
    {
        Billboard::Quad q{};
        q.left = int16_t(x0);
        q.top = int16_t(y0);
        q.right = int16_t(x1);
        q.bottom = int16_t(y1);
        q.colour = colour;
        q.texture = texture;
        q.pixel_left = g.x0;
        q.pixel_top = g.y0;
        q.pixel_right = g.x1;
        q.pixel_bottom = g.y1;
        q.rotation = 0;
        if (material < 0) {
            // blend_kind has two meanings: the first glyph passes the caller's material option in
            // it, the later ones pass the number that add_first_glyph returned.
            q.blend_kind = material_option;
            material = billboard->add_first_glyph(q);
        } else {
            q.blend_kind = int16_t(material);
            billboard->add_glyph(q);
        }
    }
};

// Call this only after is_picture has returned true, since swt is used unchecked. A code without a
// record draws nothing, yet the callers still advance by the picture's width. The text colour is
// not passed on, so pictures keep 0xFFFFFFFF.
void picture_to_billboard(const SWordTable* swt, uint32_t code, Billboard* billboard, int32_t x0,
                          int32_t y0, int32_t x1, int32_t y1)
{
    if (const SWordRecord* r = swt->record_of(code)) {
        r->draw_picture_to_billboard(billboard, int16_t(x0), int16_t(y0), nullptr, swt->bitmaps,
                                     0xFFFFFFFF, 0, -1, -1, -1, -1, 0, int16_t(x1), int16_t(y1));
    }
}

} // namespace

// Draws one unwrapped line and returns the pen position minus one, with the spacing after the last
// character included. When the font is not loaded or an argument is null, x comes back unchanged.
// Markup is not interpreted here, and only the zero byte ends the loop.
int16_t Font2D::draw_to_billboard(int16_t x, int16_t y, const char* text, Billboard* billboard,
                                  uint32_t colour, int16_t upper, int16_t material_option, int16_t,
                                  int16_t, float sx, float sy, SWordTable* swt)
{
    if (!loaded || !text || !billboard) {
        return x;
    }
    const int32_t sp = rnd(double(char_spacing) * sx);
    const int32_t space = rnd(double(space_width) * sx);
    BillboardGlyphs glyphs{billboard, texture, material_option};
    int32_t pen = x;
    for (TextIter it(text); it.current(); it.advance()) {
        uint32_t c = it.current();
        // Upper-casing comes before the picture test and the glyph lookup, so both see the changed
        // code.
        if (upper) {
            c = to_upper_char(c);
        }
        if (c == 32) {
            pen += space;
        } else if (is_picture(swt, c)) {
            // Pictures ignore sx and sy: the box is always 20 wide and runs from y - 2 to y + 20.
            picture_to_billboard(swt, c, billboard, pen, y - 2, pen + 20, y + 20);
            pen += 20;
        } else if (FontGlyph* g = find_glyph(uint16_t(c))) {
            const int32_t a = advance_of(g, sx);
            if (a > 0) {
                const int32_t gw = rnd(double(g->width) * sx);
                // The glyph is centred in its advance. With an advance of 10 and a width of 7 it
                // starts (10 - 7) / 2 = 1 pixel after the pen and covers pixels 1 to 7.
                const int32_t x0 = pen + (a - gw) / 2;
                const int32_t y0 =
                    y + rnd(double(g->top) * sy) + (is_extension_glyph(g) ? ext_offset : 0);
                glyphs.add(x0, y0, x0 + gw - 1, y0 + rnd(double(g->height) * sy) - 1, colour, *g);
            }
            pen += a;
        } else {
            // Only characters without a glyph get here; a tab is then as wide as eight spaces.
            pen += c == 9 ? 8 * space : space;
        }
        pen += sp;
    }
    return int16_t(pen - 1);
}

// Wraps text into the box word by word. It returns 0 without touching font_results if the box
// cannot hold one line; otherwise it returns 1 and font_results tells where the text stopped. With
// draw at 0 the whole layout still runs but no quad is added, so it can be used for measuring.
int16_t Font2D::draw_formatted_to_billboard(int16_t left, int16_t top, int16_t right,
                                            int16_t bottom, const char* text, Billboard* billboard,
                                            uint32_t colour, int16_t, int16_t extra_spacing,
                                            int16_t first_line, int16_t draw,
                                            int16_t material_option, int16_t, int16_t, float sx,
                                            float sy, uint8_t kind, int16_t max_glyphs,
                                            SWordTable* swt, uint8_t large_pictures)
{
    if (!loaded || !text || !billboard) {
        return 0;
    }
    const int32_t line_h = rnd(double(line_height) * sy);
    // The bottom edge is inclusive: with a line height of 16 and top at 100, bottom must be at
    // least 115.
    if (bottom < top + line_h - 1) {
        return 0;
    }
    const int32_t sp = rnd(double(char_spacing) * sx);
    const int32_t space = rnd(double(space_width) * sx);
    const int32_t step = rnd(double(extra_spacing + line_height) * sy);
    const bool hash = kind == 2 || kind == 3;
    // A large picture is 40 wide and advances as wide as it is drawn.
    const int32_t picture_w = large_pictures ? 40 : 20;
    const int32_t picture_top = large_pictures ? 0 : -2;
    const int32_t picture_bottom = large_pictures ? 40 : 20;
    BillboardGlyphs glyphs{billboard, texture, material_option};

    int32_t x = left, y = top;
    int32_t line = 0;
    int32_t counter = 1;
    uint32_t col = colour;
    bool span = false;
    int32_t first = first_line;
    // first_line counts from 1. Values below 1 push the text down instead, so -1 leaves two empty
    // steps above the first line. Values above 1 hide the earlier lines, which then take no
    // height.
    while (first < 1) {
        y += step;
        ++first;
    }
    auto visible = [&]() { return line >= first - 1; };
    // Returns false when the next line would not fit. By then y has moved but line has not, so the
    // line count still ends at the last line that fitted.
    auto next_line = [&]() {
        if (visible()) {
            y += step;
            if (bottom < y + line_h - 1) {
                return false;
            }
        }
        ++line;
        x = left;
        return true;
    };
    auto glyph_of = [&](uint32_t c) -> FontGlyph* {
        return is_picture(swt, c) ? nullptr : find_glyph(uint16_t(c));
    };
    auto advance_for = [&](uint32_t c, FontGlyph* g) -> int32_t {
        if (is_picture(swt, c)) {
            return picture_w;
        }
        return g ? advance_of(g, sx) : 0;
    };
    // The characters a hash code removes, counted from the '#'.
    auto hash_length = [&](const TextIter& at, const TextIter& end) -> int32_t {
        const TextIter code = at.advanced(1);
        if (is_end(code.current())) {
            return 1;
        }
        if (to_upper_char(code.current()) == 'C') {
            TextIter d = code.advanced(1);
            bool ok = true;
            // All six digits must lie inside the word. "#C00FF00" gives 8, while "#C12" followed
            // by a space gives 2 and leaves "12" to be drawn as text.
            for (int k = 0; k < 6 && ok; ++k, d.advance()) {
                ok = is_hex(d.current()) && d.before(end);
            }
            if (ok) {
                return 8;
            }
        }
        return 2;
    };

    TextIter p(text);
    TextIter rest = p;
    bool stopped = false;
    while (!stopped) {
        if (is_end(p.current())) {
            rest = p;
            break;
        }
        TextIter word_end = p;
        // The first character is taken even if it lies in the extension range, otherwise the word
        // would stay empty and the loop would not move on. Later ones end the word, so lines can
        // break between any two extension characters.
        for (bool firstc = true;; firstc = false) {
            const uint32_t c = word_end.current();
            if (is_end(c) || c == 10 || (!firstc && c >= ext_low && c <= ext_high)) {
                break;
            }
            word_end.advance();
            if (c == 32 || c == 9) {
                break;
            }
        }
        int32_t width = 0;
        for (TextIter w = p; w.before(word_end); w.advance()) {
            const uint32_t c = w.current();
            // The closing space is left out, so a word whose letters just fit is not wrapped
            // because of it.
            if ((c == 32 || c == 9) && !w.advanced(1).before(word_end)) {
                break;
            }
            if ((kind == 1 && c == '_') || (hash && c == '#')) {
                continue;
            }
            FontGlyph* g = glyph_of(c);
            width += (is_picture(swt, c) || g) ? advance_for(c, g) : space;
            width += sp;
        }
        // The test is on the last pixel, without the gap behind it: x = 90, a 10 wide glyph and a
        // gap of 2 end at 90 + 12 - 2 - 1 = 99. A word already at the left edge is not moved,
        // since a new line would give it no more room; it is split by characters below.
        if (x + width - sp - 1 > right && x != left && !next_line()) {
            rest = p;
            break;
        }

        while (p.before(word_end)) {
            const uint32_t c = p.current();
            if (kind == 1 && c == '_') {
                span = !span;
                col = span ? (0x003333FFu | (colour & 0xFF000000u)) : colour;
                x += sp;
                p.advance();
                continue;
            }
            if (hash && c == '#') {
                const int32_t n = hash_length(p, word_end);
                // The bound matters for a '#' right before a newline: hash_length says 2, but the
                // newline is outside the word and must remain to start the next line.
                for (int32_t k = 0; k < n && p.before(word_end); ++k) {
                    p.advance();
                }
                // On a billboard the hash codes are removed without being applied, so kinds 2 and
                // 3 give the same result.
                col = colour;
                continue;
            }
            if (c == 32 || c == 9) {
                const int32_t a = c == 9 ? 8 * space : space;
                if (x + a - 1 > right) {
                    p = word_end;
                    break;
                }
                x += a + sp;
                p.advance();
                continue;
            }
            const bool pic = is_picture(swt, c);
            FontGlyph* g = glyph_of(c);
            if (pic || g) {
                const int32_t a = advance_for(c, g);
                // Splits a word that is too wide for the box. The x > left condition keeps at
                // least one glyph on each line, so a very narrow box cannot loop forever.
                if (right >= 0 && x + a - 1 > right && x > left && !next_line()) {
                    rest = p;
                    stopped = true;
                    break;
                }
                // The counter starts at 1, so a limit of 5 draws exactly five glyphs or pictures
                // and -1 means no limit. Layout goes on past the limit, which keeps font_results
                // independent of it.
                if (a >= 1 && draw && visible() && (max_glyphs == -1 || max_glyphs >= counter)) {
                    if (pic) {
                        picture_to_billboard(swt, c, billboard, x, y + picture_top, x + picture_w,
                                             y + picture_bottom);
                    } else {
                        const int32_t gw = rnd(double(g->width) * sx);
                        const int32_t x0 = x + (a - gw) / 2;
                        const int32_t y0 =
                            y + rnd(double(g->top) * sy) + (is_extension_glyph(g) ? ext_offset : 0);
                        glyphs.add(x0, y0, x0 + gw - 1, y0 + rnd(double(g->height) * sy) - 1, col,
                                   *g);
                    }
                    ++counter;
                }
                if (a >= 1) {
                    x += a;
                }
            }
            x += sp;
            p.advance();
        }
        if (stopped) {
            break;
        }
        if (p.current() == 10) {
            if (!next_line()) {
                // The newline has done its work by ending this box, so the rest starts behind it
                // and the next box does not open with an empty line.
                rest = p.advanced(1);
                break;
            }
            p.advance();
        }
    }
    font_results.rest = rest.ptr();
    font_results.bottom = int16_t(y + step);
    font_results.lines = int16_t(line + 1);
    return 1;
}
