// What the one-line text box and the multi-line text area share: the text
// and its look, the caret and anchor (character indices authoritative, byte
// offsets beside them), the focus ring's receiver, the mouse handling of a
// frame and the blinking caret. Each kind lays its text out its own way.
#pragma once

#include "en/KeyFocusChain.h"
#include "en2d/Widget2D.h"

#include <cstdint>

class Font2D;

class TextEdit2D : public Widget2D
{
public:
    static constexpr int32_t max_limit = 32767; // offsets are 16-bit

    char* text = nullptr;
    Font2D* font = nullptr;
    uint32_t colour = 0; // 2D layer colour word
    int16_t draw_options[3] = {};
    uint32_t caret_colour = 0;
    uint8_t align = 0;
    uint8_t focused = 0;
    uint8_t selecting = 0;
    uint8_t no_copy = 0;
    int32_t limit = 0;
    int16_t caret_offset = 0, anchor_offset = 0;
    int16_t caret_index = 0, anchor_index = 0;
    uint8_t in_focus_ring = 0;
    uint8_t clear_on_escape = 0;
    KeyFocusReceiver receiver;
    int32_t pending_key = 0;

    TextEdit2D();
    TextEdit2D(const TextEdit2D&) = delete;
    TextEdit2D& operator=(const TextEdit2D&) = delete;

    void set_focusable(uint8_t on);
    void take_focus();
    void drop_focus();
    void set_clear_on_escape(uint8_t on) { clear_on_escape = on; }
    // x1 or y1 of -1 keeps the width or height.
    void move(int16_t x, int16_t y, int16_t x1, int16_t y1, uint8_t relative);
    // Caret at the end, anchor at the start.
    virtual void select_all();
    // Clamps both indices to the text and recomputes their byte offsets.
    virtual void sync();
    // Once a frame: the last recorded key code, 1 for a handled click, or 0.
    int process(uint8_t unused = 0);
    // The selected bytes, as copy puts them on the clipboard.
    int32_t selection(int32_t& from, int32_t& to) const;

    // The focus ring's callback; user is the field.
    static void on_message(void* user, int32_t msg, intptr_t first, intptr_t second);

protected:
    // What create sets alike in every kind: the look, the length limit, and
    // no focus, selection, pending key or clearing on Escape yet.
    void set_up(int32_t text_limit, Font2D* text_font, uint32_t text_colour, int16_t opt1,
                int16_t opt2, int16_t opt3, uint8_t alignment, uint8_t is_scaled, uint8_t copy_off);
    // Whether a draw pass has anything to draw: shown, with text and font,
    // and a pass that is not the odd ones short of 7.
    bool draws(uint8_t pass) const;
    // The x of a position `part` pixels into a line: alignment 1 left, 2
    // centred, 3 right, -1 for another; whole() measures the line, only
    // when the alignment needs it.
    template <class Whole>
    static int32_t aligned_x(int alignment, int16_t x0, int16_t x1, int32_t part, Whole whole)
    {
        switch (alignment) {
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
    // Takes the receiver out of the ring and the focus, so that no later key
    // reaches a freed field.
    void leave_focus_ring();
    // The key code of a key-down message, extended keys told apart.
    static int32_t key_code(intptr_t key_data);
    void put_caret(int32_t index, bool move_anchor);
    // direction -1 Backspace, 1 Delete: the selection, else one character;
    // 0 (cut): the selection only.
    void remove_selection_or(int direction);
    void copy() const;
    // One line of text in the rectangle: alignment 1 left, 2 centred, 3 right.
    void draw_line_text(int layer, const char* line, uint32_t c, int alignment, int16_t x0,
                        int16_t y0, int16_t x1, int16_t y1, float sx, float sy) const;
    // The blinking caret at x below a line's top (h its scaled cell
    // height), shown when it lies in [x0, x1]; moves the kind's clock on.
    void draw_caret_line(int layer, uint8_t draw_caret, int32_t x, int32_t top, int32_t h,
                         int16_t x0, int16_t x1) const;
    // A stretch of the selection's underline, in the caret colour.
    void draw_underline(int layer, int32_t from_x, int32_t to_x, int32_t y) const;

    // The font's cell height plus extra, times the vertical factor, rounded.
    int32_t scaled_cell(int32_t extra, float sy) const;

    virtual uint32_t& blink_clock() const = 0;
    virtual void screen_rect(int16_t& x0, int16_t& y0, int16_t& x1, int16_t& y1, float& sx,
                             float& sy) const = 0;
    // The caret at a screen point; the anchor follows when asked.
    virtual void place_caret(int32_t x, int32_t y, bool move_anchor) = 0;
    virtual void key_down(intptr_t key_data) = 0;
    virtual void typed(uint32_t c) = 0;
    virtual void paste(const char* pasted) = 0;
    // After a cut took the selection out.
    virtual void after_cut() {}
};
