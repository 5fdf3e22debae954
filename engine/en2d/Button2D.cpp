#include "en2d/Button2D.h"

Button2D::Button2D()
{
    init_fields();
}

Button2D::~Button2D()
{
    destroy();
}

void Button2D::init_fields() {}

void Button2D::on_motion() {}

int Button2D::setup(int16_t, int16_t, const BmpRes*, const char*, const char*, const char*,
                    const char*, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t)
{
    return 0;
}

int Button2D::setup_menu_back(int16_t, int16_t, int16_t, int16_t, Button2DDrawFn, uint8_t, uint8_t,
                              uint8_t, uint8_t, uint8_t, uint8_t)
{
    return 0;
}

int Button2D::setup_rect(int16_t, int16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t, uint8_t,
                         uint8_t)
{
    return 0;
}

int Button2D::reset()
{
    return 1;
}

void Button2D::destroy() {}

int Button2D::handle_mouse(int, int, int8_t, int, int, int, int)
{
    return 0;
}

int Button2D::handle_double_click(int)
{
    return 0;
}

int Button2D::draw(int, uint8_t)
{
    return 0;
}

void Button2D::layout(int16_t, int16_t, int16_t, int16_t, uint8_t) {}

void Button2D::set_hit_rect(int16_t, int16_t, int16_t, int16_t, uint8_t) {}

void Button2D::set_hit_triangle(int16_t, int16_t, int16_t, int16_t, int16_t, int16_t, uint8_t) {}

void Button2D::set_state(int, const char*, uint32_t, int16_t, int16_t, int16_t) {}

void Button2D::set_back_name(const char*) {}

void Button2D::set_second_name(const char*) {}

void Button2D::set_tooltip(const char*, const char*) {}

void Button2D::set_label(const char*, Font2D*, uint32_t, int16_t, int16_t, int16_t, int16_t,
                         int16_t)
{}

void Button2D::set_label_shadowed(const char*, Font2D*, uint32_t, uint32_t, int16_t, int16_t,
                                  int16_t, int16_t, int16_t)
{}

bool Button2D::set_mask(const char*)
{
    return false;
}

int Button2D::release_capture()
{
    return 1;
}

void Button2D::frame_area(int16_t out[6], float& sx, float& sy) const
{
    for (int i = 0; i < 6; ++i)
        out[i] = 0;
    sx = sy = 1.0f;
}

bool Button2D::mask_passes() const
{
    return true;
}
