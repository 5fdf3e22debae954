/*
 * Shows a text block that may be larger than its window, with two sliders and four buttons to
 * scroll it. Seven part objects do the work: events go to the part under the pointer, the pressed
 * one or the focused one, and scroll_for_part then turns that part's new state into a scroll
 * offset. A changed offset leads to relayout, which measures the text, decides which bars are
 * needed, clamps the offset and places every part. The order array holds each part number exactly
 * once, from the bottom part to the top one; drawing runs up through it, and moves and wheel
 * events run down.
 */
#include "dialog/DialogTextScroll.h"

#include "dialog/DialogParts.h"
#include "en2d/DialogDesc.h"
#include "en2d/View2D.h"

#include <algorithm>

namespace {

constexpr uint32_t drag_bits = 0x2000 | 0x4000 | 0x8000 | 0x10000;
constexpr uint32_t wrap_bits = 0x100000 | 0x200000;
// The largest signed 16-bit number, used as a width or height that sets no practical limit for
// measuring.
constexpr int32_t unbounded = 32767;

// The bar's value for a scroll offset, clamping the offset into the range.
float bar_value(float& s, int32_t text, int32_t view)
{
    // Offsets run from 0 down to -(text - view), while the bar's value runs from 0 to the text's
    // full length. For a text of 400, a view of 100 and s = -150, the room is 300 and the value is
    // 150 * 400 / 300 = 200.
    const int32_t room = text - view;
    if (room <= 0) {
        s = 0.0f;
        return 0.0f;
    }
    s = std::clamp(s, -float(room), 0.0f);
    return -s * float(text) / float(room);
}

} // namespace

DialogTextScroll::DialogTextScroll()
{
    kind = kind_text_scroll;
}

DialogTextScroll::~DialogTextScroll()
{
    DialogTextScroll::reset();
}

DialogObject* DialogTextScroll::part(int32_t n)
{
    switch (n) {
    case part_text:
        return &text;
    case part_vbar:
        return &vbar;
    case part_hbar:
        return &hbar;
    case part_up:
        return &up;
    case part_down:
        return &down;
    case part_left:
        return &left;
    case part_right:
        return &right;
    // part_none ends here, so callers test the pointer before they use hover, focus or pressed.
    default:
        return nullptr;
    }
}

void DialogTextScroll::create(const DialogDesc& desc, uint32_t top_left, uint32_t bottom_right)
{
    // The parts do not get drag_bits, but the object itself is created with its flags unchanged.
    const uint32_t part_flags = desc.flags & ~drag_bits;
    // The text part gets only the fields copied here; the rest of its description keeps its
    // defaults, and its real size comes from relayout.
    DialogDesc t;
    t.flags = part_flags;
    t.align = 0x55;
    t.align2 = desc.align2;
    t.size = {unbounded, unbounded};
    t.activeFontSet = desc.activeFontSet;
    for (int s = 0; s < DialogDesc::font_state_count; ++s)
        for (int k = 0; k < DialogDesc::set_count; ++k) {
            t.fontColors[s][k] = desc.fontColors[s][k];
            t.fonts[s][k] = desc.fonts[s][k];
        }
    t.text = desc.text;
    t.textGroup = desc.textGroup;
    t.textLabel = desc.textLabel;
    t.lineLimit = desc.lineLimit;
    t.byteLimit = desc.byteLimit;
    text.create(t, 0, 0);
    DialogDesc p;
    p.flags = part_flags;
    vbar.create(p, 0, 0);
    up.create(p, 0, 0);
    down.create(p, 0, 0);
    hbar.create(p, 0, 0);
    left.create(p, 0, 0);
    right.create(p, 0, 0);
    // Comes after the parts because set_desc and relayout both reach into them.
    DialogObject::create(desc, top_left, bottom_right);
}

void DialogTextScroll::reset()
{
    hover = 0;
    for (int32_t& p : pressed)
        p = 0;
    focus = 0;
    // Part numbers start at 1, so a 0 in hover, pressed or focus names no part.
    for (int i = 0; i < part_count; ++i)
        order[i] = i + 1;
    scroll[0] = scroll[1] = 0.0f;
    vbar_width = hbar_height = side_button_width = end_button_height = 0;
    for (int n = 1; n <= part_count; ++n)
        part(n)->reset();
    DialogObject::reset();
}

void DialogTextScroll::set_desc(const DialogDesc& desc)
{
    DialogObject::set_desc(desc);
    // Here the second border holds bar and button sizes, not limits as in DialogRanged.
    vbar_width = desc.border2.left;
    hbar_height = desc.border2.top;
    side_button_width = desc.border2.right;
    end_button_height = desc.border2.bottom;
    text.set_spacing(desc.spacing.x, desc.spacing.y);
    // The set numbers 1 to 8 are fixed by the description's layout: a bar, its thumb and its two
    // buttons, first the vertical group and then the horizontal one.
    dialog_parts::apply_extra_set(vbar, desc, 1);
    dialog_parts::apply_extra_set(vbar.thumb(), desc, 2);
    dialog_parts::apply_extra_set(up, desc, 3);
    dialog_parts::apply_extra_set(down, desc, 4);
    dialog_parts::apply_extra_set(hbar, desc, 5);
    dialog_parts::apply_extra_set(hbar.thumb(), desc, 6);
    dialog_parts::apply_extra_set(left, desc, 7);
    dialog_parts::apply_extra_set(right, desc, 8);
}

// The part of rect left for the text. It depends on which bars are active, so it is right only
// after relayout has switched them.
DialogRect DialogTextScroll::view_rect() const
{
    DialogRect v = rect;
    if (vbar.is_active())
        v.x2 = int16_t(v.x2 - vbar_width);
    if (hbar.is_active())
        v.y2 = int16_t(v.y2 - hbar_height);
    return v;
}

void DialogTextScroll::draw()
{
    if (!is_shown())
        return;
    for (int32_t n : order) {
        if (n != part_text) {
            part(n)->draw();
            continue;
        }
        int x0, y0, x1, y1;
        view2d.get_viewport(x0, y0, x1, y1);
        const DialogRect v = view_rect();
        // The text part can be larger than the window, so it is clipped to the view and to the
        // viewport already in force. The -1 turns the exclusive right and bottom edges into last
        // pixels: a view ending at x2 = 110 is clipped at 109.
        view2d.begin_clip(std::max<int>(x0, v.x1), std::max<int>(y0, v.y1),
                          std::min<int>(x1, v.x2 - 1), std::min<int>(y1, v.y2 - 1));
        text.draw();
        // Puts the earlier viewport back, since parts later in the order must not be cut to the
        // text's view.
        view2d.begin_clip(x0, y0, x1, y1);
    }
}

bool DialogTextScroll::on_mouse_move(const KeyStateEvent& e)
{
    if (!is_enabled())
        return false;
    bool r = DialogObject::on_mouse_move(e);
    int32_t hit = part_none;
    // While the left button is held, moves count outside the rectangle too, so a drag is not lost
    // at the edge.
    if (left_held() || contains_point(e.x, e.y)) {
        const DialogRect v = view_rect();
        const bool in_view = e.x >= v.x1 && e.x < v.x2 && e.y >= v.y1 && e.y < v.y2;
        for (int pos = part_count - 1; pos >= 0; --pos) {
            const int32_t n = order[pos];
            // The text's own rectangle reaches beyond the view, so it would answer for pixels it
            // does not show. A drag begun in it still gets its moves.
            if (n == part_text && !in_view && !text.left_held())
                continue;
            if (part(n)->on_mouse_move(e)) {
                hit = n;
                scroll_for_part(n);
                r = true;
                break;
            }
        }
    }
    // The part the pointer has left is told so, but only when the hit part really changes.
    if (hit != hover) {
        if (DialogObject* old = part(hover))
            old->clear_zones();
        hover = hit;
    }
    return r;
}

bool DialogTextScroll::on_wheel(const KeyStateEvent& e)
{
    if (!is_enabled())
        return false;
    for (int pos = part_count - 1; pos >= 0; --pos)
        if (part(order[pos])->on_wheel(e))
            return true;
    return DialogObject::on_wheel(e);
}

bool DialogTextScroll::on_mouse_down(const KeyStateEvent& e)
{
    if (!is_enabled())
        return false;
    const bool r = DialogObject::on_mouse_down(e);
    // The press goes to the part found by the last mouse move; no search is made here, so a move
    // has to come before the press.
    DialogObject* h = part(hover);
    if (!h || !h->on_mouse_down(e))
        return r;
    const int32_t n = hover;
    if (e.button < 3)
        pressed[e.button] = n;
    if (e.button == 0) {
        // Button 0 brings the part to the top, where it is drawn last and asked first, and gives
        // it the focus. The part's number stays the same; only its place in order changes.
        move_part(n, part_count - 1);
        if (focus != n) {
            if (DialogObject* old = part(focus))
                old->clear_focus();
            h->set_focus();
            focus = n;
        }
    }
    scroll_for_part(n);
    return true;
}

bool DialogTextScroll::on_mouse_up(const KeyStateEvent& e)
{
    if (!is_enabled())
        return false;
    // The base handler releases the button through the table, which forgets
    // the pressed part: a part sees the press, never the release.
    bool r = DialogObject::on_mouse_up(e);
    if (e.button < 3) {
        const int32_t n = pressed[e.button];
        if (DialogObject* p = part(n); p && p->on_mouse_up(e)) {
            scroll_for_part(n);
            r = true;
        }
        pressed[e.button] = part_none;
    }
    return r;
}

bool DialogTextScroll::on_key_down(const KeyStateEvent& e)
{
    if (!is_enabled())
        return false;
    if (DialogObject* f = part(focus)) {
        if (f->on_key_down(e)) {
            scroll_for_part(focus);
            return true;
        }
        // A focused part that declines a key loses the focus, and the object handles that key
        // itself. on_key_up and on_char keep to the same rule.
        f->clear_focus();
        focus = part_none;
    }
    return DialogObject::on_key_down(e);
}

bool DialogTextScroll::on_key_up(const KeyStateEvent& e)
{
    if (!is_enabled())
        return false;
    if (DialogObject* f = part(focus)) {
        if (f->on_key_up(e)) {
            scroll_for_part(focus);
            return true;
        }
        f->clear_focus();
        focus = part_none;
    }
    return DialogObject::on_key_up(e);
}

bool DialogTextScroll::on_char(const KeyStateEvent& e)
{
    if (!is_enabled())
        return false;
    if (DialogObject* f = part(focus)) {
        if (f->on_char(e)) {
            scroll_for_part(focus);
            return true;
        }
        f->clear_focus();
        focus = part_none;
    }
    return DialogObject::on_char(e);
}

void DialogTextScroll::clear_zones()
{
    // Told before hover is cleared, as the part could not be found afterwards.
    if (DialogObject* h = part(hover))
        h->clear_zones();
    hover = part_none;
    DialogObject::clear_zones();
}

void DialogTextScroll::release_button(int button)
{
    if (button >= 0 && button < 3) {
        // Released in the part first and then forgotten, so a second call for the same button
        // finds no part.
        if (DialogObject* p = part(pressed[button]))
            p->release_button(button);
        pressed[button] = part_none;
    }
    DialogObject::release_button(button);
}

void DialogTextScroll::release_all_buttons()
{
    for (int b = 0; b < 3; ++b) {
        if (DialogObject* p = part(pressed[b]))
            p->release_button(b);
        pressed[b] = part_none;
    }
    DialogObject::release_all_buttons();
}

void DialogTextScroll::clear_events(int button)
{
    // The parts' sequence does not matter here; order is simply a list that names each of them
    // once.
    for (int32_t n : order)
        part(n)->clear_events(button);
    DialogObject::clear_events(button);
}

void DialogTextScroll::clear_all_events()
{
    for (int32_t n : order)
        part(n)->clear_all_events();
    DialogObject::clear_all_events();
}

void DialogTextScroll::clear_focus()
{
    if (DialogObject* f = part(focus))
        f->clear_focus();
    focus = part_none;
    DialogObject::clear_focus();
}

void DialogTextScroll::on_flags_changed(uint32_t changed)
{
    DialogObject::on_flags_changed(changed);
    // Splits the changed bits by their new state: changed = 6 with flags = 4 sets bit 4 in the
    // text and clears bit 2. The bars and buttons are not told.
    const uint32_t now_set = changed & flags;
    const uint32_t now_clear = changed & ~flags;
    if (now_set)
        text.set_flags(now_set, true);
    if (now_clear)
        text.set_flags(now_clear, false);
}

void DialogTextScroll::relayout()
{
    DialogObject::relayout();
    const int32_t w = rect.x2 - rect.x1, h = rect.y2 - rect.y1;
    TextBlockPoint m;
    bool vertical = false, horizontal = false;
    if (flags & wrap_bits) {
        // Wrapped text needs no horizontal bar. If it is too high at full width, the vertical bar
        // takes some of that width and the lines break anew, so it has to be measured again.
        m = text.measure(w, unbounded);
        vertical = h < m.y;
        if (vertical)
            m = text.measure(w - vbar_width, unbounded);
    } else {
        m = text.measure(unbounded, unbounded);
        horizontal = w < m.x;
        vertical = h < m.y;
    }
    const int32_t tw = m.x, th = m.y;
    const int32_t vbw = vertical ? vbar_width : 0;
    const int32_t hbh = horizontal ? hbar_height : 0;
    const int32_t vw = w - vbw, vh = h - hbh;
    float vx = 0.0f, vy = 0.0f;
    // bar_value also clamps the stored offset, so this has to happen before the text is placed. An
    // axis without a bar goes back to 0.
    if (horizontal)
        vx = bar_value(scroll[0], tw, vw);
    else
        scroll[0] = 0.0f;
    if (vertical)
        vy = bar_value(scroll[1], th, vh);
    else
        scroll[1] = 0.0f;

    const uint32_t tl = dialog_parts::pack(rect.x1, rect.y1);
    const uint32_t br = dialog_parts::pack(rect.x2, rect.y2);
    auto place = [&](DialogObject& o, uint32_t a, int32_t x, int32_t y, int32_t pw, int32_t ph) {
        // Geometry is relative to the whole object, and each part is handed its own borders again
        // so that they stay as they were.
        o.set_geometry(a, tl, br, x, y, pw, ph, dialog_parts::pack(o.border[0], o.border[1]),
                       dialog_parts::pack(o.border[2], o.border[3]));
    };
    // The text block measures nothing in a box below 1 x 1: an empty text
    // keeps a box of one pixel so that a later text can be measured.
    place(text, 0x55, int32_t(scroll[0]), int32_t(scroll[1]), std::max(tw, 1), std::max(th, 1));

    // view_rect and scroll_for_part read these states to learn how much room the bars take.
    hbar.set_shown_enabled(horizontal);
    left.set_shown_enabled(horizontal);
    right.set_shown_enabled(horizontal);
    if (horizontal) {
        // The length is what has to come off: with a vertical bar of 12 and buttons of 10 it is
        // -12 - 20 = -32.
        place(hbar, 0xB8, -vbw / 2, 0, -vbw - 2 * side_button_width, hbar_height);
        // Called after place, since the thumb is laid out inside the bar's rectangle. With the
        // limits at 0 and tw and a page of vw, the thumb shows the visible share: a quarter of the
        // track for a view of 100 in a text of 400.
        hbar.set_all(vx, 0.0f, float(vw), 0.0f, 0.0f, 0.0f, float(tw), 0.0f);
        place(left, 0x99, 0, 0, side_button_width, hbar_height);
        place(right, 0xAA, -vbw, 0, side_button_width, hbar_height);
    }
    vbar.set_shown_enabled(vertical);
    up.set_shown_enabled(vertical);
    down.set_shown_enabled(vertical);
    if (vertical) {
        place(vbar, 0xE2, 0, -hbh / 2, vbar_width, -hbh - 2 * end_button_height);
        vbar.set_all(0.0f, vy, 0.0f, float(vh), 0.0f, 0.0f, 0.0f, float(th));
        place(up, 0x66, 0, 0, vbar_width, end_button_height);
        place(down, 0xAA, 0, -hbh, vbar_width, end_button_height);
    }
}

void DialogTextScroll::set_scroll(float x, float y)
{
    // An unchanged offset costs no layout, which matters because scroll_for_part ends here after
    // every event a part has taken. Values out of range are allowed; relayout clamps them.
    if (x == scroll[0] && y == scroll[1])
        return;
    scroll[0] = x;
    scroll[1] = y;
    relayout();
}

void DialogTextScroll::scroll_for_part(int32_t n)
{
    float sx = scroll[0], sy = scroll[1];
    const int32_t w = rect.x2 - rect.x1, h = rect.y2 - rect.y1;
    const int32_t vw = w - (vbar.is_active() ? vbar_width : 0);
    const int32_t vh = h - (hbar.is_active() ? hbar_height : 0);
    // The size given to the text part by the last relayout, so at least 1 in each axis from then
    // on.
    const int32_t tw = text.size[0], th = text.size[1];
    switch (n) {
    case part_text:
        // Selecting with the mouse keeps the cursor in view. Its place in the window is c.x + sx,
        // which has to lie in 0..vw - 1: with vw = 100, c.x = 250 and sx = 0, sx becomes -151 and
        // the cursor shows at 99.
        if (text.is_keyboard_active() && text.left_held()) {
            const TextBlockPoint c = text.point_of(text.cursor());
            const int32_t lh = text.line_height();
            if (int32_t(sx) < -c.x)
                sx = float(-c.x);
            if (int32_t(sx) > vw - c.x - 1)
                sx = float(vw - c.x - 1);
            if (int32_t(sy) < -c.y)
                sy = float(-c.y);
            // Vertically the whole line has to fit, not just its top pixel. This test comes last,
            // so it decides when the view is lower than a line.
            if (int32_t(sy) > vh - c.y - lh)
                sy = float(vh - c.y - lh);
        }
        break;
    case part_vbar:
        // Undoes bar_value: the value 200 with th = 400 and vh = 100 gives -200 * 300 / 400 =
        // -150. The bar moves the text only while it is held, as its value otherwise follows the
        // offset.
        if (vbar.left_held() && th != 0)
            sy = -vbar.value[1] * float(th - vh) / float(th);
        break;
    case part_hbar:
        if (hbar.left_held() && tw != 0)
            sx = -hbar.value[0] * float(tw - vw) / float(tw);
        break;
    case part_up:
        // Adding moves the text down and shows earlier lines; going past the start is cut back to
        // 0 by relayout.
        if (up.left_pressed())
            sy += float(text.line_height());
        break;
    case part_down:
        if (down.left_pressed())
            sy -= float(text.line_height());
        break;
    case part_left:
        if (left.left_pressed())
            sx += 3.0f * float(text.space_width());
        break;
    case part_right:
        if (right.left_pressed())
            sx -= 3.0f * float(text.space_width());
        break;
    default:
        return;
    }
    set_scroll(sx, sy);
}

// Moves part n to the given place and shifts those between by one, so order still names each part
// once. Moving 2 to position 6 turns 1 2 3 4 5 6 7 into 1 3 4 5 6 7 2. n has to be a number found
// in order; the position is clamped.
void DialogTextScroll::move_part(int32_t n, int32_t position)
{
    int32_t from = 0;
    for (int i = 0; i < part_count; ++i)
        if (order[i] == n)
            from = i;
    from = std::clamp(from, 0, part_count - 1);
    const int32_t to = std::clamp(position, 0, part_count - 1);
    const int32_t moved = order[from];
    if (from < to)
        for (int i = from; i < to; ++i)
            order[i] = order[i + 1];
    else
        for (int i = from; i > to; --i)
            order[i] = order[i - 1];
    order[to] = moved;
}
