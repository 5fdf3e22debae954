// A one-line text entry field over a buffer its owner provides. Keys,
// characters and clipboard requests arrive through the focus ring's
// receiver; the mouse places the caret and drags a selection in process.
// Positions are kept as character indices (authoritative) and byte
// offsets. The selection is underlined, the caret blinks every 400 ms.
#pragma once

#include "en2d/TextEdit2D.h"

#include <cstdint>

class TextBox2D : public TextEdit2D
{
public:
    // text is the owner's, at least limit + 1 bytes; align 1 left, 2 centred,
    // 3 right; colour's alpha is times `scale` when drawn.
    int16_t char_filter = 0; // 0 any, 1 decimal number, 2 integer

    // The caret blink clock of every text box.
    static uint32_t blink_start;

    ~TextBox2D() override;

    void create(int16_t x0, int16_t y0, int16_t x1, char* text_buffer, int32_t text_limit,
                Font2D* text_font, uint32_t text_colour, int16_t opt1, int16_t opt2, int16_t opt3,
                uint8_t alignment, uint8_t is_scaled, int16_t filter, uint8_t copy_off);
    // High nibble of alignment: 0x10 top, 0x20 centred, 0x30 bottom in (y0, y1).
    void create_aligned(int16_t x0, int16_t y0, int16_t x1, int16_t y1, char* text_buffer,
                        int32_t text_limit, Font2D* text_font, uint32_t text_colour, int16_t opt1,
                        int16_t opt2, int16_t opt3, uint8_t alignment, uint8_t is_scaled,
                        int16_t filter, uint8_t copy_off);
    void clear();
    // pass: 7 everything, 4 the text, 2 caret and selection.
    void draw(int layer, uint8_t draw_text, uint8_t draw_caret, uint8_t pass);

    // The caret index for a screen x.
    int16_t caret_at(int32_t x) const;
    // Screen x of character index i; -1 for an unknown alignment.
    int32_t x_of(int32_t i) const;

private:
    uint32_t& blink_clock() const override { return blink_start; }
    // The top line of the box (y0 to y0 + cell height - 1), scaled when asked.
    void screen_rect(int16_t& x0, int16_t& y0, int16_t& x1, int16_t& y1, float& sx,
                     float& sy) const override;
    void place_caret(int32_t x, int32_t y, bool move_anchor) override;
    void key_down(intptr_t key_data) override;
    void typed(uint32_t c) override;
    void paste(const char* pasted) override;
    // Whether the text, measured unscaled, is narrower than the box.
    bool fits() const;
    bool filter_passes(uint32_t c, const char* in_text) const;
};
