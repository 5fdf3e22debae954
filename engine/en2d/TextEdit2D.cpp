/*
 * Holds what text fields over a caller's buffer share: focus, mouse selection, clipboard requests,
 * and the drawing of a line, its caret and its underline. Input comes by two routes. The focus
 * chain calls on_message, which passes keys, characters and pastes to hooks of the derived class;
 * process then hands out the key a hook left in pending_key, or else handles the mouse. Both
 * routes call sync before they use the positions, because edits work on byte offsets that are
 * right only while they match the character indices.
 */
#include "en2d/TextEdit2D.h"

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

namespace {

constexpr int key_options = 0xE200;

Color record_of(uint32_t colour)
{
    Color c;
    color_set_raw(c, colour);
    return c;
}

} // namespace

TextEdit2D::TextEdit2D()
{
    receiver.init(&TextEdit2D::on_message, this);
}

void TextEdit2D::set_up(int32_t text_limit, Font2D* text_font, uint32_t text_colour, int16_t opt1,
                        int16_t opt2, int16_t opt3, uint8_t alignment, uint8_t is_scaled,
                        uint8_t copy_off)
{
    limit = std::clamp<int32_t>(text_limit, 0, max_limit);
    font = text_font;
    colour = caret_colour = text_colour;
    draw_options[0] = opt1;
    draw_options[1] = opt2;
    draw_options[2] = opt3;
    align = alignment;
    scaled = is_scaled;
    no_copy = copy_off;
    focused = selecting = 0;
    clear_on_escape = 0;
    pending_key = 0;
}

// Bit 0 is accepted only in the full pass: 2, 4, 6 and 7 may draw, while 1, 3 and 5 do not.
bool TextEdit2D::draws(uint8_t pass) const
{
    return shown && text && font && (!(pass & 1) || pass == 7);
}

// Returns when nothing changes, so the receiver isn't added to the chain twice.
void TextEdit2D::set_focusable(uint8_t on)
{
    if ((on != 0) == (in_focus_ring != 0))
        return;
    in_focus_ring = on ? 1 : 0;
    if (on)
        key_focus_chain.add(&receiver);
    else
        key_focus_chain.remove(&receiver);
}

void TextEdit2D::take_focus()
{
    key_focus_chain.set_focus(&receiver);
}

// Checks who holds the focus first, so another control keeps its own.
void TextEdit2D::drop_focus()
{
    if (key_focus_chain.focused() == &receiver)
        key_focus_chain.set_focus(nullptr);
}

void TextEdit2D::leave_focus_ring()
{
    if (receiver.chain)
        receiver.chain->remove(&receiver);
    drop_focus();
    receiver.clear();
}

// An x1 or y1 of -1 keeps the width or height, which is why the size is taken before the corner
// moves. A box from 10 to 59 moved relatively by x = 5 with x1 = -1 ends at 15 to 64; with x1 = 0
// its right edge stays at 59.
void TextEdit2D::move(int16_t x, int16_t y, int16_t x1, int16_t y1, uint8_t relative)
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

void TextEdit2D::select_all()
{
    if (!text)
        return;
    caret_index = int16_t(char_count(text));
    caret_offset = int16_t(byte_count(text));
    anchor_index = anchor_offset = 0;
}

// Indices lead and offsets follow. If the owner shortens the text to "abc" while caret_index is 8,
// the caret goes to 3 and its offset is worked out again.
void TextEdit2D::sync()
{
    if (!text)
        return;
    const int32_t n = char_count(text);
    caret_index = int16_t(std::clamp<int32_t>(caret_index, 0, n));
    anchor_index = int16_t(std::clamp<int32_t>(anchor_index, 0, n));
    caret_offset = int16_t(offset_of(text, caret_index));
    anchor_offset = int16_t(offset_of(text, anchor_index));
}

// Gives byte offsets in ascending order whichever way the selection was dragged; when it is empty
// both equal the caret's offset.
int32_t TextEdit2D::selection(int32_t& from, int32_t& to) const
{
    from = std::min(caret_offset, anchor_offset);
    to = std::max(caret_offset, anchor_offset);
    return to - from;
}

// Stores the index unclamped, so callers keep it within the text, which must not be null.
void TextEdit2D::put_caret(int32_t index, bool move_anchor)
{
    caret_index = int16_t(index);
    caret_offset = int16_t(offset_of(text, index));
    if (move_anchor) {
        anchor_index = caret_index;
        anchor_offset = caret_offset;
    }
}

// A selection goes whatever the direction; otherwise -1 takes the character before the caret, 1
// the one after, and 0 nothing. With the caret at 2 in "abcd", -1 leaves "acd" and caret 1, while
// 1 leaves "abd" and caret 2. Spans come from offset_of, so a two-byte character goes whole.
void TextEdit2D::remove_selection_or(int direction)
{
    int32_t from, to;
    if (selection(from, to) > 0) {
        const int32_t at = std::min(caret_index, anchor_index);
        replace(text, from, to, nullptr, 0);
        put_caret(at, true);
        return;
    }
    if (direction < 0) {
        if (caret_offset <= 0)
            return;
        const int32_t at = caret_index - 1;
        replace(text, offset_of(text, at), caret_offset, nullptr, 0);
        put_caret(at, true);
    } else if (direction > 0) {
        if (!char_at(text, caret_offset))
            return;
        replace(text, caret_offset, offset_of(text, caret_index + 1), nullptr, 0);
        put_caret(caret_index, true);
    }
}

void TextEdit2D::copy() const
{
    if (no_copy || !text)
        return;
    int32_t from, to;
    if (selection(from, to) > 0)
        plat::clipboard_set_text(std::string(text + from, size_t(to - from)).c_str());
}

// In Windows key data bits 16 to 23 hold the scan code and bit 24 marks an extended key. The
// listed codes are shared with the numeric keypad, and 0x80 tells the two apart: 0x4B with bit 24
// set becomes 0xCB.
int32_t TextEdit2D::key_code(intptr_t key_data)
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
    return key_to_char(scan, input.modifiers, 0, key_options);
}

void TextEdit2D::on_message(void* user, int32_t msg, intptr_t first, intptr_t second)
{
    auto* edit = static_cast<TextEdit2D*>(user);
    if (!edit)
        return;
    // Focus changes are recorded even without a buffer; the messages below need the text.
    switch (msg) {
    case kf_focus_gained:
        edit->focused = 1;
        return;
    case kf_focus_lost:
        edit->focused = 0;
        return;
    default:
        break;
    }
    if (!edit->text)
        return;
    edit->sync();
    switch (msg) {
    case kf_key_down:
        if (first != 229)
            edit->key_down(second);
        break;
    case kf_char:
        edit->typed(uint32_t(first));
        break;
    case kf_paste:
        edit->paste(reinterpret_cast<const char*>(first));
        break;
    case kf_copy:
        edit->copy();
        break;
    case kf_delete:
        // Direction 0 removes the selection only, so with nothing selected no character is lost.
        if (!edit->no_copy) {
            edit->remove_selection_or(0);
            edit->after_cut();
        }
        break;
    default:
        break;
    }
}

int TextEdit2D::process(uint8_t)
{
    if (!enabled || !shown || !text)
        return 0;
    sync();
    int result = 0;
    // A waiting key is returned before the mouse is looked at. Only one code is held, so a newer
    // key replaces one not yet fetched.
    if (focused && pending_key) {
        result = pending_key;
        pending_key = 0;
    } else {
        int16_t x0, y0, x1, y1;
        float sx, sy;
        screen_rect(x0, y0, x1, y1, sx, sy);
        const int clicks = input.click_count_in_rect(x0, y0, x1, y1, 0);
        const int32_t px = input.buttons[0].press_x, py = input.buttons[0].press_y;
        if (!focused) {
            if (clicks > 0) {
                take_focus();
                place_caret(px, py, true);
                selecting = 0;
                result = 1;
            }
        } else if (!selecting) {
            if (clicks == 1) {
                place_caret(px, py, true);
                selecting = 1;
                result = 1;
            } else if (clicks >= 2) {
                select_all();
                result = 1;
            }
        } else {
            // On release the caret is still placed once more, at the final position, with the
            // anchor kept.
            if (!input.button_down(0))
                selecting = 0;
            place_caret(input.x, input.y, false);
            result = 1;
        }
    }
    // Puts the blink clock at the start of its visible half, so the caret shows at once after
    // input.
    if (result)
        blink_clock() = Misc::get_ticks() - 200;
    return result;
}

int32_t TextEdit2D::scaled_cell(int32_t extra, float sy) const
{
    return Misc::round(double((font ? font->cell_height : 0) + extra) * sy);
}

void TextEdit2D::draw_line_text(int layer, const char* line, uint32_t c, int alignment, int16_t x0,
                                int16_t y0, int16_t x1, int16_t y1, float sx, float sy) const
{
    switch (alignment) {
    case 1:
        font->draw_text(x0, y0, layer, line, c, x1, 0, draw_options[0], draw_options[1],
                        draw_options[2], sx, sy, &sword_table);
        break;
    case 2:
        font->draw_centered(x0, y0, x1, y1, layer, line, c, 0, draw_options[0], draw_options[1],
                            draw_options[2], sx, sy, 0, &sword_table);
        break;
    case 3:
        font->draw_right_aligned(x1, y0, layer, line, c, 0, draw_options[0], draw_options[1],
                                 draw_options[2], sx, sy, &sword_table);
        break;
    default:
        break;
    }
}

void TextEdit2D::draw_caret_line(int layer, uint8_t draw_caret, int32_t x, int32_t top, int32_t h,
                                 int16_t x0, int16_t x1) const
{
    uint32_t& clock = blink_clock();
    const uint32_t now = Misc::get_ticks();
    // The signed difference survives a wrap of the tick count. The caret is hidden below 200 ms
    // and shown from there on; at 400 the clock restarts, but d keeps its old value, so this frame
    // still shows the caret. A clock ahead of now restarts too.
    const int32_t d = int32_t(now - clock);
    if (d >= 400 || d <= 0)
        clock = now;
    if (d >= 200 && draw_caret && x >= x0 && x <= x1) {
        const Color cc = record_of(caret_colour);
        view2d.draw_line(int16_t(x), int16_t(top + 2), int16_t(x), int16_t(top + h + 1), layer, cc,
                         cc);
    }
}

void TextEdit2D::draw_underline(int layer, int32_t from_x, int32_t to_x, int32_t y) const
{
    const Color cc = record_of(caret_colour);
    view2d.draw_line(int16_t(from_x), int16_t(y), int16_t(to_x), int16_t(y), layer, cc, cc);
}
