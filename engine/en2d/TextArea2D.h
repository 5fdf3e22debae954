// A multi-line text entry field that owns its text. Lines end at line
// breaks (kept as the line's last character) and where the font reports a
// line growing wider than the wrap width; the block of lines is aligned in
// the rectangle. Focus, keys, clipboard, blink and selection underline as
// the one-line text box, with line moves added.
#pragma once

#include "en2d/TextEdit2D.h"

#include <cstdint>

class TextArea2D : public TextEdit2D
{
public:
    static constexpr int32_t max_breaks = 127; // break_count is a signed byte

    // text is owned, limit + 1 bytes; align's low nibble 1 left, 2 centred,
    // 3 right, high 0x10 top, 0x20 middle, 0x30 bottom.
    int16_t* line_start_offsets = nullptr; // owned; null with one line
    int16_t* line_start_indices = nullptr; // owned; null with one line
    int8_t break_count = 0;
    int16_t visible_lines = 0;
    int16_t caret_line = 0;

    // The caret blink clock of every text area.
    static uint32_t blink_start;

    ~TextArea2D() override;

    void create(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* initial,
                int32_t text_limit, Font2D* text_font, uint32_t text_colour, int16_t opt1,
                int16_t opt2, int16_t opt3, uint8_t alignment, uint8_t is_scaled, uint8_t copy_off);
    void release();
    // Keeps only the lines that fit.
    void set_text(const char* s);
    void clear();
    void select_all() override;
    void move(int16_t x, int16_t y, int16_t x1, int16_t y1, uint8_t relative);
    void draw(int layer, uint8_t draw_text, uint8_t draw_caret, uint8_t pass);

    // Lays the text out again; false when it would need more than
    // max_breaks line starts (the layout then keeps the first max_breaks).
    bool relayout();
    void sync() override;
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
    // How many lines the rectangle holds at the font's pitch.
    void count_visible_lines();
    uint32_t& blink_clock() const override { return blink_start; }
    void screen_rect(int16_t& x0, int16_t& y0, int16_t& x1, int16_t& y1, float& sx,
                     float& sy) const override;
    void place_caret(int32_t x, int32_t y, bool move_anchor) override;
    void key_down(intptr_t key_data) override;
    void typed(uint32_t c) override;
    void paste(const char* pasted) override;
    void after_cut() override;
    // Replaces the selection; false (nothing changed) when the text would
    // break into too many lines.
    bool replace_selection(const char* bytes, int32_t n, int32_t n_chars);
    int32_t pitch(float sy) const;
};
