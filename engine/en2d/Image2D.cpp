/*
 * Draws one sprite or one text in a rectangle and tests that rectangle for clicks. A set-up call
 * fills the fields and marks the widget active, and draw then reads them to choose one call on the
 * 2D view or the font. Text set-up stores just the near corner, so styles that use the far one,
 * and the click test, need set_format as well. The text is a private copy, while the font and
 * bitmap resource are borrowed and must outlive their use here.
 */
#include "en2d/Image2D.h"

#include "en/Input.h"
#include "en2d/BmpRes.h"
#include "en2d/Font2D.h"
#include "en2d/View2D.h"
#include "ilib/Mem.h"

#include <cstring>

Image2D::Image2D()
{
    rect = WidgetRect{};
    scaled = enabled = shown = 0;
}

Image2D::~Image2D()
{
    release();
}

int Image2D::setup_text(int16_t x, int16_t y, Font2D* f, const char* t, int16_t style, uint32_t c,
                        int16_t up, int16_t o1, int16_t o2, int16_t o3, float sx, float sy,
                        uint8_t scaled_, uint8_t enabled_, uint8_t shown_)
{
    // Refusing here keeps the running set-up's text and settings intact; release has to come
    // first.
    if (active)
        return 0;
    active = 1;
    mode = mode_text;
    rect.x0 = x;
    rect.y0 = y;
    font = f;
    set_text(t);
    text_style = style;
    colour = c;
    upper = up;
    opt1 = o1;
    opt2 = o2;
    opt3 = o3;
    scale_x = sx;
    scale_y = sy;
    scaled = scaled_;
    enabled = enabled_;
    shown = shown_;
    return 1;
}

int Image2D::setup_sprite(int16_t x, int16_t y, const BmpRes* res, const char* name, uint32_t c,
                          int16_t blend_, int16_t o1, int16_t o2, int16_t o3, int16_t src_x1,
                          int16_t src_y1, int16_t src_x2, int16_t src_y2, int16_t x2, int16_t y2,
                          uint8_t scaled_, uint8_t enabled_, uint8_t shown_)
{
    // Both refusals come before any field changes, so a failed call leaves the widget as it was.
    if (active)
        return 0;
    // A name that does not fit is refused rather than cut to another one.
    if (name && std::strlen(name) >= sizeof sprite_name)
        return 0;
    active = 1;
    mode = mode_sprite;
    bmpres = res;
    rect.x0 = x;
    rect.y0 = y;
    // Without the sprite there is no size to take: the given corner stays.
    const SpriteRecord* s = res && name ? res->find_sprite(name) : nullptr;
    rect.x1 = rect.x1 == -1 && s ? int16_t(x + s->width - 1) : x2;
    rect.y1 = rect.y1 == -1 && s ? int16_t(y + s->height - 1) : y2;
    sprite_name[0] = '\0';
    if (name)
        std::memcpy(sprite_name, name, std::strlen(name) + 1);
    colour = c;
    blend = blend_;
    opt1 = o1;
    opt2 = o2;
    opt3 = o3;
    source[0] = src_x1;
    source[1] = src_y1;
    source[2] = src_x2;
    source[3] = src_y2;
    scaled = scaled_;
    enabled = enabled_;
    shown = shown_;
    return 1;
}

// These values survive release, except that a set-up may move the corner, so a reused widget keeps
// its old spacing, first line and glyph limit until this is called again.
void Image2D::set_format(int16_t x2, int16_t y2, int16_t spacing, int16_t first, int16_t draw,
                         uint8_t kind, int16_t glyphs)
{
    rect.x1 = x2;
    rect.y1 = y2;
    extra_spacing = spacing;
    first_line = first;
    draw_flag = draw;
    markup_kind = kind;
    max_glyphs = glyphs;
}

void Image2D::set_text(const char* t)
{
    if (!t || !*t)
        return;
    // The old copy goes before t is read, so t must not point into the current text.
    mem_free(text);
    const size_t n = std::strlen(t);
    text = mem_resize<char>(nullptr, int64_t(n) + 1);
    std::memcpy(text, t, n + 1);
}

int Image2D::release()
{
    bmpres = nullptr;
    sprite_name[0] = '\0';
    mem_free(text);
    active = 0;
    return 1;
}

int Image2D::draw(int layer)
{
    if (!active || !shown)
        return 0;
    // The scale fades the colour's own alpha and leaves red, green and blue alone: alpha 0xC8
    // (200) at scale 0.5 gives 100. The product is masked, not clamped, so the scale has to stay
    // within 0 to 1.
    const uint32_t alpha = uint32_t(float(colour >> 24) * scale) & 0xFF;
    const uint32_t c = (colour & 0x00FFFFFF) | (alpha << 24);
    const int16_t x1 = rect.x0, y1 = rect.y0, x2 = rect.x1, y2 = rect.y1;
    if (mode == mode_sprite) {
        Color rgba;
        color_from_u32(rgba, c);
        view2d.draw_sprite(x1, y1, layer, sprite_name, bmpres, rgba, blend, opt1, opt2, opt3,
                           source[0], source[1], source[2], source[3], 0.0f, x2, y2);
        return 1;
    }
    // Without a font or text nothing is drawn, yet the result is still 1; 0 means inactive or
    // hidden.
    if (mode != mode_text || !font || !text)
        return 1;
    switch (text_style) {
    case style_line:
        font->draw_text(x1, y1, layer, text, c, x2, upper, opt1, opt2, opt3, scale_x, scale_y,
                        nullptr);
        break;
    case style_centred:
        font->draw_centered(x1, y1, x2, y2, layer, text, c, upper, opt1, opt2, opt3, scale_x,
                            scale_y, 0, nullptr);
        break;
    case style_right:
        font->draw_right_aligned(x1, y1, layer, text, c, upper, opt1, opt2, opt3, scale_x, scale_y,
                                 nullptr);
        break;
    case style_formatted:
        font->draw_formatted(x1, y1, x2, y2, layer, text, c, extra_spacing, first_line, draw_flag,
                             opt1, opt2, opt3, scale_x, scale_y, markup_kind, max_glyphs, nullptr,
                             0);
        break;
    case style_wrapped:
        font->draw_paragraph(x1, y1, x2, y2, layer, text, c, extra_spacing, upper, opt1, opt2, opt3,
                             scale_x, scale_y, 2, nullptr);
        break;
    default:
        break;
    }
    return 1;
}

bool Image2D::is_clicked() const
{
    if (!active || !shown || !enabled)
        return false;
    int16_t r[4] = {rect.x0, rect.y0, rect.x1, rect.y1};
    // A scaled widget keeps its rectangle in 640 by 480 design coordinates, so it is converted
    // before being compared with the pointer.
    if (scaled) {
        float sx, sy;
        View2D::scale_rect(rect.x0, rect.y0, rect.x1, rect.y1, sx, sy, r[0], r[1], r[2], r[3], 640,
                           480);
    }
    return input.click_count_in_rect(r[0], r[1], r[2], r[3], 0) ||
           input.button_up_in_rect(r[0], r[1], r[2], r[3], 0);
}
