// A one-line text entry field over a buffer its owner provides. Keys,
// characters and clipboard requests arrive through the focus ring's
// receiver; the mouse places the caret and drags a selection in process.
// Positions are kept as character indices (authoritative) and byte
// offsets. The selection is underlined, the caret blinks every 400 ms.
#pragma once

#include "en/KeyFocusChain.h"
#include "en2d/Widget2D.h"

#include <cstdint>

class Font2D;

class TextBox2D : public Widget2D
{
public:
    static constexpr int32_t max_limit = 32767; // offsets are 16-bit

    char* text = nullptr; // owner's, at least limit + 1 bytes
    Font2D* font = nullptr;
    uint32_t colour = 0; // 2D layer colour word; alpha times `scale` when drawn
    int16_t draw_options[3] = {};
    uint8_t align = 0; // 1 left, 2 centred, 3 right
    uint8_t focused = 0;
    uint8_t selecting = 0;
    int32_t limit = 0;
    int16_t caret_offset = 0;
    uint32_t caret_colour = 0;
    int16_t anchor_offset = 0;
    int16_t caret_index = 0, anchor_index = 0;
    uint8_t no_copy = 0;
    uint8_t in_focus_ring = 0;
    uint8_t clear_on_escape = 0;
    KeyFocusReceiver receiver;
    int32_t pending_key = 0;
    int16_t char_filter = 0; // 0 any, 1 decimal number, 2 integer

    // The caret blink clock of every text box.
    static uint32_t blink_start;

    TextBox2D();
    ~TextBox2D() override;
    TextBox2D(const TextBox2D&) = delete;
    TextBox2D& operator=(const TextBox2D&) = delete;

    void create(int16_t x0, int16_t y0, int16_t x1, char* text_buffer, int32_t text_limit,
                Font2D* text_font, uint32_t text_colour, int16_t opt1, int16_t opt2, int16_t opt3,
                uint8_t alignment, uint8_t is_scaled, int16_t filter, uint8_t copy_off);
    // High nibble of alignment: 0x10 top, 0x20 centred, 0x30 bottom in (y0, y1).
    void create_aligned(int16_t x0, int16_t y0, int16_t x1, int16_t y1, char* text_buffer,
                        int32_t text_limit, Font2D* text_font, uint32_t text_colour, int16_t opt1,
                        int16_t opt2, int16_t opt3, uint8_t alignment, uint8_t is_scaled,
                        int16_t filter, uint8_t copy_off);
    void set_focusable(uint8_t on);
    void take_focus();
    void drop_focus();
    void set_clear_on_escape(uint8_t on) { clear_on_escape = on; }
    // x1 or y1 of -1 keeps the width or height.
    void move(int16_t x, int16_t y, int16_t x1, int16_t y1, uint8_t relative);
    void clear();
    void select_all();
    // Once a frame: the last recorded key code, 1 for a handled click, or 0.
    int process(uint8_t unused = 0);
    // pass: 7 everything, 4 the text, 2 caret and selection.
    void draw(int layer, uint8_t draw_text, uint8_t draw_caret, uint8_t pass);

    // The focus ring's callback; user is the box.
    static void on_message(void* user, int32_t msg, intptr_t first, intptr_t second);

    // Clamps both indices to the text and recomputes their byte offsets.
    void sync();
    // The caret index for a screen x.
    int16_t caret_at(int32_t x) const;
    // Screen x of character index i; -1 for an unknown alignment.
    int32_t x_of(int32_t i) const;
    // The selected bytes, as copy puts them on the clipboard.
    int32_t selection(int32_t& from, int32_t& to) const;

private:
    void key_down(intptr_t key_data);
    void typed(uint32_t c);
    void paste(const char* pasted);
    void copy() const;
    void remove_selection_or(int direction);
    void put_caret(int32_t index, bool move_anchor);
    // The top line of the box (y0 to y0 + cell height - 1), scaled when asked.
    void screen_rect(int16_t& x0, int16_t& y0, int16_t& x1, int16_t& y1, float& sx,
                     float& sy) const;
    // Whether the text, measured unscaled, is narrower than the box.
    bool fits() const;
    bool filter_passes(uint32_t c, const char* in_text) const;
};
