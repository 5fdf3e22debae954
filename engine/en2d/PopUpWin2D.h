// The toolkit's message box: a window of nine sprites at least 269 x 127
// pixels, a word-wrapped text and an OK and a Cancel button in its
// bottom-right corner. The owner opens it, feeds it the mouse each frame
// and draws it; it answers 1 for OK (button or Enter), -1 for Cancel
// (button or Escape), closing itself, and 2 for a press or release inside.
#pragma once

#include "en2d/Button2D.h"

#include <cstdint>

class BmpRes;
class Font2D;
class Texture;

class PopUpWin2D
{
public:
    static constexpr int16_t min_width = 269, min_height = 127;

    Button2DRect rect;
    int16_t width = 0, height = 0;
    int16_t text_capacity = 0;
    uint8_t flags = 0; // bit 0: open
    uint8_t has_cancel = 0, has_ok = 0;
    const BmpRes* sprites = nullptr; // not owned
    Texture* texture = nullptr;      // "POPUPWIN", held while open
    Button2D ok_button, cancel_button;
    Font2D* font = nullptr; // not owned
    char* text = nullptr;   // owned, text_capacity + 1 bytes

    PopUpWin2D() = default;
    ~PopUpWin2D() { destroy(); }
    PopUpWin2D(const PopUpWin2D&) = delete;
    PopUpWin2D& operator=(const PopUpWin2D&) = delete;

    void create(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t has_cancel,
                const BmpRes* sprites, Font2D* font, uint8_t has_ok, int16_t text_capacity);
    void destroy();
    // At most text_capacity characters.
    void set_text(const char* text);
    void set_font(Font2D* font);
    void set_x(int16_t x);
    void set_y(int16_t y);
    // The width (height) given, the window centred on the screen that way.
    void centre_x(int16_t width);
    void centre_y(int16_t height);
    // As high as the wrapped text plus 80, centred vertically.
    void fit_to_text();
    void open();
    void close();
    bool is_open() const { return flags & 1; }
    // 1 OK, -1 Cancel, 2 a left press or release inside, else 0.
    int handle_mouse();
    // flags: 1 the frame and buttons, 4 the text and the buttons' labels.
    void draw(int layer, uint8_t flags);

private:
    void place_buttons();
    void take_texture();
};
