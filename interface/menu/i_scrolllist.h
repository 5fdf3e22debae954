// Lists of row dialogs inside a window's scrolling group. The owner binds a
// list to controls of its own dialog, gives it a row factory and a row
// count, ticks it with itself as context (each row fills itself from it)
// and runs its process each frame. A list makes each row's dialog once,
// lays the rows out one below the other in the group "STD_Scroll_Space"
// below its parent, scrolls by moving that one group and hides the rows
// outside the window. ScrollList scrolls by its sliders, arrow buttons
// (with auto-repeat) and the mouse wheel; ScrollListB keeps one selected
// row in view; ScrollPanel scrolls one tall control inside a view.
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_menu.h"

#include <cstdint>
#include <vector>

class DialogSlider;

// A new, constructed row for the list; the list creates, releases and
// deletes it.
using RowFactory = ListRecord* (*)(Menu& list);

// What both lists keep of their rows: the factory, every row made (those
// past the count in use stay hidden for reuse), the window and the space
// that moves in it, the arrow buttons and the row pitch.
class ScrollRows : public Menu
{
public:
    RowFactory row_factory = nullptr;
    std::vector<ListRecord*> rows;
    uint32_t parent = 0, space = 0, up_button = 0, down_button = 0;
    int32_t used_rows = 0;                 // the rows in use
    int32_t row_width = 0, row_height = 0; // of the row made last: the pitch
    // The last non-null tick context: a row that scrolls into the window
    // fills itself from it before it is drawn.
    void* tick_context = nullptr;
    bool ticking = false;
    // Rows 0 .. filled_rows - 1 were ticked since they came into use; the
    // others fill themselves at the next tick wherever they lie.
    int32_t filled_rows = 0;

    ~ScrollRows() override;

    int32_t row_count() const { return used_rows; }
    // Row i, a hidden spare one too.
    bool get_row(int32_t i, ListRecord*& out) const;
    void show_up_button() { show_control(up_button); }
    void hide_up_button() { hide_control(up_button); }
    void show_down_button() { show_control(down_button); }
    void hide_down_button() { hide_control(down_button); }
    // The list's own flag and its window.
    void show() override;
    void hide() override;

protected:
    // The factory and the controls; the space is found below the window.
    void bind(RowFactory factory, uint32_t parent_group, uint32_t up, uint32_t down);
    // Unbound, every row released and deleted, and the base released.
    void release_rows();
    // One more row in use: a spare one, or a new one from the factory made
    // in the space below the others.
    void add_one(bool odd_look);
    void remove_one();
    // The rows in use inside the window [-y - pitch, -y + height] shown,
    // the others hidden; one that enters the window is ticked.
    void show_rows_in_window(int32_t y, int32_t window);
    // The rows in use inside the window and those new in use, each with
    // the context.
    void tick_rows(void* context);
    // Not hidden by the layout for lying outside the window.
    static bool in_window(const ListRecord& row);
};

class ScrollList : public ScrollRows
{
public:
    static constexpr uint32_t style_vertical_bar = 0x1;   // shows and hides its vertical controls
    static constexpr uint32_t style_horizontal_bar = 0x2; // the same for the horizontal ones
    static constexpr uint32_t style_odd_rows = 0x10;      // new rows take the odd-row look
    static constexpr uint32_t repeat_after_ms = 330;
    static constexpr uint32_t repeat_every_ms = 50;
    static constexpr uint32_t repeat_gap_ms = 100; // a longer pause restarts the repeat

    uint32_t style = 0;
    uint32_t vslider = 0;
    uint32_t hslider = 0, left_button = 0, right_button = 0;
    uint8_t vslider_hidden = 0;
    int32_t vslider_width = 0;
    uint8_t widened = 0;

    ScrollList() = default;
    ~ScrollList() override;

    bool init(RowFactory factory, uint32_t parent_group, uint32_t vertical, uint32_t up,
              uint32_t down, uint32_t horizontal, uint32_t left, uint32_t right);
    // Releases, deletes every row ever made and unbinds the list.
    void clear();
    void set_style(uint32_t bits) { style |= bits; }
    void add_row();
    void add_rows(int32_t n);
    void remove_row();
    void remove_rows(int32_t n);
    void set_row_count(int32_t n);
    // Row n at the top.
    void scroll_to_row(int32_t n);
    void relayout();
    // Rows take the place of a vertical slider that is not needed.
    void fit_rows_to_slider();
    void show_slider() { show_control(vslider); }
    void hide_slider() { hide_control(vslider); }
    bool is_dirty() const { return (flags & flag_relayout) != 0; }

    void release() override { clear(); }
    void tick(void* context) override;
    void process() override;

    // The auto-repeat of held arrow buttons, one clock for every list.
    static void reset_repeat_clock();
    static bool repeat_due(uint32_t now);

private:
    // One axis of process: steps the slider by the arrows (and the wheel);
    // true when the list wants laying out again.
    bool scroll_axis(int axis, uint32_t slider, uint32_t minus, uint32_t plus, float step,
                     int32_t wheel);
};

class ScrollListB : public ScrollRows
{
public:
    uint32_t slider = 0;
    int32_t selected = -1; // none

    ScrollListB() = default;
    ~ScrollListB() override;

    bool init(RowFactory factory, uint32_t parent_group, uint32_t slider_control, uint32_t up,
              uint32_t down);
    void clear();
    void add_row();
    void add_rows(int32_t n);
    void remove_row();
    void remove_rows(int32_t n);
    void set_row_count(int32_t n);
    int32_t get_selected() const { return selected; }
    bool selected_row(ListRecord*& out) const;
    bool selected_row_dialog(DialogObject*& out) const;
    // Row n selected; past the last row the last one.
    void select(int32_t n);
    void relayout();
    void show_slider() { show_control(slider); }
    void hide_slider() { hide_control(slider); }

    void release() override { clear(); }
    void tick(void* context) override;
    void process() override;
};

// One tall control (the content) scrolled inside a view by a slider and two
// arrow buttons; a plain object, driven from its owner's update and process.
class ScrollPanel
{
public:
    uint32_t view = 0, content = 0, slider = 0, up_button = 0, down_button = 0;
    float content_height = 0.0f;
    int32_t origin_x = 0, origin_y = 0; // the content's place when bound
    float click_step = 20.0f;           // pixels per arrow click

    void init(uint32_t view_group, uint32_t content_control, uint32_t slider_control, uint32_t up,
              uint32_t down);
    // The content placed by the slider, each frame.
    void step();
    // After the content changed: its height from the control's bottom.
    void fit(uint32_t control);
    void process();
    void clear() {}
};
