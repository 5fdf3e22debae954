#include "en2d/TextBox2D.h"

#include "en/Input.h"
#include "en/KeyToChar.h"
#include "en2d/Font2D.h"
#include "en2d/SWordTable.h"
#include "en2d/TextBox2D_local.h"
#include "en2d/View2D.h"
#include "en3d/Color.h"
#include "ilib/Misc.h"
#include "window/Clipboard.h"

#include <algorithm>
#include <string>

using namespace text_edit2d;

uint32_t TextBox2D::blink_start = 0;

namespace {

constexpr int key_options = 0xE200;

Color record_of(uint32_t colour)
{
    Color c;
    color_set_raw(c, colour);
    return c;
}

int32_t rnd(double v)
{
    return Misc::round(v);
}

} // namespace

TextBox2D::TextBox2D()
{
    receiver.init(&TextBox2D::on_message, this);
}

TextBox2D::~TextBox2D()
{
    // A ring or a focus left pointing at a freed box would call into it on
    // the next key.
    if (receiver.chain)
        receiver.chain->remove(&receiver);
    if (key_focus_chain.focused() == &receiver)
        key_focus_chain.set_focus(nullptr);
    receiver.clear();
}

void TextBox2D::create(int16_t x0, int16_t y0, int16_t x1, char* text_buffer, int32_t text_limit,
                       Font2D* text_font, uint32_t text_colour, int16_t opt1, int16_t opt2,
                       int16_t opt3, uint8_t alignment, uint8_t is_scaled, int16_t filter,
                       uint8_t copy_off)
{
    rect.x0 = x0;
    rect.y0 = y0;
    rect.x1 = x1;
    rect.y1 = int16_t(y0 + (text_font ? text_font->cell_height : 0) - 1);
    text = text_buffer;
    limit = std::clamp<int32_t>(text_limit, 0, max_limit);
    font = text_font;
    colour = text_colour;
    draw_options[0] = opt1;
    draw_options[1] = opt2;
    draw_options[2] = opt3;
    align = alignment;
    scaled = is_scaled;
    char_filter = filter;
    no_copy = copy_off;
    focused = selecting = 0;
    caret_offset = anchor_offset = caret_index = anchor_index = 0;
    caret_colour = colour;
    clear_on_escape = 0;
    pending_key = 0;
    // Re-creating a box keeps its ring membership.
    if (!receiver.chain)
        receiver.init(&TextBox2D::on_message, this);
}

void TextBox2D::create_aligned(int16_t x0, int16_t y0, int16_t x1, int16_t y1, char* text_buffer,
                               int32_t text_limit, Font2D* text_font, uint32_t text_colour,
                               int16_t opt1, int16_t opt2, int16_t opt3, uint8_t alignment,
                               uint8_t is_scaled, int16_t filter, uint8_t copy_off)
{
    const int32_t cell = text_font ? text_font->cell_height : 0;
    int32_t top = 0;
    switch (alignment & 0xF0) {
    case 0x10:
        top = y0;
        break;
    case 0x20:
        top = y0 + ((y1 - y0 + 1) - cell) / 2;
        break;
    case 0x30:
        top = y1 - cell + 1;
        break;
    default:
        break;
    }
    create(x0, int16_t(top), x1, text_buffer, text_limit, text_font, text_colour, opt1, opt2, opt3,
           uint8_t(alignment & 0x0F), is_scaled, filter, copy_off);
}

void TextBox2D::set_focusable(uint8_t on)
{
    if ((on != 0) == (in_focus_ring != 0))
        return;
    in_focus_ring = on ? 1 : 0;
    if (on)
        key_focus_chain.add(&receiver);
    else
        key_focus_chain.remove(&receiver);
}

void TextBox2D::take_focus()
{
    key_focus_chain.set_focus(&receiver);
}

void TextBox2D::drop_focus()
{
    if (key_focus_chain.focused() == &receiver)
        key_focus_chain.set_focus(nullptr);
}

void TextBox2D::move(int16_t x, int16_t y, int16_t x1, int16_t y1, uint8_t relative)
{
    const int16_t w = int16_t(rect.x1 - rect.x0), h = int16_t(rect.y1 - rect.y0);
    if (relative) {
        rect.x0 = int16_t(rect.x0 + x);
        rect.y0 = int16_t(rect.y0 + y);
        rect.x1 = x1 == -1 ? int16_t(rect.x0 + w) : int16_t(rect.x1 + x1);
        rect.y1 = y1 == -1 ? int16_t(rect.y0 + h) : int16_t(rect.y1 + y1);
    } else {
        rect.x0 = x;
        rect.y0 = y;
        rect.x1 = x1 == -1 ? int16_t(x + w) : x1;
        rect.y1 = y1 == -1 ? int16_t(y + h) : y1;
    }
}

void TextBox2D::clear()
{
    if (text)
        std::memset(text, 0, size_t(code_page.char_width));
    caret_offset = anchor_offset = caret_index = anchor_index = 0;
}

void TextBox2D::select_all()
{
    if (!text)
        return;
    caret_index = int16_t(char_count(text));
    caret_offset = int16_t(byte_count(text));
    anchor_index = anchor_offset = 0;
}

void TextBox2D::sync()
{
    if (!text)
        return;
    const int32_t n = char_count(text);
    caret_index = int16_t(std::clamp<int32_t>(caret_index, 0, n));
    anchor_index = int16_t(std::clamp<int32_t>(anchor_index, 0, n));
    caret_offset = int16_t(offset_of(text, caret_index));
    anchor_offset = int16_t(offset_of(text, anchor_index));
}

int32_t TextBox2D::selection(int32_t& from, int32_t& to) const
{
    from = std::min(caret_offset, anchor_offset);
    to = std::max(caret_offset, anchor_offset);
    return to - from;
}

void TextBox2D::screen_rect(int16_t& x0, int16_t& y0, int16_t& x1, int16_t& y1, float& sx,
                            float& sy) const
{
    const int16_t bottom = int16_t(rect.y0 + (font ? font->cell_height : 0) - 1);
    if (scaled) {
        View2D::scale_rect(rect.x0, rect.y0, rect.x1, bottom, sx, sy, x0, y0, x1, y1, 640, 480);
    } else {
        x0 = rect.x0, y0 = rect.y0, x1 = rect.x1, y1 = bottom;
        sx = sy = 1.0f;
    }
}

int32_t TextBox2D::x_of(int32_t i) const
{
    if (!font || !text)
        return -1;
    int16_t x0, y0, x1, y1;
    float sx, sy;
    screen_rect(x0, y0, x1, y1, sx, sy);
    const int32_t part =
        font->measure(text, int16_t(i), 0, 0, sx, &sword_table, 0, nullptr, nullptr, 0);
    auto whole = [&]() {
        return int32_t(font->measure(text, -1, 0, 0, sx, &sword_table, 0, nullptr, nullptr, 0));
    };
    switch (align) {
    case 1:
        return x0 + part;
    case 2:
        return x0 + part + (x1 - x0 - whole()) / 2;
    case 3:
        return x1 + part - whole();
    default:
        return -1;
    }
}

int16_t TextBox2D::caret_at(int32_t x) const
{
    if (!text)
        return 0;
    int32_t i = char_count(text);
    while (i > 0 && x < x_of(i))
        --i;
    return int16_t(i);
}

bool TextBox2D::fits() const
{
    if (!font)
        return false;
    const int32_t w = font->measure(text, -1, 0, 0, 1.0f, &sword_table, 0, nullptr, nullptr, 0);
    return w < rect.x1 - rect.x0 + 1;
}

bool TextBox2D::filter_passes(uint32_t c, const char* in_text) const
{
    if (char_filter != 1 && char_filter != 2)
        return true;
    if (c >= '0' && c <= '9')
        return true;
    if (c == '-')
        return caret_offset == 0 || anchor_offset == 0;
    if (c == '.' && char_filter == 1)
        return TextIter(in_text).find_char('.').is_null();
    return false;
}

void TextBox2D::put_caret(int32_t index, bool move_anchor)
{
    caret_index = int16_t(index);
    caret_offset = int16_t(offset_of(text, index));
    if (move_anchor) {
        anchor_index = caret_index;
        anchor_offset = caret_offset;
    }
}

// direction -1 Backspace, 1 Delete: the selection, else one character;
// 0 (cut): the selection only.
void TextBox2D::remove_selection_or(int direction)
{
    int32_t from, to;
    if (selection(from, to) > 0) {
        const int32_t at = std::min(caret_index, anchor_index);
        replace(text, from, to, nullptr, 0);
        put_caret(at, true);
        return;
    }
    if (direction == 0)
        return;
    if (direction < 0) {
        if (caret_offset <= 0)
            return;
        const int32_t at = caret_index - 1;
        replace(text, offset_of(text, at), caret_offset, nullptr, 0);
        put_caret(at, true);
    } else {
        if (!char_at(text, caret_offset))
            return;
        replace(text, caret_offset, offset_of(text, caret_index + 1), nullptr, 0);
        put_caret(caret_index, true);
    }
}

void TextBox2D::key_down(intptr_t key_data)
{
    int scan = int((key_data >> 16) & 0xFF);
    if (key_data & (intptr_t(1) << 24)) {
        switch (scan) {
        case 0x47:
        case 0x48:
        case 0x49:
        case 0x4B:
        case 0x4D:
        case 0x4F:
        case 0x50:
        case 0x51:
        case 0x52:
        case 0x53:
            scan |= 0x80;
            break;
        default:
            break;
        }
    }
    const int32_t code = key_to_char(scan, input.modifiers, 0, key_options);
    const bool shift = (input.modifiers & 0x3) != 0;
    switch (code) {
    case 0x4B00:
        if (caret_offset > 0)
            put_caret(caret_index - 1, !shift);
        break;
    case 0x4D00:
        if (caret_offset < byte_count(text))
            put_caret(caret_index + 1, !shift);
        break;
    case 0x4700:
        put_caret(0, !shift);
        break;
    case 0x4F00:
        put_caret(char_count(text), !shift);
        break;
    case 0x5300:
        remove_selection_or(1);
        break;
    case 0x4800:
    case 0x5000:
    case 0x4900:
    case 0x5100:
        break;
    case 27:
        if (clear_on_escape)
            clear();
        pending_key = code;
        drop_focus();
        return;
    default:
        return;
    }
    pending_key = code;
}

void TextBox2D::typed(uint32_t c)
{
    if (c == 0)
        return;
    if (c == 8) {
        remove_selection_or(-1);
        pending_key = 8;
        return;
    }
    if (c == 13) {
        pending_key = 13;
        return;
    }
    if (c < 32 || c > 255)
        return;
    pending_key = int32_t(c);
    int32_t from, to;
    const int32_t n = byte_count(text) - selection(from, to) + code_page.put_size(c);
    if (n >= limit || !filter_passes(c, text))
        return;
    const std::string saved(text, size_t(byte_count(text)) + size_t(code_page.char_width));
    char bytes[4] = {};
    const int32_t len = int32_t(TextIter(bytes).put(c).ptr() - bytes);
    replace(text, from, to, bytes, len);
    if (!fits()) {
        std::memcpy(text, saved.data(), saved.size());
        return;
    }
    const int32_t at = std::min(caret_index, anchor_index) + 1;
    caret_index = anchor_index = int16_t(at);
    caret_offset = anchor_offset = int16_t(from + len);
}

void TextBox2D::paste(const char* pasted)
{
    if (!pasted || !text)
        return;
    // Pasted text passes the same filter as typed text; control codes,
    // line breaks included, have no place in one line.
    std::string kept;
    std::string probe(text, size_t(byte_count(text)));
    int32_t from, to;
    selection(from, to);
    probe.erase(size_t(from), size_t(to - from));
    for (TextIter it(pasted); it.current(); it.advance()) {
        const uint32_t c = it.current();
        const char* next = it.advanced(1).ptr();
        if (c < 32)
            continue;
        if (char_filter == 1 || char_filter == 2) {
            const bool at_start = kept.empty() && (caret_offset == 0 || anchor_offset == 0);
            const bool digit = c >= '0' && c <= '9';
            const bool minus = c == '-' && at_start;
            const bool dot = char_filter == 1 && c == '.' && probe.find('.') == std::string::npos &&
                             kept.find('.') == std::string::npos;
            if (!digit && !minus && !dot)
                continue;
        }
        kept.append(it.ptr(), size_t(next - it.ptr()));
    }
    const int32_t len = int32_t(kept.size());
    if (len == 0)
        return;
    if (byte_count(text) - (to - from) + len > limit)
        return;
    const std::string saved(text, size_t(byte_count(text)) + size_t(code_page.char_width));
    replace(text, from, to, kept.data(), len);
    if (!fits()) {
        std::memcpy(text, saved.data(), saved.size());
        return;
    }
    const int32_t at = std::min(caret_index, anchor_index) + char_count(kept.c_str());
    caret_index = anchor_index = int16_t(at);
    caret_offset = anchor_offset = int16_t(from + len);
}

void TextBox2D::copy() const
{
    if (no_copy || !text)
        return;
    int32_t from, to;
    if (selection(from, to) > 0)
        plat::clipboard_set_text(std::string(text + from, size_t(to - from)).c_str());
}

void TextBox2D::on_message(void* user, int32_t msg, intptr_t first, intptr_t second)
{
    auto* box = static_cast<TextBox2D*>(user);
    if (!box)
        return;
    switch (msg) {
    case kf_focus_gained:
        box->focused = 1;
        return;
    case kf_focus_lost:
        box->focused = 0;
        return;
    default:
        break;
    }
    if (!box->text)
        return;
    box->sync();
    switch (msg) {
    case kf_key_down:
        if (first != 229)
            box->key_down(second);
        break;
    case kf_char:
        box->typed(uint32_t(first));
        break;
    case kf_paste:
        box->paste(reinterpret_cast<const char*>(first));
        break;
    case kf_copy:
        box->copy();
        break;
    case kf_delete:
        if (!box->no_copy)
            box->remove_selection_or(0);
        break;
    default:
        break;
    }
}

int TextBox2D::process(uint8_t)
{
    if (!enabled || !shown || !text)
        return 0;
    sync();
    int result = 0;
    if (focused && pending_key) {
        result = pending_key;
        pending_key = 0;
    } else {
        int16_t x0, y0, x1, y1;
        float sx, sy;
        screen_rect(x0, y0, x1, y1, sx, sy);
        const int clicks = input.click_count_in_rect(x0, y0, x1, y1, 0);
        const int32_t click_x = input.buttons[0].press_x;
        if (!focused) {
            if (clicks > 0) {
                take_focus();
                put_caret(caret_at(click_x), true);
                selecting = 0;
                result = 1;
            }
        } else if (!selecting) {
            if (clicks == 1) {
                put_caret(caret_at(click_x), true);
                selecting = 1;
                result = 1;
            } else if (clicks >= 2) {
                select_all();
                result = 1;
            }
        } else {
            if (!input.button_down(0))
                selecting = 0;
            put_caret(caret_at(input.x), false);
            result = 1;
        }
    }
    if (result)
        blink_start = Misc::get_ticks() - 200;
    return result;
}

void TextBox2D::draw(int layer, uint8_t draw_text, uint8_t draw_caret, uint8_t pass)
{
    if (!shown || !text || !font)
        return;
    if ((pass & 1) && pass != 7)
        return;
    int16_t x0, y0, x1, y1;
    float sx, sy;
    screen_rect(x0, y0, x1, y1, sx, sy);
    const int32_t h = rnd(double(font->cell_height) * sy);
    sync();
    if (draw_text && (pass & 4)) {
        uint32_t c = colour;
        const uint32_t alpha = uint32_t(float(c >> 24) * scale) & 0xFF;
        c = (c & 0x00FFFFFF) | (alpha << 24);
        switch (align) {
        case 1:
            font->draw_text(x0, y0, layer, text, c, x1, 0, draw_options[0], draw_options[1],
                            draw_options[2], sx, sy, &sword_table);
            break;
        case 2:
            font->draw_centered(x0, y0, x1, y1, layer, text, c, 0, draw_options[0], draw_options[1],
                                draw_options[2], sx, sy, 0, &sword_table);
            break;
        case 3:
            font->draw_right_aligned(x1, y0, layer, text, c, 0, draw_options[0], draw_options[1],
                                     draw_options[2], sx, sy, &sword_table);
            break;
        default:
            break;
        }
    }
    if (!(pass & 2) || !focused)
        return;
    const uint32_t now = Misc::get_ticks();
    const int32_t d = int32_t(now - blink_start);
    if (d >= 400 || d <= 0)
        blink_start = now;
    const Color cc = record_of(caret_colour);
    const int32_t x = x_of(caret_index);
    if (d >= 200 && draw_caret && x >= x0 && x <= x1)
        view2d.draw_line(int16_t(x), int16_t(y0 + 2), int16_t(x), int16_t(y0 + h + 1), layer, cc,
                         cc);
    if (caret_index != anchor_index) {
        const int32_t lo = x_of(std::min(caret_index, anchor_index));
        const int32_t hi = x_of(std::max(caret_index, anchor_index));
        view2d.draw_line(int16_t(lo), int16_t(y0 + h + 1), int16_t(hi), int16_t(y0 + h + 1), layer,
                         cc, cc);
    }
}
