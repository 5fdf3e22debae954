/*
 * Turns slider values, clicks, the wheel and row counts into the place of one moving group, and
 * shows the rows that fall inside the window. ScrollRows keeps a pool: rows are made on demand,
 * hidden when the count falls and deleted together in release_rows. In ScrollList the slider value
 * is the state, and relayout derives the group's position from it; in ScrollListB the selected
 * index is the state, and slider and position follow it. Both need init before rows are added,
 * since it binds the factory and the space. ScrollPanel has no rows: process moves its slider and
 * a later step places the content.
 */
#include "menu/i_scrolllist.h"

#include "dialog/DialogManager.h"
#include "dialog/DialogSlider.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* space_name = "STD_Scroll_Space";

// Stamp of the last auto-repeat step, in the milliseconds of game_sys.last_frame_stamp. One value
// serves every list, because repeat_due is only asked for a button that is both held and under the
// mouse.
uint32_t repeat_last = 0;

DialogSlider* slider_of(uint32_t handle)
{
    DialogSlider* s = nullptr;
    return dialog_manager.find_slider(handle, s) ? s : nullptr;
}

// Floats to the 16-bit coordinates of the dialog system, toward zero.
int32_t cut16(float v)
{
    // NaN is the one value unequal to itself and gives 0. The clamp keeps the float inside the
    // range of int32_t, outside which the conversion is undefined; -150.7 becomes -150.
    if (!(v == v))
        return 0;
    return static_cast<int16_t>(static_cast<int32_t>(std::clamp(v, -2.0e9f, 2.0e9f)));
}

// A missing object counts as 0 wide, so callers need no null check of their own.
int32_t width_of(DialogObject* o)
{
    int32_t w = 0, h = 0;
    if (o)
        o->get_size(w, h);
    return w;
}

int32_t height_of(DialogObject* o)
{
    int32_t w = 0, h = 0;
    if (o)
        o->get_size(w, h);
    return h;
}

// Each geometry change lays the whole group out again: only real changes.
void resize(DialogObject* o, int32_t w, int32_t h)
{
    int32_t ow = 0, oh = 0;
    o->get_size(ow, oh);
    if (ow != w || oh != h)
        o->set_size(w, h);
}

void move(DialogObject* o, int32_t x, int32_t y)
{
    int32_t ox = 0, oy = 0;
    o->get_position(ox, oy);
    if (ox != x || oy != y)
        o->set_position(x, y);
}

// Relative, so two calls add twice; fit_rows_to_slider keeps the widened flag to apply it once.
void grow_width(DialogObject* o, int32_t by)
{
    int32_t w = 0, h = 0;
    o->get_size(w, h);
    o->set_size(w + by, h);
}

} // namespace

// ---- ScrollRows

ScrollRows::~ScrollRows()
{
    ScrollRows::release_rows();
}

void ScrollRows::bind(RowFactory factory, uint32_t parent_group, uint32_t up, uint32_t down)
{
    row_factory = factory;
    parent = parent_group;
    up_button = up;
    down_button = down;
    space = find_in(parent, space_name);
}

void ScrollRows::release_rows()
{
    row_factory = nullptr;
    parent = space = up_button = down_button = 0;
    used_rows = 0;
    row_width = row_height = 0;
    tick_context = nullptr;
    filled_rows = 0;
    for (ListRecord* r : rows) {
        r->release();
        delete r;
    }
    rows.clear();
    // The qualified call matters: release is virtual and the lists override it with clear, which
    // calls release_rows again.
    Menu::release();
}

// Rows 0 to used_rows - 1 are in use and any after them are hidden spares. A spare is taken back
// as it stands, with the index, position and look it got when it was made.
void ScrollRows::add_one(bool odd_look)
{
    ListRecord* row = nullptr;
    if (used_rows < static_cast<int32_t>(rows.size())) {
        row = rows[static_cast<size_t>(used_rows)];
    } else if (row_factory) {
        row = row_factory(*this);
        if (row) {
            row->create(space);
            // The size has to be read before the position is set, since the row's height is the
            // pitch: row 5 of height 30 goes to y = 150. Rows are therefore expected to share one
            // height.
            row->get_size(row_width, row_height);
            row->set_index(used_rows);
            row->set_position(0, static_cast<int16_t>(used_rows * row_height));
            if (odd_look)
                row->set_style(ListRecord::style_odd_look);
            rows.push_back(row);
        }
    }
    if (row)
        row->show();
    // Counted even when the factory gave no row, so used_rows can exceed rows.size(); this is why
    // the loops over the rows test both bounds.
    ++used_rows;
}

void ScrollRows::remove_one()
{
    if (used_rows <= 0)
        return;
    --used_rows;
    // The row leaving use no longer counts as filled, so when it is taken back tick_rows fills it
    // again, even outside the window.
    filled_rows = std::min(filled_rows, used_rows);
    if (used_rows < static_cast<int32_t>(rows.size()))
        rows[static_cast<size_t>(used_rows)]->hide();
}

bool ScrollRows::get_row(int32_t i, ListRecord*& out) const
{
    out = i >= 0 && i < static_cast<int32_t>(rows.size()) ? rows[static_cast<size_t>(i)] : nullptr;
    return out != nullptr;
}

// A row's own dialog is shown or hidden: it does not come to the front, it
// only leaves and enters the window.
void ScrollRows::show_rows_in_window(int32_t y, int32_t window)
{
    for (int32_t i = 0; i < used_rows && i < static_cast<int32_t>(rows.size()); ++i) {
        ListRecord* row = rows[static_cast<size_t>(i)];
        DialogObject* o = object_of(row->dialog);
        if (!o)
            continue;
        int32_t rx = 0, ry = 0;
        o->get_position(rx, ry);
        // y is the place of the space, zero or negative when scrolled. With y = -150, a window of
        // 200 and a pitch of 30, rows placed from 120 to 350 stay shown, which is rows 4 to 11;
        // the pitch on the upper side keeps a row that is partly scrolled out.
        if (ry < -y - row_height || ry > -y + window) {
            o->hide();
        } else {
            // Must be read before show, which would make every row look as if it had been in the
            // window already.
            const bool entering = !o->has_flags(DialogObject::flag_shown);
            o->show();
            // Rows outside the window were not ticked: this one shows what
            // it holds now, not what it held when it left.
            if (entering && tick_context && !ticking) {
                // A row's tick may lead back to a layout of this list; the flag stops that inner
                // layout from ticking rows again.
                ticking = true;
                row->tick(tick_context);
                ticking = false;
            }
        }
    }
}

bool ScrollRows::in_window(const ListRecord& row)
{
    // A row without a dialog is never laid out: it counts as inside.
    const DialogObject* o = object_of(row.dialog);
    return !o || o->has_flags(DialogObject::flag_shown);
}

void ScrollRows::tick_rows(void* context)
{
    // A null tick keeps the owner, as the rows themselves do, and fills
    // nothing.
    if (context)
        tick_context = context;
    // Held over the whole pass, so a layout started by a row's tick does not tick entering rows
    // from inside this loop.
    ticking = true;
    for (int32_t i = 0; i < used_rows && i < static_cast<int32_t>(rows.size()); ++i) {
        ListRecord* row = rows[static_cast<size_t>(i)];
        // Rows new in use are ticked wherever they lie, so each has content once; the older ones
        // are only refreshed while shown.
        if (i >= filled_rows || in_window(*row))
            row->tick(context);
    }
    ticking = false;
    if (context)
        filled_rows = used_rows;
}

void ScrollRows::show()
{
    Menu::show();
    show_control(parent);
}

void ScrollRows::hide()
{
    Menu::hide();
    hide_control(parent);
}

// ---- ScrollList

ScrollList::~ScrollList()
{
    ScrollList::clear();
}

void ScrollList::reset_repeat_clock()
{
    repeat_last = 0;
}

bool ScrollList::repeat_due(uint32_t now)
{
    if (now < repeat_last + repeat_every_ms)
        return false;
    // A step that comes slightly late advances the clock by exactly one period, which keeps the
    // rate steady: with the last step at 1000 and now 1060, the clock becomes 1050 and the next
    // step is due at 1100. After a gap of more than 100 ms it restarts from now, so missed steps
    // are not made up in a burst.
    repeat_last = now <= repeat_last + repeat_gap_ms ? repeat_last + repeat_every_ms : now;
    return true;
}

bool ScrollList::init(RowFactory factory, uint32_t parent_group, uint32_t vertical, uint32_t up,
                      uint32_t down, uint32_t horizontal, uint32_t left, uint32_t right)
{
    // Rows of an earlier binding are deleted first, while the list still owns them through the old
    // pool.
    clear();
    bind(factory, parent_group, up, down);
    vslider = vertical;
    hslider = horizontal;
    left_button = left;
    right_button = right;
    // Styles are dropped here, so set_style has to follow init, and precede the adding of rows
    // that should take the odd look.
    style = 0;
    vslider_hidden = 0;
    vslider_width = 0;
    widened = 0;
    return true;
}

void ScrollList::clear()
{
    vslider = hslider = left_button = right_button = 0;
    release_rows();
}

void ScrollList::add_row()
{
    add_one(style & style_odd_rows);
    relayout();
}

void ScrollList::add_rows(int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        add_one(style & style_odd_rows);
    // One layout for the whole batch, not one for each row.
    relayout();
}

void ScrollList::remove_row()
{
    remove_one();
    relayout();
}

void ScrollList::remove_rows(int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        remove_one();
    relayout();
}

// A negative count is taken as 0, and an unchanged count does not even lay the list out, so an
// owner may call this every frame.
void ScrollList::set_row_count(int32_t n)
{
    n = std::max(n, 0);
    if (n > used_rows)
        add_rows(n - used_rows);
    else if (n < used_rows)
        remove_rows(used_rows - n);
}

void ScrollList::scroll_to_row(int32_t n)
{
    DialogObject* p = object_of(parent);
    DialogObject* s = object_of(space);
    DialogSlider* bar = slider_of(vslider);
    // A hidden list ignores the request; show it before scrolling.
    if (!is_visible() || !p || !s || !bar)
        return;
    const float sh = float(height_of(s)), ph = float(height_of(p));
    float vx = 0.0f, vy = 0.0f;
    // The inverse of the formula in relayout. With 20 rows of 30 the space is 600, and in a window
    // of 200 row 5 needs the value 150 * 600 / 400 = 225, which relayout turns back into y = -150.
    bar->get_value(vx, vy);
    // A space no taller than its window keeps the list at the top.
    vy = sh > ph ? float(n) * float(row_height) * sh / (sh - ph) : 0.0f;
    bar->set_value(vx, vy);
    relayout();
}

// Without a window, a space and a vertical slider nothing is laid out; the horizontal slider is
// optional, and without it the space keeps its x.
void ScrollList::relayout()
{
    DialogObject* p = object_of(parent);
    DialogObject* s = object_of(space);
    DialogSlider* bar = slider_of(vslider);
    if (!p || !s || !bar)
        return;
    const int32_t h = used_rows * row_height;
    // The space is resized before its size is read back, because the slider limits and the
    // position below depend on the new row count.
    resize(s, row_width, h);
    int32_t pw = 0, ph = 0, sw = 0, sh = 0;
    p->get_size(pw, ph);
    s->get_size(sw, sh);
    bar->set_limits(0.0f, 0.0f, 0.0f, float(h));
    bar->set_page(0.0f, float(ph));
    int32_t x = 0, y = 0;
    s->get_position(x, y);
    float vx = 0.0f, vy = 0.0f;
    bar->get_value(vx, vy);
    // The slider runs over the full height of the space, while the space can only travel sh - ph,
    // so the value is scaled down. For a space of 600 and a window of 200, the value 600 gives y =
    // -400, the last row at the bottom edge.
    y = sh > ph ? cut16(-(vy * float(sh - ph) / float(sh))) : 0;
    if (DialogSlider* across = slider_of(hslider)) {
        across->set_limits(0.0f, 0.0f, float(sw), 0.0f);
        across->set_page(float(pw), 0.0f);
        float ax = 0.0f, ay = 0.0f;
        across->get_value(ax, ay);
        x = sw > pw ? cut16(-(ax * float(sw - pw) / float(sw))) : 0;
    }
    move(s, x, y);
    show_rows_in_window(y, ph);
}

// Works from vslider_hidden and vslider_width, which tick sets, so it belongs after tick.
void ScrollList::fit_rows_to_slider()
{
    DialogObject* p = object_of(parent);
    DialogObject* s = object_of(space);
    // The window and the space change only when the state flips: a bar 16 wide widens them by 16
    // once, however often this is called.
    if (vslider_hidden && !widened) {
        if (s)
            grow_width(s, vslider_width);
        if (p)
            grow_width(p, vslider_width);
        widened = 1;
    } else if (!vslider_hidden && widened) {
        if (s)
            grow_width(s, -vslider_width);
        if (p)
            grow_width(p, -vslider_width);
        widened = 0;
    }
    for (int32_t i = 0; i < used_rows && i < static_cast<int32_t>(rows.size()); ++i) {
        ListRecord* r = rows[static_cast<size_t>(i)];
        // Rows have no such flag; each returns to its own width on every call before the bar's
        // width is applied.
        r->restore_width();
        if (vslider_hidden)
            r->set_width(vslider_width, true);
    }
}

void ScrollList::tick(void* context)
{
    if (!is_visible())
        return;
    // Only the rows in the window are drawn: a long list fills those, and
    // each row once when it comes into use.
    tick_rows(context);
    // Recomputed on each tick. It becomes 1 only when there are rows and they all fit; an empty
    // list hides its controls too but leaves this 0, so nothing is widened for it.
    vslider_hidden = 0;
    DialogObject* p = object_of(parent);
    DialogObject* s = object_of(space);
    if (!p || !s)
        return;
    const bool taller = height_of(s) > height_of(p);
    if (DialogObject* bar = object_of(vslider); bar && (style & style_vertical_bar)) {
        if (used_rows == 0) {
            hide_slider();
            hide_up_button();
            hide_down_button();
        } else if (taller) {
            show_slider();
            show_up_button();
            show_down_button();
        } else {
            hide_slider();
            hide_up_button();
            hide_down_button();
            // Taken here because fit_rows_to_slider needs the width of the bar whose place the
            // rows fill.
            vslider_width = width_of(bar);
            vslider_hidden = 1;
        }
    }
    if (object_of(hslider) && (style & style_horizontal_bar)) {
        const bool wider = width_of(s) > width_of(p);
        const bool shown = used_rows != 0 && wider;
        for (uint32_t c : {hslider, left_button, right_button}) {
            if (shown)
                show_control(c);
            else
                hide_control(c);
        }
    }
}

bool ScrollList::scroll_axis(int axis, uint32_t slider_control, uint32_t minus, uint32_t plus,
                             float step, int32_t wheel)
{
    DialogSlider* bar = slider_of(slider_control);
    DialogObject* back = object_of(minus);
    DialogObject* forward = object_of(plus);
    if (!bar || !back || !forward)
        return false;
    const uint32_t now = game_sys.last_frame_stamp;
    auto repeating = [&](DialogObject* b) {
        // repeat_due comes last because a true answer uses up the step on the shared clock; asked
        // earlier, a button not under the mouse could take it.
        return b->left_held_for(repeat_after_ms) && b->mouse_over() && repeat_due(now);
    };
    float v[2];
    bar->get_value(v[0], v[1]);
    bool mark = false;
    // A positive wheel value scrolls back, a negative one forward. A press steps at once, and
    // holding repeats after repeat_after_ms.
    if (wheel > 0 || back->left_pressed() || repeating(back)) {
        v[axis] -= step;
        mark = true;
    }
    if (wheel < 0 || forward->left_pressed() || repeating(forward)) {
        v[axis] += step;
        mark = true;
    }
    if (mark)
        bar->set_value(v[0], v[1]);
    // A held slider also asks for a layout, since its value may have moved without any step made
    // here.
    return mark || bar->left_held();
}

void ScrollList::process()
{
    if (!is_visible())
        return;
    // Cleared at the start and not after the layout, so is_dirty still tells the owner after
    // process whether the list scrolled this frame.
    flags &= ~flag_relayout;
    for (int32_t i = 0; i < used_rows && i < static_cast<int32_t>(rows.size()); ++i)
        rows[static_cast<size_t>(i)]->process();
    int32_t w = 0;
    if (DialogObject* p = object_of(parent); p && p->mouse_over())
        w = input.dz;
    // The wheel also works over the slider and arrows, which lie outside the window, but only if
    // all three exist.
    for (uint32_t c : {vslider, up_button, down_button}) {
        DialogObject* o = object_of(c);
        if (o && o->mouse_over() && object_of(vslider) && object_of(up_button) &&
            object_of(down_button))
            w = input.dz;
    }
    // The step is one pitch in slider units, not pixels: with a space of 600 in a window of 200, a
    // step of 30 moves the rows by 30 * 400 / 600 = 20 pixels.
    if (scroll_axis(1, vslider, up_button, down_button, float(row_height), w))
        flags |= flag_relayout;
    if (is_dirty())
        relayout();
    if (DialogObject* across = object_of(hslider)) {
        const float step = float(width_of(across)) / 5.0f;
        // The wheel is passed as 0, so it scrolls vertically only.
        if (scroll_axis(0, hslider, left_button, right_button, step, 0)) {
            flags |= flag_relayout;
            relayout();
        }
    }
    // The wheel moves one list only.
    if (w != 0)
        input.dz = 0;
}

// ---- ScrollListB

ScrollListB::~ScrollListB()
{
    ScrollListB::clear();
}

bool ScrollListB::init(RowFactory factory, uint32_t parent_group, uint32_t slider_control,
                       uint32_t up, uint32_t down)
{
    clear();
    bind(factory, parent_group, up, down);
    slider = slider_control;
    return true;
}

void ScrollListB::clear()
{
    slider = 0;
    selected = -1;
    release_rows();
}

void ScrollListB::add_row()
{
    add_one(false);
    relayout();
    // The first rows to arrive select row 0. If the list is still empty, select turns 0 into -1
    // and returns without a change.
    if (selected == -1)
        select(0);
}

void ScrollListB::add_rows(int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        add_one(false);
    relayout();
    if (selected == -1)
        select(0);
}

void ScrollListB::remove_row()
{
    remove_one();
    relayout();
    // When the selected row went, the new last row takes over; once the list is empty this passes
    // -1, which stays as none.
    if (selected >= used_rows)
        select(used_rows - 1);
}

void ScrollListB::remove_rows(int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        remove_one();
    relayout();
    if (selected >= used_rows)
        select(used_rows - 1);
}

void ScrollListB::set_row_count(int32_t n)
{
    n = std::max(n, 0);
    if (n > used_rows)
        add_rows(n - used_rows);
    else if (n < used_rows)
        remove_rows(used_rows - n);
}

bool ScrollListB::selected_row(ListRecord*& out) const
{
    // The bound is tested here because get_row also returns hidden spares. If the index fails the
    // test, out is left untouched.
    return selected >= 0 && selected < used_rows && get_row(selected, out);
}

bool ScrollListB::selected_row_dialog(DialogObject*& out) const
{
    out = nullptr;
    ListRecord* r = nullptr;
    return selected_row(r) && r->get_dialog(out);
}

void ScrollListB::select(int32_t n)
{
    // Unsigned, as the arrows rely on: none (-1) past the end is the last row.
    if (static_cast<uint32_t>(n) >= static_cast<uint32_t>(used_rows))
        n = used_rows - 1;
    if (n == selected)
        return;
    ListRecord* r = nullptr;
    // This may reach a row just removed from use; its highlight is turned off so that it does not
    // come back lit when reused.
    if (get_row(selected, r))
        r->highlight_off();
    if (get_row(n, r))
        r->highlight_on();
    // Stored before the layout, which places both the slider and the space from it.
    selected = n;
    relayout();
}

void ScrollListB::relayout()
{
    DialogObject* p = object_of(parent);
    DialogObject* s = object_of(space);
    DialogSlider* bar = slider_of(slider);
    if (!p || !s || !bar)
        return;
    int32_t pw = 0, ph = 0;
    p->get_size(pw, ph);
    const int32_t h = used_rows * row_height;
    resize(s, pw, h);
    bar->set_limits(0.0f, 0.0f, 0.0f, float(h));
    // The page is a single row, so the thumb stands for the selection and not for the visible
    // part.
    bar->set_page(0.0f, float(row_height));
    float vx = 0.0f, vy = 0.0f;
    bar->get_value(vx, vy);
    // The slider is moved only if its value lies outside the selected row's band, so a drag within
    // one row is not snapped. With 5 rows of 30, row 2 is set to 2 * 30 * 5 / 4 = 75, which
    // divides back to 2, and row 4 to the end, 150.
    if (used_rows > 0 && row_height > 0 &&
        static_cast<int32_t>(vy / float(row_height)) != selected) {
        // One row: its slider has nowhere to go.
        vy = used_rows > 1
                 ? float(selected) * float(row_height) * float(used_rows) / float(used_rows - 1)
                 : 0.0f;
        bar->set_value(vx, vy);
    }
    int32_t x = 0, y = 0;
    s->get_position(x, y);
    int32_t sw = 0, sh = 0;
    s->get_size(sw, sh);
    if (sh > ph) {
        // Moves the space no further than needed to bring the selected row fully into view. With a
        // pitch of 30, a window of 100 and y = 0, selecting row 5 gives y = 100 - 180 = -80; going
        // back to row 1 then gives y = -30, with that row at the top.
        y = std::max(y, -static_cast<int32_t>(static_cast<int16_t>(selected * row_height)));
        y = std::min(y, ph - static_cast<int16_t>((selected + 1) * row_height));
    } else {
        y = 0;
    }
    move(s, x, y);
    show_rows_in_window(y, ph);
}

void ScrollListB::tick(void* context)
{
    if (!is_visible())
        return;
    // Every row in use is ticked, shown or not, and tick_context is not set here, so rows entering
    // the window need no fill of their own.
    for (int32_t i = 0; i < used_rows && i < static_cast<int32_t>(rows.size()); ++i)
        rows[static_cast<size_t>(i)]->tick(context);
}

void ScrollListB::process()
{
    if (!is_visible())
        return;
    flags &= ~flag_relayout;
    for (int32_t i = 0; i < used_rows && i < static_cast<int32_t>(rows.size()); ++i) {
        ListRecord* r = rows[static_cast<size_t>(i)];
        r->process();
        DialogObject* o = object_of(r->dialog);
        if (o && o->left_pressed()) {
            select(i);
            flags |= flag_relayout;
        }
    }
    DialogSlider* bar = slider_of(slider);
    DialogObject* up = object_of(up_button);
    DialogObject* down = object_of(down_button);
    if (!bar || !up || !down)
        return;
    if (up->left_pressed()) {
        // Compared unsigned: with none selected, -1 passes the test and select(-2) wraps to the
        // last row.
        if (static_cast<uint32_t>(selected) != 0)
            select(selected - 1);
        flags |= flag_relayout;
    }
    if (down->left_pressed()) {
        // As unsigned, -1 is the largest value, so the down arrow does nothing when none is
        // selected, nor in an empty list, where used_rows - 1 wraps as well.
        if (static_cast<uint32_t>(selected) < static_cast<uint32_t>(used_rows - 1))
            select(selected + 1);
        flags |= flag_relayout;
    }
    if (bar->left_held() && row_height != 0) {
        float vx = 0.0f, vy = 0.0f;
        bar->get_value(vx, vy);
        // At the far end the division can give one row too many, such as 150 / 30 = 5 for 5 rows;
        // select brings that back to the last row. The pitch is 0 until a row has been made, hence
        // the test above.
        select(static_cast<int32_t>(vy / float(row_height)));
        flags |= flag_relayout;
    }
    if (flags & flag_relayout)
        relayout();
}

// ---- ScrollPanel

void ScrollPanel::init(uint32_t view_group, uint32_t content_control, uint32_t slider_control,
                       uint32_t up, uint32_t down)
{
    view = view_group;
    content = content_control;
    slider = slider_control;
    up_button = up;
    down_button = down;
    click_step = 20.0f;
    DialogSlider* bar = slider_of(slider);
    DialogObject* v = Menu::object_of(view);
    DialogObject* c = Menu::object_of(content);
    if (!bar || !v || !c)
        return;
    int32_t cw = 0, ch = 0;
    c->get_size(cw, ch);
    bar->set_limits(0.0f, 0.0f, 0.0f, float(ch));
    content_height = float(ch);
    // step offsets the content from this place, so init has to run while the content is
    // unscrolled.
    c->get_position(origin_x, origin_y);
    float px = 0.0f, py = 0.0f;
    bar->get_page(px, py);
    bar->set_page(px, float(height_of(v)));
}

void ScrollPanel::step()
{
    float f = 0.0f;
    if (DialogSlider* bar = slider_of(slider)) {
        float x1, y1, x2, y2, vx, vy;
        bar->get_limits(x1, y1, x2, y2);
        bar->get_value(vx, vy);
        f = y2 - y1 > 0.0f ? vy / (y2 - y1) : 0.0f;
    }
    const float room = float(height_of(Menu::object_of(view))) - content_height;
    // Content that fits stays at its origin. For a view of 200 and content of 600, a slider at 30
    // of 600 gives 0.05 * -400 = -20, and the end of the slider brings the content's bottom to the
    // view's bottom.
    const float d = room < 0.0f ? room * f : 0.0f;
    if (DialogObject* c = Menu::object_of(content))
        c->set_position(origin_x, origin_y + static_cast<int32_t>(d));
}

void ScrollPanel::fit(uint32_t control)
{
    if (DialogObject* o = Menu::object_of(control)) {
        int32_t x = 0, y = 0;
        o->get_position(x, y);
        content_height = float(y + height_of(o));
    }
    // The content control's own height is the least value, so a control that ends higher up does
    // not shorten the scroll range.
    if (DialogObject* c = Menu::object_of(content); c && float(height_of(c)) > content_height)
        content_height = float(height_of(c));
    if (DialogSlider* bar = slider_of(slider))
        bar->set_limits(0.0f, 0.0f, 0.0f, float(static_cast<int32_t>(content_height)));
}

void ScrollPanel::process()
{
    DialogSlider* bar = slider_of(slider);
    if (!bar)
        return;
    float x1, y1, x2, y2;
    bar->get_limits(x1, y1, x2, y2);
    const int32_t span = static_cast<int16_t>(static_cast<int32_t>(y2) - static_cast<int32_t>(y1));
    float px = 0.0f, thumb = 0.0f;
    bar->get_page(px, thumb);
    // Converts click_step from pixels to slider units: with a span of 600 and a thumb of 200, 20
    // pixels need 600 * 20 / 400 = 30 units. If everything fits the step is 0, which also avoids
    // dividing by zero.
    const float s = float(span) > thumb ? float(span) * click_step / (float(span) - thumb) : 0.0f;
    float vx = 0.0f, vy = 0.0f;
    bar->get_value(vx, vy);
    float next = vy;
    if (Menu::clicked(up_button))
        next -= s;
    else if (Menu::clicked(down_button))
        next += s;
    else
        return;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. The content itself moves at the next step.
    bar->set_value(vx, float(std::clamp(static_cast<int32_t>(next), 0, std::max(span, 0))));
}
