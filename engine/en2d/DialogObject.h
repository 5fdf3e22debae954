// Base of every dialog object kind: a rectangle placed in its parent, with
// a flag word, button state words, state images, help texts and a sound
// group, and the operations the dialog manager calls through the table.
#pragma once

#include "en/KeyState.h"
#include "ilib/TextCollection.h"

#include <cstdint>

struct DialogDesc;
class BitmapInfo2;
class Texture;

// Screen rectangle of a dialog object: x2 and y2 exclusive.
struct DialogRect
{
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// One state image: a shared, counted bitmap entry drawn over a rectangle,
// or a whole texture of its own (a preview's target).
class DialogImage
{
public:
    BitmapInfo2* entry = nullptr; // held with a use count; none when the name was not found
    Texture* texture = nullptr;   // held with a reference; then no entry
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;

    DialogImage() = default;
    ~DialogImage() { release(); }
    DialogImage(const DialogImage&) = delete;
    DialogImage& operator=(const DialogImage&) = delete;

    void release();
    // Releases the old entry and takes the named one; false when not found.
    bool set(const char* name, bool table_only);
    // Drops the entry: the entry is shared with every object showing that
    // picture, and its rectangle is a piece of an atlas.
    void set_texture(Texture* texture);
    const char* entry_name() const;
    void place(uint32_t top_left, uint32_t bottom_right);
    void draw() const;
};

// A nine-piece frame; pieces in keypad order, piece n named base + "_n".
class DialogFrameImage
{
public:
    static constexpr int piece_count = 9;

    const char* base_name = nullptr; // pooled
    DialogImage pieces[piece_count]; // index 0 = piece 1 (bottom-left)

    bool set(const char* name, bool table_only);
    const char* name() const { return base_name; }
    void layout(uint32_t top_left, uint32_t bottom_right, uint32_t left_top, uint32_t right_bottom);
    void draw() const;
};

class DialogObject
{
public:
    static constexpr int32_t kind_object = 1;
    static constexpr int state_normal = 0;
    static constexpr int state_over = 1;
    static constexpr int state_hold = 2;
    static constexpr int state_disable = 3;

    static constexpr uint32_t default_flags = 0x062002F6;
    static constexpr uint32_t flag_shown = 0x2;
    static constexpr uint32_t flag_enabled = 0x4;
    static constexpr uint32_t flag_parent_shown = 0x10;
    static constexpr uint32_t flag_parent_enabled = 0x20;
    static constexpr uint32_t flag_bitmap_res = 0x40;
    static constexpr uint32_t flag_text_res = 0x80;
    static constexpr uint32_t flag_crop_child = 0x400;
    static constexpr uint32_t flag_block_input = 0x800;
    static constexpr uint32_t flag_mouse = 0x1000;
    static constexpr uint32_t flag_move_x = 0x2000;
    static constexpr uint32_t flag_move_y = 0x4000;
    static constexpr uint32_t flag_size_x = 0x8000;
    static constexpr uint32_t flag_size_y = 0x10000;
    static constexpr uint32_t flag_keyboard = 0x20000;
    static constexpr uint32_t flag_focus = 0x40000;
    static constexpr uint32_t flag_help = 0x1000000;
    static constexpr uint32_t flag_sound = 0x2000000;

    // Button state word groups (each holds the zone bits of its event).
    static constexpr uint32_t bits_pressed = 0x0000000F;
    static constexpr uint32_t bits_released = 0x000000F0;
    static constexpr uint32_t bits_held = 0x00000F00;
    static constexpr uint32_t bits_reserved = 0x0000F000;
    static constexpr uint32_t bits_double = 0x000F0000;
    static constexpr uint32_t bits_quick = 0x00F00000;
    static constexpr uint32_t bits_long = 0x0F000000;
    static constexpr uint32_t bits_events = 0x0FFFF0FF;
    static constexpr uint32_t bits_kept = 0xF0000F00;
    static constexpr uint32_t double_press_ms = 300;
    static constexpr uint32_t quick_click_ms = 230;
    static constexpr uint32_t long_press_ms = 300;

    static constexpr const char* default_sound_group = "DEFAULT_SOUND_GROUP";

    int32_t kind = kind_object;
    const char* name = nullptr; // pooled, not owned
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
    int16_t border[4] = {}; // left, top, right, bottom
    uint32_t texture_set = 0;
    TextCollection::Entry* help_entries[4] = {};
    char* help_texts[4] = {};
    DialogImage* images[4][2] = {};
    DialogFrameImage* frames[4][2] = {};
    const char* sound_group = nullptr;

    DialogObject();
    // Frees what the base owns; kinds free theirs in their own destructors.
    virtual ~DialogObject();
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
    // Clears the events of every object a pointer event marked since the
    // last clear: the same end as the root's clear_all_events, without a
    // walk through every dialog the menus hold.
    static void clear_marked_events();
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

    // Ids
    int32_t get_kind() const { return kind; }
    const char* get_name() const { return name; }
    void set_ids(uint32_t new_id, uint32_t parent, uint32_t slot);
    void set_id(uint32_t new_id) { id = new_id; }
    void set_parent(uint32_t parent, uint32_t slot);
    uint32_t get_id() const { return id; }
    uint32_t get_parent_id() const { return parent_id; }
    uint32_t get_child_slot() const { return child_slot; }
    void bring_to_front();

    // Flags
    void set_flags(uint32_t bits, bool on);
    void set_flags_on(uint32_t bits);
    void clear_flags(uint32_t bits);
    bool has_flags(uint32_t bits) const { return (flags & bits) != 0; }
    uint32_t get_flags() const { return flags; }
    void show() { set_flags(flag_shown | flag_enabled, true); }
    void hide() { set_flags(flag_shown | flag_enabled, false); }
    void set_shown_only() { set_flags(flag_shown, true); }
    void clear_shown_only() { set_flags(flag_shown, false); }
    void enable() { set_flags(flag_enabled, true); }
    void disable() { set_flags(flag_enabled, false); }
    void set_shown_enabled(bool on);
    void set_shown_flag(bool on) { set_flags(flag_shown, on); }
    void set_enabled_flag(bool on) { set_flags(flag_enabled, on); }
    void set_parent_shown(bool on) { set_flags(flag_parent_shown, on); }
    void set_parent_enabled(bool on) { set_flags(flag_parent_enabled, on); }
    bool is_shown() const { return (flags & 0x12) == 0x12; }
    bool is_enabled() const { return (flags & 0x24) == 0x24; }
    bool is_active() const { return is_shown() && is_enabled(); }
    void set_mouse_flag() { set_flags_on(flag_mouse); }
    void clear_mouse_flag() { clear_flags(flag_mouse); }
    void set_keyboard_flag() { set_flags_on(flag_keyboard); }
    void clear_keyboard_flag() { clear_flags(flag_keyboard); }
    bool is_mouse_sensitive() const { return is_enabled() && (flags & 0x21000) != 0; }
    bool is_keyboard_active() const { return is_enabled() && (flags & flag_keyboard) != 0; }
    void set_block_input(bool on) { set_flags(flag_block_input, on); }
    bool blocks_input() const { return (flags & 0x824) == 0x824; }

    // Options
    void set_options(uint32_t bits, bool on);
    void set_options_on(uint32_t bits);
    void clear_options(uint32_t bits);
    uint32_t get_options() const { return options; }
    void set_option_flag1(bool on) { set_options(0x1, on); }
    bool state_bit() const { return (options & 0x1) != 0; }

    // Geometry; every setter re-lays the object out.
    void set_geometry(uint32_t new_align, uint32_t top_left, uint32_t bottom_right, int32_t x,
                      int32_t y, int32_t w, int32_t h, uint32_t left_top, uint32_t right_bottom);
    void set_align(uint32_t word);
    uint32_t get_align() const { return align; }
    void set_anchor(uint32_t top_left, uint32_t bottom_right);
    void get_anchor(uint32_t& top_left, uint32_t& bottom_right) const;
    void set_position(int32_t x, int32_t y);
    void get_position(int32_t& x, int32_t& y) const;
    void set_size(int32_t w, int32_t h);
    void get_size(int32_t& w, int32_t& h) const;
    void set_border(uint32_t left_top, uint32_t right_bottom);
    void get_border(uint32_t& left_top, uint32_t& right_bottom) const;
    void get_screen_rect(uint32_t& top_left, uint32_t& bottom_right) const;

    // Images, frames, texts, sound
    void set_state_textures(uint32_t set, const char* normal, const char* over, const char* hold,
                            const char* disable);
    void set_state_frames(uint32_t set, const char* normal, const char* over, const char* hold,
                          const char* disable);
    void get_state_images(uint32_t set, const char* out[4]) const;
    void get_state_frames(uint32_t set, const char* out[4]) const;
    void set_texture(const char* texture_name);
    void set_disable_texture(const char* texture_name);
    void set_frame(const char* frame_name);
    void set_image(uint32_t set, Texture* texture);
    void set_over_image(uint32_t set, Texture* texture);
    void set_hold_image(uint32_t set, Texture* texture);
    void set_disable_image(uint32_t set, Texture* texture);
    // The names the interface calls them by: picture n is the normal image
    // of set n given directly (none removes it); by name it is the normal
    // image of set 0 from the bitmap entries (an empty name removes it); the
    // over images of a set are its four state frames.
    void set_picture(uint32_t n, Texture* image) { set_image(n, image); }
    void set_picture_by_name(const char* picture_name) { set_texture(picture_name); }
    void get_over_images(uint32_t set, const char* out[4]) const { get_state_frames(set, out); }
    void set_active_texture_set(uint32_t n) { texture_set = n > 1 ? 1 : n; }
    uint32_t get_active_texture_set() const { return texture_set; }
    void set_text_res(const char* section, const char* key) { set_help_text(0, section, key); }
    void set_text_res2(const char* section, const char* key) { set_help_text(1, section, key); }
    void set_text_res3(const char* section, const char* key) { set_help_text(2, section, key); }
    void set_text_res4(const char* section, const char* key) { set_help_text(3, section, key); }
    void set_sound_group(const char* group) { sound_group = group; }
    void play_event_sound() const;
    void place_image(DialogImage& image) const;
    void place_frame(DialogFrameImage& frame) const;

    // Mouse queries: each switches the mouse flag on first.
    bool left_pressed();
    bool left_released();
    bool left_held();
    bool left_reserved();
    bool left_double_press();
    bool left_quick_click();
    bool left_long_press();
    bool right_pressed();
    bool right_released();
    bool right_held();
    bool right_reserved();
    bool right_double_press();
    bool right_quick_click();
    bool right_long_press();
    bool middle_pressed();
    bool middle_released();
    bool middle_held();
    bool middle_reserved();
    bool middle_double_press();
    bool middle_quick_click();
    bool middle_long_press();
    bool is_left_pressed() { return left_pressed(); }
    bool is_right_pressed() { return right_pressed(); }
    bool is_middle_pressed() { return middle_pressed(); }
    bool is_left_held() { return left_held(); }
    bool is_right_held() { return right_held(); }
    bool is_middle_held() { return middle_held(); }
    uint32_t left_press_time() const { return press_time[0]; }
    uint32_t right_press_time() const { return press_time[1]; }
    uint32_t middle_press_time() const { return press_time[2]; }
    bool left_held_long() { return left_held_for(quick_click_ms); }
    bool right_held_long() { return right_held_for(quick_click_ms); }
    bool middle_held_long() { return middle_held_for(quick_click_ms); }
    bool left_held_for(uint32_t ms) { return held_for(0, ms); }
    bool right_held_for(uint32_t ms) { return held_for(1, ms); }
    bool middle_held_for(uint32_t ms) { return held_for(2, ms); }
    bool mouse_over();

    // Counts the changes of what the help target reads: the shown, input-
    // blocking and help bits, the pointer zones, and the objects and their
    // order. While it stands, the last walk's answer stands too.
    static uint32_t help_serial() { return help_serial_; }
    static void note_help_change() { ++help_serial_; }
    static constexpr uint32_t help_bits =
        flag_shown | flag_parent_shown | flag_block_input | flag_help;

    // The bits of a group of a button's word; false unless mouse-sensitive.
    bool query(int button, uint32_t mask);

protected:
    // Base reset's step 3 and 4: images, frames and help texts go.
    void free_owned();
    void set_image_by_name(DialogImage*& image, const char* image_name);
    void set_frame_by_name(DialogFrameImage*& frame, const char* frame_name);
    void set_state_image(DialogImage*& image, Texture* texture);
    void set_help_text(int n, const char* section, const char* key);
    // The zone bits for a pointer inside the rectangle.
    uint32_t zone_bits(int32_t x, int32_t y) const;
    bool held_for(int button, uint32_t ms);
    // A query that plays the event sound first.
    bool sound_query(int button, uint32_t mask);
    // Whether the left button is held anywhere under the dialogs' root.
    static bool root_left_held();

private:
    // Notes the object for clear_marked_events once its event bits are set.
    void mark_events();
    // An object that goes leaves the list.
    void unmark_events();
    bool events_marked = false;
    // The pointer zones, noting a change of the four the help target reads.
    void set_zones(uint32_t z);
    static uint32_t help_serial_;
};
