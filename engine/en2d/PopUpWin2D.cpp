/*
 * Lays out, runs and draws a message box in which the window rectangle is the source of every
 * other position: the buttons hang from its bottom-right corner, and the frame pieces and text are
 * placed from its edges at draw time. create has to run first, because it allocates the buffer
 * that set_text fills and fit_to_text measures. open sets bit 0 of flags and takes the texture;
 * handle_mouse and draw do nothing while that bit is clear.
 */
#include "en2d/PopUpWin2D.h"

#include "en/Input.h"
#include "en2d/BmpRes.h"
#include "en2d/Font2D.h"
#include "en2d/View2D.h"
#include "en3d/TextureMgr.h"
#include "ilib/Mem.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr Color white{255, 255, 255, 255};
// Offsets of the buttons' top-left corners from the bottom-right corner.
constexpr int16_t ok_dx = 71, cancel_dx = 41, buttons_dy = 40;

void hide_button(Button2D& b)
{
    b.shown = 0;
    b.drawn = 0;
    b.release_capture();
}

} // namespace

void PopUpWin2D::create(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t cancel,
                        const BmpRes* res, Font2D* f, uint8_t ok, int16_t capacity)
{
    flags &= uint8_t(~1u);
    // Small sizes are raised to the minimum, and the corners are inclusive, hence the -1: x 100
    // with w 200 gives width 269 and x2 368.
    width = std::max(w, min_width);
    height = std::max(h, min_height);
    rect = {x, y, int16_t(x + width - 1), int16_t(y + height - 1)};
    font = f;
    sprites = res;
    ok_button.setup(int16_t(rect.x2 - ok_dx), int16_t(rect.y2 - buttons_dy), res, "OKU", "okD",
                    "OKH", nullptr, 1, 0, 0, 1, 1, 1);
    ok_button.set_second_name("PopUpOk");
    cancel_button.setup(int16_t(rect.x2 - cancel_dx), int16_t(rect.y2 - buttons_dy), res, "cancelU",
                        "cancelD", "cancelH", nullptr, 1, 0, 0, 1, 1, 1);
    cancel_button.set_second_name("PopUpCan");
    has_ok = ok;
    // Both buttons are set up even when unwanted and then hidden, because place_buttons,
    // handle_mouse and draw call both without looking at has_ok or has_cancel.
    if (!has_ok)
        hide_button(ok_button);
    has_cancel = cancel;
    if (!has_cancel)
        hide_button(cancel_button);
    // A second create replaces the text buffer rather than leaking it.
    mem_free(text);
    text_capacity = std::max<int16_t>(capacity, 0);
    // The extra byte holds the terminator, so even capacity 0 leaves a valid empty string.
    text = mem_resize<char>(nullptr, int64_t(text_capacity) + 1);
    text[0] = '\0';
}

void PopUpWin2D::destroy()
{
    ok_button.reset();
    cancel_button.reset();
    if (texture) {
        texture_mgr.release(texture);
        texture = nullptr;
    }
    mem_free(text);
    font = nullptr;
    flags &= uint8_t(~1u);
}

void PopUpWin2D::set_text(const char* t)
{
    if (!text)
        return;
    size_t n = 0;
    // Stops at the capacity or the terminator, whichever comes first, and a null t empties the
    // text. With capacity 3, "hello" becomes "hel" and the zero goes into the fourth and last
    // byte.
    if (t)
        for (; n < size_t(text_capacity) && t[n]; ++n)
            text[n] = t[n];
    text[n] = '\0';
}

void PopUpWin2D::set_font(Font2D* f)
{
    if (f)
        font = f;
}

void PopUpWin2D::set_x(int16_t x)
{
    rect.x1 = x;
    rect.x2 = int16_t(x + width - 1);
}

void PopUpWin2D::set_y(int16_t y)
{
    rect.y1 = y;
    rect.y2 = int16_t(y + height - 1);
}

void PopUpWin2D::place_buttons()
{
    ok_button.layout(int16_t(rect.x2 - ok_dx), int16_t(rect.y2 - buttons_dy), -1, -1, 0);
    cancel_button.layout(int16_t(rect.x2 - cancel_dx), int16_t(rect.y2 - buttons_dy), -1, -1, 0);
}

void PopUpWin2D::centre_x(int16_t w)
{
    // The size is stored first because set_x derives x2 from it, and the buttons follow last
    // because they are placed from x2. A width of 300 on a 1024 pixel screen gives x1 362 and x2
    // 661.
    width = w;
    set_x(int16_t((View2D::screen_width() - width) / 2));
    place_buttons();
}

void PopUpWin2D::centre_y(int16_t h)
{
    height = h;
    set_y(int16_t((View2D::screen_height() - height) / 2));
    place_buttons();
}

void PopUpWin2D::fit_to_text()
{
    if (!font || !text)
        return;
    // The result is dropped: text_height takes no text and relies on this measurement. The wrap
    // width less 40 matches the 20 pixel side margins in draw, and the 80 added below are its 20
    // above and 60 beneath the text.
    font->measure(text, -1, int16_t(width - 40), 0, 1.0f, nullptr, 0, nullptr, nullptr, 0);
    centre_y(int16_t(font->text_height(2, 1.0f) + 80));
}

void PopUpWin2D::take_texture()
{
    // A repeated open must not take a second reference, since close releases just one.
    if (texture)
        return;
    // Interface art is drawn at its own size: one level is enough.
    const int32_t levels = texture_mgr.mip_levels;
    // The level count is a setting of the shared manager, so it is put back after the load or
    // later textures would get one level too.
    texture_mgr.mip_levels = 1;
    texture = texture_mgr.load("POPUPWIN", TextureMgr::load_plain, 0, 0);
    texture_mgr.mip_levels = levels;
}

void PopUpWin2D::open()
{
    flags |= 1;
    take_texture();
}

void PopUpWin2D::close()
{
    flags &= uint8_t(~1u);
    if (texture) {
        texture_mgr.release(texture);
        texture = nullptr;
    }
}

int PopUpWin2D::handle_mouse()
{
    if (!is_open())
        return 0;
    // The buttons lie inside the window, so they are asked before the rectangle test; otherwise a
    // click on them would be answered with 2.
    if (ok_button.handle_mouse(13, 0, -1, 0, 0, 0, 0)) {
        flags &= uint8_t(~1u);
        return 1;
    }
    if (cancel_button.handle_mouse(27, 0, -1, 0, 0, 0, 0)) {
        flags &= uint8_t(~1u);
        return -1;
    }
    if (input.click_count_in_rect(rect.x1, rect.y1, rect.x2, rect.y2, 0) ||
        input.button_up_in_rect(rect.x1, rect.y1, rect.x2, rect.y2, 0))
        return 2;
    return 0;
}

void PopUpWin2D::draw(int layer, uint8_t draw_flags)
{
    if (!is_open())
        return;
    const int16_t x1 = rect.x1, y1 = rect.y1, x2 = rect.x2, y2 = rect.y2;
    if ((draw_flags & 1) && sprites) {
        // The pieces meet without overlap: the left column is 16 wide, the right one 104, the top
        // row 24 high and the bottom row 52. For a window from (0, 0) to (268, 126) the centre
        // covers 16 to 164 by 24 to 74, the right column starts at 165 and the bottom row at 75.
        const struct
        {
            const char* name;
            int16_t x, y, right, bottom; // -1: natural size
        } pieces[] = {
            {"TopLe", x1, y1, -1, -1},
            {"TopCe", int16_t(x1 + 16), y1, int16_t(x2 - 104), -1},
            {"TopRi", int16_t(x2 - 103), y1, -1, -1},
            {"MidLe", x1, int16_t(y1 + 24), -1, int16_t(y2 - 52)},
            {"MidRi", int16_t(x2 - 103), int16_t(y1 + 24), -1, int16_t(y2 - 52)},
            {"Ce", int16_t(x1 + 16), int16_t(y1 + 24), int16_t(x2 - 104), int16_t(y2 - 52)},
            {"BotLe", x1, int16_t(y2 - 51), -1, -1},
            {"BotCe", int16_t(x1 + 16), int16_t(y2 - 51), int16_t(x2 - 104), -1},
            {"BotRi", int16_t(x2 - 103), int16_t(y2 - 51), -1, -1},
        };
        for (const auto& p : pieces) {
            const SpriteRecord* s = sprites->find_sprite(p.name);
            if (!s)
                continue; // a missing piece leaves a gap, nothing worse
            const int16_t right = p.right != -1 ? p.right : int16_t(p.x + s->width - 1);
            const int16_t bottom = p.bottom != -1 ? p.bottom : int16_t(p.y + s->height - 1);
            view2d.draw_sprite(p.x, p.y, layer, p.name, sprites, white, 3, 0, 0, 0, -1, -1, -1, -1,
                               0.0f, right, bottom);
        }
    }
    ok_button.draw(layer, draw_flags);
    cancel_button.draw(layer, draw_flags);
    if ((draw_flags & 4) && font && text)
        font->draw_paragraph(int16_t(x1 + 20), int16_t(y1 + 20), int16_t(x2 - 20), int16_t(y2 - 60),
                             layer, text, 0xFFFFFFFF, 0, 0, 0, 0, 0, 1.0f, 1.0f, 2, nullptr);
}
