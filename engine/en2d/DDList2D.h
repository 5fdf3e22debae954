// The drop-down list: a header showing the chosen entry (or a text of the
// caller's), arrow buttons that open and close a list box under it, a
// scroll bar when there are more entries than rows, wheel and page keys,
// and keyboard control through the focus ring. Entries are texts of at
// most 32 characters in a fixed number of slots; entry files are read
// line by line.
#pragma once

#include "en/KeyFocusChain.h"
#include "en2d/Widget2D.h"

#include <cstdint>

class BmpRes;
class Button2D;
class Filetxt;
class ScrollBar2D;

struct DDListSides
{
    int16_t left = 0, right = 0, top = 0, bottom = 0;
};

class DDList2D : public Widget2D
{
public:
    static constexpr int item_size = 33; // 32 characters and the terminator

    uint8_t ready = 0;
    uint8_t laid_out = 0;
    DDListSides header;
    DDListSides list_box;                   // -1: from the header, by layout
    const BmpRes* header_sprites = nullptr; // not owned
    char header_sprite[32] = {};            // empty: a frame panel
    const BmpRes* list_sprites = nullptr;   // not owned
    char list_sprite[32] = {};
    ScrollBar2D* scroll_bar = nullptr; // owned
    Button2D* close_button = nullptr;  // owned, shown while open
    Button2D* open_button = nullptr;   // owned, shown while closed
    char* items = nullptr;             // owned, capacity slots of item_size
    int32_t button_width = 0;
    int32_t row_height = 0;
    int32_t text_width = 0;
    uint32_t text_colour = 0, highlight_colour = 0; // 0xAARRGGBB
    int16_t item_count = 0;                         // the slot add_item fills next
    int16_t visible_rows = 0, max_visible_rows = 0, capacity = 0;
    int16_t selected = 0; // -1 shows custom_text
    int16_t hover_row = 0;
    int32_t margin_x = 0, margin_y = 0;
    int32_t button_offset_x = 0, button_offset_y = 0;
    uint8_t button_right = 0; // 1 buttons and bar on the right
    int8_t align = 0;         // 0 left, 1 centred, 2 right
    uint8_t is_open = 0;
    uint8_t focused = 0;
    uint8_t focus_listed = 0;
    KeyFocusReceiver focus_receiver;
    char key[33] = {};
    char custom_text[33] = {};

    DDList2D();
    ~DDList2D() override;
    DDList2D(const DDList2D&) = delete;
    DDList2D& operator=(const DDList2D&) = delete;

    int setup(int16_t x, int16_t y, int16_t width, int16_t height, int16_t rows, int16_t slots,
              int8_t alignment, int32_t offset_x, int32_t offset_y, int32_t grow_x, int32_t grow_y,
              const BmpRes* head_sprites, const char* head_sprite, uint32_t highlight,
              uint32_t text, uint8_t on_right, int16_t list_left, int16_t list_top,
              int16_t list_right, int16_t list_bottom, const BmpRes* box_sprites,
              const char* box_sprite);
    int destroy();
    ScrollBar2D* create_scroll_bar(const BmpRes* track_sprites, const char* track_sprite,
                                   const BmpRes* thumb_sprites, const char* thumb_idle,
                                   const char* thumb_pressed, const char* thumb_hover,
                                   const char* thumb_disabled);
    // The buttons given are owned from then on.
    void set_close_button(Button2D* button);
    void set_open_button(Button2D* button);
    void layout();
    void set_rows(int16_t rows, int16_t slots);
    void set_capacity(int16_t slots);
    int add_item(const char* text);
    void clear_items();
    int set_key(const char* name);
    int append_items(Filetxt& file, uint8_t check_key);
    int load_items(Filetxt& file, uint8_t check_key);
    void set_text(const char* text);
    void open();
    void close();
    int handle_mouse(int key1, int key2, int8_t joystick_control, int allow_right, int select_only,
                     int held, int suspend);
    int draw(int layer, uint8_t flags);
    int draw_list(int layer, uint8_t flags);
    void move(int16_t x, int16_t y, int ignored1, int ignored2, uint8_t relative);
    int release_capture();
    void take_focus();
    void drop_focus();
    void set_focus_listed(uint8_t on);
    static void on_focus_event(void* list, int32_t type, intptr_t key_code, intptr_t key_data);

    // Slot n's text (empty out of range).
    const char* item(int32_t n) const;

private:
    void clear_fields();
    void free_items();
    void make_items(int16_t slots);
    void place_button(Button2D* button);
    // The first entry shown: the bar's value while scrolling is on.
    int32_t first_entry() const;
    bool scrolling() const;
    // A list box or header without its button column.
    void text_column(const DDListSides& s, int32_t& left, int32_t& right) const;
    void draw_entry(int layer, const char* text, int32_t left, int32_t top, int32_t right,
                    int32_t bottom);
    // Reads the key line and the count; false when the key does not match.
    bool read_head(Filetxt& file, uint8_t check_key, int32_t& n);
};
