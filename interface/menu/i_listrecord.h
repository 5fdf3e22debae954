// List rows: each row is a small dialog of its own inside a list's scrolling
// group. ListRecord is the base: its place in the list, the odd-row look and
// the size it was made with. NamedRecord is the ready-made row of a picture
// and a text from a table of 512-character slots (row i shows slot i); a
// click on its picture reports the row to its owner.
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

// A row's callbacks get the row's owner (the last non-null tick context)
// and the 1-based row number.
using RowClickFn = void (*)(void* owner, int32_t row);
using RowSelectedFn = bool (*)(void* owner, int32_t row);

// A callback bound to an operation of the owner's own class.
template <class Owner, void (Owner::*F)(int32_t)> void row_click(void* owner, int32_t row)
{
    (static_cast<Owner*>(owner)->*F)(row);
}
template <class Owner, bool (Owner::*F)(int32_t)> bool row_selected(void* owner, int32_t row)
{
    return (static_cast<Owner*>(owner)->*F)(row);
}

class ListRecord : public Menu
{
public:
    static constexpr int32_t max_width = 1024;
    static constexpr uint32_t style_odd_look = 0x1;

    int32_t index = 0; // the row's place in its list, 0 first; fixed once made
    uint32_t style = 0;
    uint32_t alt_look_control = 0; // its picture set alternates between rows
    int32_t width = 0, height = 0; // the row dialog's size as create saw it

    // Reads the size of the row's dialog (made first by the row class).
    bool create(uint32_t parent) override;
    void release() override;
    virtual void set_index(int32_t n) { index = n; }
    // Relative: grows by value (nothing for 0 or less); absolute: the value.
    // Clamped to 0..1024, the height kept.
    virtual void set_width(int32_t value, bool relative);
    virtual void restore_width() { set_width(width, false); }
    virtual void set_height(int32_t value, bool relative);
    virtual void restore_height() { set_height(height, false); }

    // ORs the bits in and applies the odd-row look.
    void set_style(uint32_t bits);
    void set_position(int32_t x, int32_t y);
    // (0, 0) when the row's dialog is gone.
    void get_size(int32_t& w, int32_t& h) const;
    void set_size(int32_t w, int32_t h);

protected:
    // The width or height rule on one object (axis 0 or 1).
    static void resize_axis(uint32_t control, int axis, int32_t value, bool relative);
    // A row class's dialog from its description name: false without a name,
    // and false after a release when nothing was made.
    bool create_row_dialog(const char* name, uint32_t parent);
    // The control of the dialog named by the description name and a suffix.
    uint32_t named_control(const char* name, const char* suffix) const;
};

class NamedRecord : public ListRecord
{
public:
    static constexpr int32_t text_size = 512;
    static constexpr int32_t slot_count = 256; // the tables' slots: rows past them show nothing
    using TextSlot = char[text_size];

    void* owner = nullptr;
    RowClickFn on_click = nullptr;
    RowSelectedFn is_selected = nullptr;
    const TextSlot* texts = nullptr;
    const char* dialog_name = nullptr; // controls: the name + "Texture" and + "Text"
    uint32_t texture_control = 0, text_control = 0;

    void set_dialog_name(const char* name) { dialog_name = name; }
    void set_user_data(const TextSlot* table) { texts = table; }

    bool create(uint32_t parent) override;
    void release() override;
    // A null context keeps the owner and the text.
    void tick(void* context) override;
    void process() override;
    const char* get_text() const;
};
