// Measuring and drawing text with a font.
#include "en2d/Font2D.h"

int16_t Font2D::measure(const char*, int16_t, int16_t, int16_t, float, SWordTable*, uint8_t,
                        int16_t*, const char**, uint8_t)
{
    return 0;
}

int16_t Font2D::text_height(int16_t, float) const
{
    return 0;
}

int16_t Font2D::draw_text(int16_t x, int16_t, int, const char*, uint32_t, int16_t, int16_t, int16_t,
                          int16_t, int16_t, float, float, SWordTable*)
{
    return x;
}

int16_t Font2D::draw_right_aligned(int16_t, int16_t, int, const char*, uint32_t, int16_t, int16_t,
                                   int16_t, int16_t, float, float, SWordTable*)
{
    return 0;
}

int16_t Font2D::draw_centered(int16_t, int16_t, int16_t, int16_t, int, const char*, uint32_t,
                              int16_t, int16_t, int16_t, int16_t, float, float, uint8_t,
                              SWordTable*)
{
    return 0;
}

void Font2D::draw_vcentered(int16_t, int16_t, int16_t, int, const char*, uint32_t, int16_t, int16_t,
                            int16_t, int16_t, int16_t, float, float, SWordTable*)
{}

void Font2D::draw_text_shadowed(int16_t, int16_t, int, const char*, uint32_t, uint32_t, int16_t,
                                int16_t, int16_t, int16_t, int16_t, float, float, SWordTable*)
{}

void Font2D::draw_centered_shadowed(int16_t, int16_t, int16_t, int16_t, int, const char*, uint32_t,
                                    uint32_t, int16_t, int16_t, int16_t, int16_t, float, float,
                                    uint8_t, SWordTable*)
{}

void Font2D::draw_paragraph(int16_t, int16_t, int16_t, int16_t, int, const char*, uint32_t, int16_t,
                            int16_t, int16_t, int16_t, int16_t, float, float, int16_t, SWordTable*)
{}

int16_t Font2D::draw_formatted(int16_t, int16_t, int16_t, int16_t, int, const char*, uint32_t,
                               int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, float, float,
                               uint8_t, int16_t, SWordTable*, int16_t)
{
    return 0;
}

int16_t Font2D::draw_formatted_shadowed(int16_t, int16_t, int16_t, int16_t, int, const char*,
                                        uint32_t, uint32_t, int16_t, int16_t, int16_t, int16_t,
                                        int16_t, int16_t, float, float, uint8_t, int16_t,
                                        SWordTable*)
{
    return 0;
}

void Font2D::count_lines(int16_t, int16_t, int16_t, int16_t, const char*, int16_t, int16_t& total,
                         int16_t& first_box, float, float, int16_t, SWordTable*, uint8_t)
{
    total = first_box = 0;
}

int16_t Font2D::draw_char(int16_t, int16_t, int, uint16_t, uint32_t, int16_t, int16_t, int16_t,
                          int16_t, int16_t, int16_t)
{
    return 0;
}

int16_t Font2D::advance_of(const FontGlyph*, float) const
{
    return 0;
}

int Font2D::load_from_texture(const char*, int16_t, int16_t, const char*, int16_t, int16_t,
                              uint16_t, uint16_t, int16_t, int16_t, int16_t)
{
    return 0;
}

void Font2D::save_glyph_cache(uint8_t) {}
