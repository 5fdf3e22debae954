// What the font's text operations need of the 2D view, in one place.
#pragma once

#include <cstdint>

class Texture;
class SWordTable;
struct SWordRecord;

namespace font2d {

// A glyph quad (blend 3) of the font texture's texel rectangle.
void quad(int layer, int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint32_t colour,
          Texture* texture, int16_t tx0, int16_t ty0, int16_t tx1, int16_t ty1, int16_t opt1,
          int16_t opt2, int16_t opt3);
void line(int layer, int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint32_t colour);
// The special word's picture into (x0, y0)-(x1, y1), white.
void picture(const SWordTable* swt, const SWordRecord* record, int layer, int16_t x0, int16_t y0,
             int16_t x1, int16_t y1);
int16_t screen_width();
uint32_t now_ms();

} // namespace font2d
