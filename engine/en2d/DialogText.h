// Dialog object kind 3: a text block laid into the object's rectangle, with
// two text styles (font entry and colour) of which one is active. Its text
// is literal or taken from the text resources by section and key; with the
// "keyboard" flag it is an editable field.
#pragma once

#include "en2d/DialogObject.h"
#include "en2d/TextBlock.h"

class DialogFontEntry;

class DialogText : public DialogObject
{
public:
    static constexpr int32_t kind_text = 3;

    uint32_t active_set = 0;
    uint32_t colours[2] = {0xFF000000, 0xFF000000};
    DialogFontEntry* fonts[2] = {};
    TextCollection::Entry* text_entry = nullptr;
    TextBlock block;

    DialogText();
    ~DialogText() override;

    void reset() override;
    void set_desc(const DialogDesc& desc) override;
    void get_desc(DialogDesc& desc) const override;
    void draw() override;
    bool on_mouse_move(const KeyStateEvent& e) override;
    bool on_mouse_down(const KeyStateEvent& e) override;
    bool on_key_down(const KeyStateEvent& e) override;
    bool on_key_up(const KeyStateEvent& e) override;
    bool on_char(const KeyStateEvent& e) override;
    void on_flags_changed(uint32_t changed) override;
    void relayout() override;

    void set_text(const char* text);
    void set_text_res(const char* section, const char* key);
    void set_int(int32_t value, int style);
    void set_money(float value, int style);
    const char* get_text() const { return block.text(); }
    TextBlockPoint get_text_extent() const { return block.extent(); }
    TextBlockPoint measure(int32_t w, int32_t h) const { return block.measure(w, h); }

    void set_active_set(uint32_t n);
    uint32_t get_active_set() const { return active_set; }
    void set_colour_at(uint32_t set, uint32_t colour);
    // Sets above 1 do not exist: setters ignore them, getters answer none.
    uint32_t colour_at(uint32_t set) const { return set < 2 ? colours[set] : 0; }
    void set_colour(uint32_t colour);
    void set_font_name(uint32_t set, const char* font_name);
    void set_font_by_name(const char* font_name) { set_font_name(0, font_name); }
    const char* font_name(uint32_t set) const;

    int16_t line_height() const { return block.line_height(); }
    int16_t space_width() const { return block.space_width(); }
    void set_spacing(int32_t x, int32_t y) { block.set_spacing(x, y); }
    TextBlockPoint spacing() const { return block.spacing(); }
    void set_line_limit(uint32_t n) { block.set_line_limit(n); }
    void set_byte_limit(uint32_t n) { block.set_byte_limit(n); }
    uint32_t cursor() const { return block.cursor(); }
    uint32_t anchor() const { return block.anchor(); }
    uint32_t index_at(int32_t x, int32_t y) const { return block.index_at(x, y); }
    TextBlockPoint point_of(uint32_t index) const { return block.point_of(index); }
    void set_timer(uint32_t ms) { block.set_timer(ms); }

private:
    void apply_active_set();
    TextBlockPoint box_point(const KeyStateEvent& e) const
    {
        return {e.x - rect.x1, e.y - rect.y1};
    }
};
