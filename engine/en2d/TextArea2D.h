// A multi-line text entry field that owns its text. Lines end at line
// breaks (kept as the line's last character) and where the font reports a
// line growing wider than the wrap width; the block of lines is aligned in
// the rectangle. Focus, keys, clipboard, blink and selection underline as
// the one-line text box, with line moves added.
#pragma once

#include "en/KeyFocusChain.h"
#include "en2d/Widget2D.h"

#include <cstdint>

class Font2D;

class TextArea2D : public Widget2D
{
public:
    static constexpr int32_t max_limit = 32767; // offsets are 16-bit
    static constexpr int32_t max_breaks = 127;  // break_count is a signed byte

    char* text = nullptr; // owned, limit + 1 bytes
    Font2D* font = nullptr;
    uint32_t colour = 0;
    int16_t draw_options[3] = {};
    uint32_t caret_colour = 0;
    uint8_t align =
        0; // low nibble 1 left, 2 centred, 3 right; high 0x10 top, 0x20 middle, 0x30 bottom
    uint8_t focused = 0;
    uint8_t selecting = 0;
    uint8_t no_copy = 0;
    int32_t limit = 0;
    int16_t caret_offset = 0, anchor_offset = 0;
    int16_t caret_index = 0, anchor_index = 0;
    int16_t* line_start_offsets = nullptr; // owned; null with one line
    int16_t* line_start_indices = nullptr; // owned; null with one line
    int8_t break_count = 0;
    int16_t visible_lines = 0;
    uint8_t in_focus_ring = 0;
    uint8_t clear_on_escape = 0;
    int16_t caret_line = 0;
    KeyFocusReceiver receiver;
    int32_t pending_key = 0;

    // The caret blink clock of every text area.
    static uint32_t blink_start;

    TextArea2D();
    ~TextArea2D() override;
    TextArea2D(const TextArea2D&) = delete;
    TextArea2D& operator=(const TextArea2D&) = delete;

    void create(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* initial,
                int32_t text_limit, Font2D* text_font, uint32_t text_colour, int16_t opt1,
                int16_t opt2, int16_t opt3, uint8_t alignment, uint8_t is_scaled, uint8_t copy_off);
    void release();
    // Keeps only the lines that fit.
    void set_text(const char* s);
    void clear();
    void select_all();
    void set_focusable(uint8_t on);
    void take_focus();
    void drop_focus();
    void set_clear_on_escape(uint8_t on) { clear_on_escape = on; }
    void move(int16_t x, int16_t y, int16_t x1, int16_t y1, uint8_t relative);
    int process(uint8_t unused = 0);
    void draw(int layer, uint8_t draw_text, uint8_t draw_caret, uint8_t pass);

    static void on_message(void* user, int32_t msg, intptr_t first, intptr_t second);

    // Lays the text out again; false when it would need more than
    // max_breaks line starts (the layout then keeps the first max_breaks).
    bool relayout();
    void sync();
    // Start index of line k (0 for the first).
    int32_t line_start(int32_t k) const;
    // The line of a character index (a wrap position belongs to the next).
    int32_t line_of(int32_t index) const;
    int32_t line_top(int32_t k) const;
    int32_t x_of(int32_t index, int32_t line) const;
    // Places the caret (and caret_line) at a screen point.
    void caret_at(int32_t x, int32_t y);

private:
    void free_lines();
    void key_down(intptr_t key_data);
    void typed(uint32_t c);
    void paste(const char* pasted);
    void copy() const;
    // Replaces the selection; false (nothing changed) when the text would
    // break into too many lines.
    bool replace_selection(const char* bytes, int32_t n, int32_t n_chars);
    void remove_selection_or(int direction);
    void put_caret(int32_t index, bool move_anchor);
    void screen_rect(int16_t& x0, int16_t& y0, int16_t& x1, int16_t& y1, float& sx,
                     float& sy) const;
    int32_t pitch(float sy) const;
};
