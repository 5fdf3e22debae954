/*
 * Shows help tips: a title box near the pointer and, in the fuller mode, a description box under
 * it. Callers place a request with their own texts or with the name of a record read by load;
 * update then waits for the pointer to rest, draws the tip and clears the request, so a request
 * must be made again before each update. Without one, update searches the areas from the file. The
 * file's texts live in one pool that the entries point into.
 */
#include "en2d/Help.h"

#include "en/DisplayModes.h"
#include "en/GameSettings.h"
#include "en/Input.h"
#include "en/Mousecr.h"
#include "en2d/Font2D.h"
#include "en2d/View2D.h"
#include "en3d/Color.h"
#include "ilib/File.h"
#include "ilib/Filetxt.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

Help help;

namespace {

constexpr int tip_layer = 2;

// out needs n + 1 bytes. Longer text is cut, so "inventory" with n = 8 becomes "inventor", and a
// null src gives an empty string.
void copy_cut(char* out, const char* src, size_t n)
{
    size_t len = 0;
    if (src)
        while (len < n && src[len])
            ++len;
    if (len)
        std::memcpy(out, src, len);
    out[len] = '\0';
}

Color record_of(uint32_t word)
{
    Color c;
    color_from_u32(c, word);
    return c;
}

// The font's view code copies a colour word byte for byte into a Color, so the tip colours are
// unpacked and turned into a raw word before they go to the font.
uint32_t text_colour(uint32_t word)
{
    return color_raw_u32(record_of(word));
}

// A one-pixel frame around the box, then the box filled.
void framed_box(int x0, int y0, int x1, int y1, uint32_t frame, uint32_t fill)
{
    // The four strips go round the box so that each corner pixel belongs to exactly one of them.
    // If they overlapped, a translucent colour would be blended twice there.
    const Color f = record_of(frame), b = record_of(fill);
    View2D& v = view2d;
    v.draw_quad(int16_t(x0), int16_t(y0 - 1), int16_t(x1 + 1), int16_t(y0), tip_layer, f);
    v.draw_quad(int16_t(x0 - 1), int16_t(y0 - 1), int16_t(x0), int16_t(y1), tip_layer, f);
    v.draw_quad(int16_t(x1), int16_t(y0), int16_t(x1 + 1), int16_t(y1 + 1), tip_layer, f);
    v.draw_quad(int16_t(x0 - 1), int16_t(y1), int16_t(x1), int16_t(y1 + 1), tip_layer, f);
    v.draw_quad(int16_t(x0), int16_t(y0), int16_t(x1), int16_t(y1), tip_layer, b);
}

} // namespace

void Help::load(const char* name)
{
    // A second load is ignored, even for another file, until free has run.
    if (loaded)
        return;
    entries = static_cast<HelpEntry*>(mem.get_clear(
        Mem::array_bytes(max_entries, sizeof(HelpEntry), __FILE__, __LINE__), __FILE__, __LINE__));
    char path[300];
    std::snprintf(path, sizeof path, "RESOURCE\\%s", name ? name : "");
    parse(path);
    loaded = 1;
    show_now = 0;
    markup = 1;
}

// The entries' texts point into the pool, so both go together and no entry pointer may be kept
// past this call.
void Help::free()
{
    if (!loaded)
        return;
    mem_free(entries);
    mem_free(pool);
    pool_size = 0;
    entry_count = 0;
    named_first = named_end = area_first = area_end = 0;
    loaded = 0;
}

void Help::parse(const char* path)
{
    // A missing or unreadable file reports nothing: the table stays empty.
    File f;
    if (!path || !Misc::file_exists(path) || !f.open(path, 0, 0)) {
        // Parsing nothing still resets the counts and ranges, so records of an earlier file are no
        // longer found.
        parse_image(nullptr, 0);
        return;
    }
    const int32_t n = f.size();
    char* bytes = n > 0 ? static_cast<char*>(mem.get(uint32_t(n), __FILE__, __LINE__)) : nullptr;
    const bool ok = n > 0 && f.read(bytes, n);
    f.close();
    parse_image(ok ? bytes : nullptr, ok ? n : 0);
    // The file's bytes can go now: titles were copied into the entries and texts into the pool.
    mem_free(bytes);
}

// Each record has a first line with a name or a row of numbers, then a title line, then the text.
// The kind is told by the first character. Each kind gets a range from its first record to one
// past its last; the ranges may overlap when kinds are mixed.
void Help::parse_image(const char* bytes, int32_t size)
{
    if (!entries)
        entries = static_cast<HelpEntry*>(
            mem.get_clear(Mem::array_bytes(max_entries, sizeof(HelpEntry), __FILE__, __LINE__),
                          __FILE__, __LINE__));
    entry_count = 0;
    int16_t nf = -1, af = -1;
    named_end = area_end = 0;
    Filetxt ft;
    if (bytes && size > 0 && ft.open_memory(bytes, size)) {
        // The pool gets its full size before the loop, because the entries keep pointers into it
        // and a later resize could move it. It is reused for smaller files.
        if (pool_size < uint32_t(size)) {
            pool = static_cast<char*>(mem.resize(pool, uint32_t(size), __FILE__, __LINE__));
            pool_size = uint32_t(size);
        }
        uint32_t used = 0;
        // The table holds 300 entries: further records are not read.
        while (entry_count < max_entries) {
            const char* tok = nullptr;
            if (!ft.peek_token(&tok) || !tok)
                break;
            // The entry is filled before entry_count goes up, so a record that breaks off is not
            // counted. A range end may already include it, which is why searches also test i <
            // entry_count.
            HelpEntry& e = entries[entry_count];
            std::memset(&e, 0, sizeof e);
            const auto c = static_cast<unsigned char>(tok[0]);
            if (std::isalpha(c)) {
                // request_named cuts to the same 8 characters, so longer names still match, on
                // their first eight.
                copy_cut(e.name, tok, 8);
                if (nf < 0)
                    nf = int16_t(entry_count);
                named_end = int16_t(entry_count + 1);
            } else if (std::isdigit(c)) {
                for (int16_t& v : e.numbers) {
                    // Missing numbers at the end of the row become 0.
                    const char* t = ft.token(1);
                    v = static_cast<int16_t>(t ? std::atoi(t) : 0);
                }
                if (af < 0)
                    af = int16_t(entry_count);
                area_end = int16_t(entry_count + 1);
            }
            if (!ft.next_line())
                break;
            if (*ft.cursor == Filetxt::end_mark)
                break;
            ft.read_line(e.title, 60);
            e.text = pool + used;
            const uint32_t room = pool_size - used;
            if (room >= 1) {
                const int32_t got = ft.read_text_line(e.text, int32_t(room));
                e.text_length = int16_t(std::clamp<int32_t>(got, 0, INT16_MAX));
                used += uint32_t(std::max(got, 0));
            } else {
                // With the pool full, the text is still read, into a dummy, so that the next
                // record starts at the right line.
                char none[1];
                ft.read_text_line(none, 1);
                e.text = pool + used - 1;
                e.text_length = 1;
            }
            ft.next_line();
            ++entry_count;
        }
    }
    // With no record of a kind, first and end are both 0, and searches find an empty range.
    named_first = nf < 0 ? 0 : nf;
    area_first = af < 0 ? 0 : af;
}

// When names repeat, the first in file order wins.
const HelpEntry* Help::find_named(const char* name) const
{
    if (!name || !entries)
        return nullptr;
    for (int i = named_first; i < named_end && i < entry_count; ++i)
        if (std::strcmp(entries[i].name, name) == 0)
            return &entries[i];
    return nullptr;
}

// A fifth value of -1 marks a rectangle; otherwise the six values are a triangle's corners. On a
// hit, point is the centre of the bounding box: 10, 20, 110, 60 gives 60, 40. On a miss it stays
// unset.
bool Help::pointer_in(const int16_t (&a)[6], int16_t (&point)[2]) const
{
    if (a[4] == -1) {
        if (!input.point_in_rect(a[0], a[1], a[2], a[3]))
            return false;
        point[0] = int16_t((a[0] + a[2]) / 2);
        point[1] = int16_t((a[1] + a[3]) / 2);
        return true;
    }
    if (!input.point_in_triangle(a[0], a[1], a[2], a[3], a[4], a[5]))
        return false;
    const int lx = std::min({a[0], a[2], a[4]}), hx = std::max({a[0], a[2], a[4]});
    const int ly = std::min({a[1], a[3], a[5]}), hy = std::max({a[1], a[3], a[5]});
    point[0] = int16_t((lx + hx) / 2);
    point[1] = int16_t((ly + hy) / 2);
    return true;
}

bool Help::request(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                   const char* title, const char* text, uint8_t now, uint32_t ink, uint32_t fill,
                   uint8_t mark, uint8_t none)
{
    const int16_t area[6] = {x0, y0, x1, y1, x2, y2};
    int16_t point[2];
    // Outside its area a request changes nothing, so callers can offer many areas in turn; the
    // last one under the pointer counts.
    if (!pointer_in(area, point))
        return false;
    // update looks at the name first, so an older named request has to be cleared for this title
    // to be used.
    tip_name[0] = '\0';
    show_now = now;
    std::copy(point, point + 2, tip_point);
    std::copy(area, area + 6, tip_area);
    title_ink = ink;
    title_fill = fill;
    markup = mark;
    suppress = none;
    copy_cut(tip_title, title, 80);
    copy_cut(tip_text, text, 2048);
    return true;
}

// Stores only the name; the lookup waits until update. Colours, markup and suppress keep the
// values set last.
bool Help::request_named(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* name,
                         int16_t x2, int16_t y2, uint8_t now)
{
    const int16_t area[6] = {x0, y0, x1, y1, x2, y2};
    int16_t point[2];
    if (!pointer_in(area, point))
        return false;
    // The name field holds 8 characters.
    copy_cut(tip_name, name, 8);
    std::copy(point, point + 2, tip_point);
    show_now = now;
    std::copy(area, area + 6, tip_area);
    return true;
}

bool Help::pointer_rested()
{
    const uint8_t level = game_settings.cfg.help_tips;
    if (level == 0)
        return false;
    const bool requested = tip_name[0] || tip_title[0];
    // For a request, resting means staying in the same area, so the pointer may move inside it.
    // Without one it must not move at all. A pressed button restarts the wait in both cases.
    const bool same = requested ? std::equal(tip_area, tip_area + 6, rest_area)
                                : input.x == rest_pointer[0] && input.y == rest_pointer[1];
    const bool still = same && !input.button_down(0) && !input.button_down(1);
    const uint32_t now = Misc::get_ticks();
    if (still) {
        if (now - rest_start >= rest_ms) {
            // Mode 2 shows title and description, mode 1 the title alone.
            tip_mode = level == 2 ? 2 : 1;
            return true;
        }
        // Skips the wait, but only once the area matches the stored one, so from the second check
        // on.
        if (show_now) {
            tip_mode = 2;
            return true;
        }
        tip_mode = 0;
        return false;
    }
    std::copy(tip_area, tip_area + 6, rest_area);
    rest_pointer[0] = int16_t(input.x);
    rest_pointer[1] = int16_t(input.y);
    rest_start = now;
    tip_mode = 0;
    return false;
}

void Help::update(uint8_t flags)
{
    if (pointer_rested()) {
        if (tip_name[0]) {
            if (const HelpEntry* e = find_named(tip_name))
                draw(int16_t(input.x), int16_t(input.y), e->title, e->text, flags);
        } else if (tip_title[0]) {
            draw(int16_t(input.x), int16_t(input.y), tip_title, tip_text, flags);
        } else {
            const int mode = display_modes.current().index;
            if ((mode == 2 || mode == 3 || mode == 5) && entries) {
                for (int i = area_first; i < area_end && i < entry_count; ++i) {
                    const HelpEntry& e = entries[i];
                    int16_t area[6];
                    // Numbers 12 to 17 hold the area in the form pointer_in takes.
                    std::copy(e.numbers + 12, e.numbers + 18, area);
                    if (area[4] == -1 && e.name[0])
                        continue;
                    int16_t point[2];
                    if (pointer_in(area, point)) {
                        // The tip is placed by the centre of the area here, not by the pointer as
                        // for requests. The first hit ends the search.
                        draw(point[0], point[1], e.title, e.text, flags);
                        break;
                    }
                }
            }
        }
    }
    tip_name[0] = '\0';
    tip_title[0] = '\0';
}

void Help::draw(int16_t x, int16_t y, const char* title, const char* text, uint8_t flags)
{
    // Flag 2 draws the boxes and flag 4 the texts. Flag 1 blocks drawing unless all three are set:
    // 6 and 7 draw both, 3 and 5 nothing.
    if ((flags != 7 && (flags & 1)) || game_settings.cfg.help_tips == 0 || suppress || !title ||
        !title[0])
        return;
    Font2D& f = system_font;
    int32_t tw = f.measure(title, -1, 290, 0, 1.0f, nullptr, 0, nullptr, nullptr, 0) + 10;
    const int32_t line = f.scaled_line_height(1.0f);
    const int32_t th = line + 12;
    int32_t dw = 0, dh = 0;
    const bool has_text = text && text[0];
    if (has_text) {
        dw = f.measure(text, -1, 290, 0, 1.0f, nullptr, 0, nullptr, nullptr, markup) + 10;
        if (dw > 200 || tw > 200)
            dw = tw = 200;
        int16_t lines = 0, first_box = 0;
        // dw - 11 is the width between l + 5 and r - 5 in the drawing call below, 189 for a box of
        // 200. The two must agree, or the counted lines would not match those drawn.
        f.count_lines(0, 0, int16_t(dw - 11), int16_t(View2D::screen_height() - 1), text, 4, lines,
                      first_box, 1.0f, 1.0f, 1, nullptr, markup);
        dh = lines * (line + 4) + 6;
        if (tip_mode == 2)
            tw = dw = std::max(tw, dw);
    }
    if (tip_mode == 0)
        return;
    const int32_t sw = View2D::screen_width(), sh = View2D::screen_height();
    const int32_t cursor = mousecr.height;
    int32_t x0 = x + 1, y0, desc_top;
    // The tip goes below the cursor if both boxes fit, else above the point. With sh 480, cursor
    // 32, th 26 and dh 60, y = 300 gives y0 = 332, while y = 400 gives y0 = 314 and the
    // description ends at row 400.
    if (y + cursor + th + dh - 1 < sh) {
        y0 = y + cursor;
        desc_top = y0 + th + 3;
    } else {
        y0 = y - dh - th;
        desc_top = y0 + th + 1;
    }
    int32_t x1 = x0 + tw - 1;
    const int32_t y1 = y0 + th - 1;
    // At the right border the box shifts left and keeps its width: on 640 pixels, 501..700 becomes
    // 440..639.
    if (x1 >= sw) {
        x1 = sw - 1;
        x0 = x1 - tw + 1;
    }
    // Done after desc_top and y1 are fixed, so only the title box changes: it loses 7 rows at its
    // top.
    y0 += 7;
    if (flags & 2)
        framed_box(x0, y0, x1, y1, title_ink, title_fill);
    if (flags & 4)
        f.draw_paragraph(int16_t(x0 + 2), int16_t(y0 - 2), int16_t(x1), int16_t(y1), tip_layer,
                         title, text_colour(title_ink), 0, 0, 1, 2, 0, 1.0f, 1.0f, 2, nullptr);
    if (tip_mode == 2 && has_text) {
        const int32_t l = x0, r = x0 + dw - 1, t = desc_top, b = desc_top + dh - 1;
        // Frame and fill share one colour, so the frame only makes this box a pixel larger on each
        // side.
        if (flags & 2)
            framed_box(l, t, r, b, desc_fill, desc_fill);
        if (flags & 4)
            f.draw_formatted(int16_t(l + 5), int16_t(t + 3), int16_t(r - 5), int16_t(b - 1),
                             tip_layer, text, text_colour(desc_ink), 4, 1, 1, 1, 2, 0, 1.0f, 1.0f,
                             markup, -1, nullptr, 0);
    }
}
