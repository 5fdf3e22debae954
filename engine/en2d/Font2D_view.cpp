// The font's glyph quads, lines and pictures go into the 2D view's layers.
#include "en2d/Font2D_local.h"

#include "en2d/SWordTable.h"
#include "en2d/View2D.h"
#include "en3d/Color.h"
#include "win32/Clock.h"

#include <cstring>

namespace font2d {

namespace {

// Copies the word's bytes in memory order and swaps no channel, so the caller's word must already
// be laid out like Color. memcpy does this without the aliasing problem of a pointer cast.
Color record_of(uint32_t colour)
{
    Color c;
    std::memcpy(&c, &colour, sizeof(c));
    return c;
}

} // namespace

void quad(int layer, int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint32_t colour,
          Texture* texture, int16_t tx0, int16_t ty0, int16_t tx1, int16_t ty1, int16_t opt1,
          int16_t opt2, int16_t opt3)
{
    // The arguments change order on the way: the layer goes behind the corners, and tx0 to ty1
    // come after the three options.
    view2d.draw_quad(x0, y0, x1, y1, layer, record_of(colour), texture, 3, opt1, opt2, opt3, tx0,
                     ty0, tx1, ty1, 0.0f);
}

void line(int layer, int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint32_t colour)
{
    const Color c = record_of(colour);
    view2d.draw_line(x0, y0, x1, y1, layer, c, c);
}

void picture(const SWordTable* swt, const SWordRecord* record, int layer, int16_t x0, int16_t y0,
             int16_t x1, int16_t y1)
{
    // Without a table or a record nothing is drawn, so callers can pass on a failed lookup.
    if (swt && record)
        record->draw_picture(x0, y0, layer, nullptr, swt->bitmaps, 0xFFFFFFFF, 3, 0, 0, 0, -1, -1,
                             -1, -1, 0.0f, x1, y1);
}

int16_t screen_width()
{
    return static_cast<int16_t>(View2D::screen_width());
}

uint32_t now_ms()
{
    return plat::get_tick_count();
}

} // namespace font2d
