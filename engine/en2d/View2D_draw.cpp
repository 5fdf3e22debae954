#include "en2d/View2D.h"

int View2D::draw_point(int16_t, int16_t, int, const Color&)
{
    return 0;
}
int View2D::draw_line(int16_t, int16_t, int16_t, int16_t, int, const Color&, const Color&)
{
    return 0;
}
int View2D::draw_triangle(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int, const Color&,
                          const Color&, const Color&)
{
    return 0;
}
int View2D::draw_quad(int16_t, int16_t, int16_t, int16_t, int, const Color&, Texture*, int16_t,
                      int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, float)
{
    return 0;
}
int View2D::draw_outline(int16_t, int16_t, int16_t, int16_t, int, const Color&, int16_t, Texture*,
                         int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, float)
{
    return 0;
}
int View2D::draw_texture(int16_t, int16_t, int, Texture*, const Color&, int16_t, int16_t, int16_t,
                         int16_t, int16_t, int16_t, int16_t, float, int16_t, int16_t)
{
    return 0;
}
int View2D::draw_sprite(int16_t, int16_t, int, const char*, const BmpRes*, const Color&, int16_t,
                        int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, float,
                        int16_t, int16_t)
{
    return 0;
}
int View2D::draw_sprite_def(int16_t, int16_t, int, const SpriteRecord*, Texture*, const Color&,
                            int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t,
                            float, int16_t, int16_t)
{
    return 0;
}
int View2D::draw_sprite_scaled(int16_t, int16_t, int, const char*, const BmpRes*, const Color&,
                               int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, float,
                               int16_t, int16_t, int16_t, int16_t)
{
    return 0;
}
int View2D::draw_nine_patch(int16_t, int16_t, int16_t, int16_t, int, const char*, const BmpRes*,
                            const Color&, int16_t, int16_t, int16_t, float)
{
    return 0;
}
int View2D::draw_thick_line(float, float, float, float, float, int, const Color&, Texture*, int16_t,
                            int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t)
{
    return 0;
}
int View2D::draw_polyline(const float*, const float*, uint32_t, float, int, const Color&, Texture*,
                          int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t)
{
    return 0;
}
int View2D::draw_pie(int16_t, int16_t, int16_t, int16_t, float, float, int, const Color&, Texture*,
                     int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t)
{
    return 0;
}
void View2D::make_transform(D3DMATRIX&, int16_t, int16_t, float, uint8_t, float) {}
int View2D::draw_transformed(const D3DMATRIX*, int16_t, int16_t, int, Texture*, const Color&,
                             int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, int16_t)
{
    return 0;
}
void View2D::draw_frame_panel(int, int, int, int, int, int) {}
int View2D::draw_highlight_bar(int16_t, int16_t, int16_t, int16_t)
{
    return 0;
}
