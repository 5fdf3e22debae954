// The font's glyph quads, lines and pictures go into the 2D view's layers.
#include "en2d/Font2D_local.h"

#include "en2d/SWordTable.h"
#include "win32/Clock.h"

namespace font2d {

void quad(int, int16_t, int16_t, int16_t, int16_t, uint32_t, Texture*, int16_t, int16_t, int16_t,
          int16_t, int16_t, int16_t, int16_t)
{
}

void line(int, int16_t, int16_t, int16_t, int16_t, uint32_t) {}

void picture(const SWordTable* swt, const SWordRecord* record, int layer, int16_t x0, int16_t y0,
             int16_t x1, int16_t y1)
{
    if (swt && record)
        record->draw_picture(x0, y0, layer, nullptr, swt->bitmaps, 0xFFFFFFFF, 3, 0, 0, 0, -1, -1,
                             -1, -1, 0.0f, x1, y1);
}

int16_t screen_width()
{
    return 0;
}

uint32_t now_ms()
{
    return plat::get_tick_count();
}

} // namespace font2d
