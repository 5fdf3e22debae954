// Dialog object kind 4: a text view that scrolls. Seven parts owned by
// value: the text, a vertical and a horizontal slider and four arrow
// buttons (up, down, left, right). Bars and buttons show only when the
// text is larger than the view; sliders and scroll offset follow each other.
#pragma once

#include "dialog/DialogSlider.h"
#include "en2d/DialogText.h"

class DialogTextScroll : public DialogObject
{
public:
    static constexpr int32_t kind_text_scroll = 4;
    static constexpr int part_count = 7;
    enum Part : int32_t
    {
        part_none = 0,
        part_text = 1,
        part_vbar = 2,
        part_hbar = 3,
        part_up = 4,
        part_down = 5,
        part_left = 6,
        part_right = 7,
    };

    DialogText text;
    DialogSlider vbar;
    DialogSlider hbar;
    DialogObject up;
    DialogObject down;
    DialogObject left;
    DialogObject right;
    int32_t order[part_count] = {1, 2, 3, 4, 5, 6, 7}; // drawn first .. hit first
    int32_t hover = 0;
    int32_t pressed[3] = {};
    int32_t focus = 0;
    float scroll[2] = {}; // 0 or negative
    int32_t vbar_width = 0;
    int32_t hbar_height = 0;
    int32_t side_button_width = 0;
    int32_t end_button_height = 0;

    DialogTextScroll();
    ~DialogTextScroll() override;

    void create(const DialogDesc& desc, uint32_t top_left, uint32_t bottom_right) override;
    void reset() override;
    void set_desc(const DialogDesc& desc) override;
    void draw() override;
    bool on_mouse_move(const KeyStateEvent& e) override;
    bool on_wheel(const KeyStateEvent& e) override;
    bool on_mouse_down(const KeyStateEvent& e) override;
    bool on_mouse_up(const KeyStateEvent& e) override;
    bool on_key_down(const KeyStateEvent& e) override;
    bool on_key_up(const KeyStateEvent& e) override;
    bool on_char(const KeyStateEvent& e) override;
    void clear_zones() override;
    void release_button(int button) override;
    void release_all_buttons() override;
    void clear_events(int button) override;
    void clear_all_events() override;
    void clear_focus() override;
    void on_flags_changed(uint32_t changed) override;
    void relayout() override;

    // Forwarded to the text part; none re-lays the object out.
    void set_text(const char* s) { text.set_text(s); }
    void set_text_res(const char* section, const char* key) { text.set_text_res(section, key); }
    void set_int(int32_t value, int style) { text.set_int(value, style); }
    void set_money(float value, int style) { text.set_money(value, style); }
    const char* get_text() const { return text.get_text(); }
    void set_active_set(uint32_t n) { text.set_active_set(n); }
    uint32_t active_set() const { return text.get_active_set(); }
    void set_font_by_name(const char* font_name) { text.set_font_by_name(font_name); }
    void set_font_name(uint32_t set, const char* font_name) { text.set_font_name(set, font_name); }
    const char* font_name(uint32_t set) const { return text.font_name(set); }
    void set_colour(uint32_t colour) { text.set_colour(colour); }
    void set_colour_at(uint32_t set, uint32_t colour) { text.set_colour_at(set, colour); }
    uint32_t colour_at(uint32_t set) const { return text.colour_at(set); }
    TextBlockPoint measure(int32_t w, int32_t h) const { return text.measure(w, h); }
    void set_line_limit(uint32_t n) { text.set_line_limit(n); }
    void set_byte_limit(uint32_t n) { text.set_byte_limit(n); }
    void set_timer(uint32_t ms) { text.set_timer(ms); }
    void set_spacing(int32_t x, int32_t y) { text.set_spacing(x, y); }
    TextBlockPoint spacing() const { return text.spacing(); }

    // Stores and re-lays out when either number differs.
    void set_scroll(float x, float y);
    void scroll_for_part(int32_t n);
    void move_part(int32_t n, int32_t position);
    // Part n (1..7), or none.
    DialogObject* part(int32_t n);
    // The text's view: the rectangle less the active bars; x2, y2 exclusive.
    DialogRect view_rect() const;
};
