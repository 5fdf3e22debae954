/*
 * Edits one line of text directly in a buffer the caller owns, and draws it with its caret and
 * selection. Input reaches key_down, typed and paste through the base class, which first brings
 * the positions in line with the text. An insertion is tried in the buffer, measured with fits,
 * and undone if it is too wide. Character indices and byte offsets must change together, since a
 * character may take more than one byte. Hit tests and caret drawing both measure a prefix of the
 * text, so no layout is stored.
 */
#include "en2d/TextBox2D.h"

#include "en/Input.h"
#include "en2d/Font2D.h"
#include "en2d/SWordTable.h"
#include "en2d/TextBox2D_local.h"
#include "en2d/View2D.h"

#include <algorithm>
#include <string>

using namespace text_edit2d;

uint32_t TextBox2D::blink_start = 0;

// The focus chain refers to the receiver inside this object, so it has to be unlinked before the
// memory goes.
TextBox2D::~TextBox2D()
{
    leave_focus_ring();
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
    set_up(text_limit, text_font, text_colour, opt1, opt2, opt3, alignment, is_scaled, copy_off);
    char_filter = filter;
    caret_offset = anchor_offset = caret_index = anchor_index = 0;
    // Re-creating a box keeps its ring membership.
    if (!receiver.chain)
        receiver.init(&on_message, this);
}

// Finds the top row for one line within y0 to y1, both inclusive. With rows 10 to 49 and a cell of
// 16, centred gives 10 + (40 - 16) / 2 = 22 and bottom gives 34, whose last row is 49. The low
// nibble goes on to create as the horizontal alignment.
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

void TextBox2D::clear()
{
    if (text)
        std::memset(text, 0, size_t(code_page.char_width));
    caret_offset = anchor_offset = caret_index = anchor_index = 0;
}

void TextBox2D::screen_rect(int16_t& x0, int16_t& y0, int16_t& x1, int16_t& y1, float& sx,
                            float& sy) const
{
    // The bottom comes from the font and not from rect.y1, which move can set to another height.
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
    return aligned_x(align, x0, x1, part, [&]() {
        return int32_t(font->measure(text, -1, 0, 0, sx, &sword_table, 0, nullptr, nullptr, 0));
    });
}

void TextBox2D::place_caret(int32_t x, int32_t, bool move_anchor)
{
    put_caret(caret_at(x), move_anchor);
}

int16_t TextBox2D::caret_at(int32_t x) const
{
    if (!text)
        return 0;
    // Walks back from the end to the last character boundary at or left of x. With boundaries 0, 1
    // and 2 at 10, 18 and 26, x = 20 gives 1, and an x left of the text gives 0. Each step
    // measures the prefix anew.
    int32_t i = char_count(text);
    while (i > 0 && x < x_of(i))
        --i;
    return int16_t(i);
}

bool TextBox2D::fits() const
{
    if (!font)
        return false;
    // Measured unscaled, so acceptance doesn't depend on the screen size. The comparison is
    // strict: a box from 0 to 99 takes at most 99 pixels.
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

// Without shift the anchor follows the caret and the selection collapses; with shift the anchor
// stays and the selection changes its extent. Handled codes are left in pending_key for process to
// return, while unknown ones leave it alone.
void TextBox2D::key_down(intptr_t key_data)
{
    const int32_t code = key_code(key_data);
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
    // Set before the checks, so a refused character is still left for process to report.
    pending_key = int32_t(c);
    int32_t from, to;
    // The size the text would have with the selection replaced. It must stay below limit: with
    // limit 10, nine bytes are accepted and ten refused.
    const int32_t n = byte_count(text) - selection(from, to) + code_page.put_size(c);
    if (n >= limit || !filter_passes(c, text))
        return;
    // The width is known only after the edit, so the old text and its terminator are kept for
    // restoring. Caret and anchor change after the check, so they still match a restored text.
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
    // The text without the selection, so a point about to be replaced doesn't rule out a pasted
    // one.
    std::string probe(text, size_t(byte_count(text)));
    int32_t from, to;
    selection(from, to);
    probe.erase(size_t(from), size_t(to - from));
    for (TextIter it(pasted); it.current(); it.advance()) {
        const uint32_t c = it.current();
        const char* next = it.advanced(1).ptr();
        if (c < 32)
            continue;
        // Filter 1 turns "-1.2.3x" pasted into an empty box into "-1.23".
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
    // A paste that is too long or too wide is refused whole, not cut.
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

void TextBox2D::draw(int layer, uint8_t draw_text, uint8_t draw_caret, uint8_t pass)
{
    if (!draws(pass))
        return;
    int16_t x0, y0, x1, y1;
    float sx, sy;
    screen_rect(x0, y0, x1, y1, sx, sy);
    const int32_t h = scaled_cell(0, sy);
    // The owner may have changed the buffer since the last call, and x_of needs indices that lie
    // within the text.
    sync();
    if (draw_text && (pass & 4)) {
        uint32_t c = colour;
        // Only alpha is scaled: 0x80 at a scale of 0.5 becomes 0x40.
        const uint32_t alpha = uint32_t(float(c >> 24) * scale) & 0xFF;
        c = (c & 0x00FFFFFF) | (alpha << 24);
        draw_line_text(layer, text, c, align, x0, y0, x1, y1, sx, sy);
    }
    if (!(pass & 2) || !focused)
        return;
    draw_caret_line(layer, draw_caret, x_of(caret_index), y0, h, x0, x1);
    if (caret_index != anchor_index)
        draw_underline(layer, x_of(std::min(caret_index, anchor_index)),
                       x_of(std::max(caret_index, anchor_index)), y0 + h + 1);
}
