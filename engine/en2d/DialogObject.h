// Base of every dialog object kind: a rectangle placed in its parent, with
// a flag word, button state words, state images, help texts and a sound
// group, and the operations the dialog manager calls through the table.
#pragma once

#include "en/KeyState.h"
#include "ilib/TextCollection.h"

#include <cstdint>

struct DialogDesc;
class DialogImage;
class DialogFrameImage;

// Screen rectangle of a dialog object: x2 and y2 exclusive.
struct DialogRect
{
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class DialogObject
{
public:
    static constexpr uint32_t default_flags = 0x062002F6;
    static constexpr uint32_t flag_shown = 0x2;
    static constexpr uint32_t flag_enabled = 0x4;
    static constexpr uint32_t flag_parent_shown = 0x10;
    static constexpr uint32_t flag_parent_enabled = 0x20;
    static constexpr uint32_t flag_text_res = 0x80;
    static constexpr uint32_t flag_block_input = 0x800;
    static constexpr uint32_t flag_mouse = 0x1000;
    static constexpr uint32_t flag_keyboard = 0x20000;
    static constexpr uint32_t flag_focus = 0x40000;

    int32_t kind = 1;
    const char* name = nullptr;
    uint32_t id = 0;
    uint32_t parent_id = 0;
    uint32_t child_slot = 0;
    uint32_t flags = default_flags;
    uint32_t zones = 0;
    uint32_t buttons[3] = {};
    uint32_t press_time[3] = {};
    uint32_t long_press_start[3] = {};
    uint32_t options = 0;
    uint32_t align = 0x55;
    DialogRect rect;
    DialogRect anchor;
    int32_t offset[2] = {};
    int32_t size[2] = {};
    int16_t border[4] = {};
    uint32_t texture_set = 0;
    TextCollection::Entry* help_entries[4] = {};
    char* help_texts[4] = {};
    DialogImage* images[4][2] = {};
    DialogFrameImage* frames[4][2] = {};
    const char* sound_group = nullptr;

    DialogObject() = default;
    virtual ~DialogObject() = default;
    DialogObject(const DialogObject&) = delete;
    DialogObject& operator=(const DialogObject&) = delete;

    // The table, in slot order.
    virtual void create(const DialogDesc& desc, uint32_t top_left, uint32_t bottom_right);
    virtual void reset();
    virtual void set_desc(const DialogDesc& desc);
    virtual void get_desc(DialogDesc& desc) const;
    virtual bool wants_keyboard() const;
    virtual void draw();
    virtual bool on_mouse_move(const KeyStateEvent& e);
    virtual bool on_wheel(const KeyStateEvent& e);
    virtual bool on_mouse_down(const KeyStateEvent& e);
    virtual bool on_mouse_up(const KeyStateEvent& e);
    virtual bool on_key_down(const KeyStateEvent& e);
    virtual bool on_key_up(const KeyStateEvent& e);
    virtual bool on_char(const KeyStateEvent& e);
    virtual bool has_button_events(int button) const;
    virtual bool has_any_button_events() const;
    virtual void clear_zones();
    virtual void release_button(int button);
    virtual void release_all_buttons();
    virtual void clear_events(int button);
    virtual void clear_all_events();
    virtual void set_focus();
    virtual void clear_focus();
    virtual bool drag(int32_t dx, int32_t dy);
    virtual uint32_t help_target();
    virtual void on_options_changed(uint32_t changed);
    virtual void resize_by(uint32_t left_top, uint32_t right_bottom);
    virtual void move_by(int32_t dx, int32_t dy);
    virtual bool contains_point(int32_t x, int32_t y) const;
    virtual void on_flags_changed(uint32_t changed);
    virtual void relayout();

    int32_t get_kind() const { return kind; }
    const char* get_name() const { return name; }

    // Flags
    void set_flags_on(uint32_t bits);
    void clear_flags(uint32_t bits);
    bool has_flags(uint32_t bits) const { return (flags & bits) != 0; }
    uint32_t get_flags() const { return flags; }
    bool is_shown() const { return (flags & 0x12) == 0x12; }
    bool is_enabled() const { return (flags & 0x24) == 0x24; }
    bool is_keyboard_active() const { return is_enabled() && (flags & flag_keyboard) != 0; }
    bool blocks_input() const { return (flags & 0x824) == 0x824; }

    // Mouse events
    bool is_left_held() const;
    bool is_left_pressed() const;
    bool left_double_press() const;
};
