/*
 * Spreads drawing, input and state changes from one container over its members. The hovered,
 * pressed and focused members are kept as handles and looked up again at use, since a member may
 * go while it handles an event; a handle that no longer resolves counts as none. A pointer move
 * picks the hovered member, a press goes to that member and can give it the focus, and the release
 * goes to the member that took the press. Members are created and deleted through dialog_manager,
 * while the list here holds the drawing order.
 */
#include "dialog/DialogGroup.h"

#include "dialog/DialogManager.h"
#include "en2d/DialogDesc.h"
#include "en2d/View2D.h"

#include <algorithm>

namespace {

constexpr uint32_t member_grow = 16;

// Puts x in the low and y in the high 16 bits; the mask stops a negative x from spilling into y,
// so (-1, 2) gives 0x0002FFFF.
uint32_t pack(int32_t x, int32_t y)
{
    return (uint32_t(x) & 0xFFFF) | (uint32_t(y) << 16);
}

// pressed has three entries, and an event's button number must pass here before it indexes them.
bool valid_button(int b)
{
    return b >= 0 && b < 3;
}

} // namespace

DialogGroup::DialogGroup()
{
    kind = kind_group;
}

// Members belong to the manager, which resets a group before deleting it.
DialogGroup::~DialogGroup() = default;

DialogObject* DialogGroup::member(uint32_t handle) const
{
    DialogObject* m = nullptr;
    if (handle == 0 || !members.get_record(handle, &m))
        return nullptr;
    return m;
}

DialogObject* DialogGroup::member_at(uint32_t i) const
{
    DialogObject* m = nullptr;
    if (!members.get_record_at(i, &m))
        return nullptr;
    return m;
}

void DialogGroup::create(const DialogDesc& desc, uint32_t top_left, uint32_t bottom_right)
{
    // The list must know its record size before a child is added, and set_desc adds children to it
    // through the manager.
    members.setup(sizeof(DialogObject*), member_grow);
    DialogObject::create(desc, top_left, bottom_right);
}

void DialogGroup::reset()
{
    draw_hook = nullptr;
    hover = 0;
    pressed[0] = pressed[1] = pressed[2] = 0;
    // Members go from the end of the list. A successful remove has already taken the entry out, so
    // the count check below stops a second removal from hitting a different member.
    while (members.count() > 0) {
        const uint32_t last = members.count() - 1;
        DialogObject* m = member_at(last);
        if (m)
            dialog_manager.remove(m->id);
        // A member the manager does not hold still leaves the list.
        if (members.count() > last && member_at(last) == m)
            members.remove_at(last);
    }
    DialogObject::reset();
    members.free();
}

void DialogGroup::set_desc(const DialogDesc& desc)
{
    DialogObject::set_desc(desc);
    // The child list ends at a null pointer and may be absent. A name that cannot be created
    // yields id 0, which is ignored here, and the loop goes on with the next one.
    for (const char* const* child = desc.children; child && *child; ++child)
        dialog_manager.create_under(*child, this);
}

bool DialogGroup::wants_keyboard() const
{
    if (DialogObject::wants_keyboard())
        return true;
    const DialogObject* f = member(focus);
    return f ? f->wants_keyboard() : false;
}

void DialogGroup::draw()
{
    if (!is_shown())
        return;
    DialogObject::draw();
    if (flags & flag_crop_child) {
        int x0, y0, x1, y1;
        view2d.get_viewport(x0, y0, x1, y1);
        // Clips to the overlap of the current viewport and the rectangle. The right and bottom
        // edges are one past the last pixel kept: a rectangle from 10 to 50 clips at 49.
        view2d.begin_clip(std::max<int>(x0, rect.x1), std::max<int>(y0, rect.y1),
                          std::min<int>(x1, rect.x2 - 1), std::min<int>(y1, rect.y2 - 1));
        for (uint32_t i = 0; i < members.count(); ++i)
            if (DialogObject* m = member_at(i))
                m->draw();
        view2d.begin_clip(x0, y0, x1, y1);
    } else {
        for (uint32_t i = 0; i < members.count(); ++i)
            if (DialogObject* m = member_at(i))
                m->draw();
    }
    if (draw_hook)
        draw_hook(*this);
}

bool DialogGroup::on_mouse_move(const KeyStateEvent& e)
{
    if (!is_enabled())
        return false;
    bool result = DialogObject::on_mouse_move(e);
    uint32_t hit = 0;
    // With cropping on, a pointer outside the rectangle reaches the members only while the left
    // button is held, so a drag that leaves the group goes on.
    if (!(flags & flag_crop_child) || left_held() || contains_point(e.x, e.y)) {
        for (uint32_t i = members.count(); i-- > 0;) {
            DialogObject* m = member_at(i);
            if (m && m->on_mouse_move(e)) {
                hit = m->child_slot;
                result = true;
                break;
            }
        }
    }
    // The member that lost the pointer is told, and a miss stores 0: if the pointer goes from
    // member 3 to empty space, 3 gets clear_zones and hover becomes 0.
    if (hit != hover) {
        if (DialogObject* old = member(hover))
            old->clear_zones();
        hover = hit;
    }
    return result;
}

bool DialogGroup::on_wheel(const KeyStateEvent& e)
{
    if (!is_enabled())
        return false;
    for (uint32_t i = members.count(); i-- > 0;) {
        DialogObject* m = member_at(i);
        if (m && m->on_wheel(e))
            return true;
    }
    return DialogObject::on_wheel(e);
}

bool DialogGroup::on_mouse_down(const KeyStateEvent& e)
{
    if (!is_enabled())
        return false;
    bool result = DialogObject::on_mouse_down(e);
    // The press is not hit-tested again: it goes to the member the last move found.
    DialogObject* m = member(hover);
    if (m && valid_button(e.button) && m->on_mouse_down(e)) {
        // Fixed here so that the focus calls below, should they alter hover, cannot change which
        // member gets the focus.
        const uint32_t target = hover;
        pressed[e.button] = target;
        result = true;
        if (e.button == 0 && focus != target) {
            if (DialogObject* old = member(focus))
                old->clear_focus();
            // The member may have gone while it handled the press.
            if (DialogObject* now = member(target)) {
                now->set_focus();
                focus = target;
            }
        }
    }
    return result;
}

bool DialogGroup::on_mouse_up(const KeyStateEvent& e)
{
    if (!is_enabled())
        return false;
    bool result = false;
    if (valid_button(e.button))
        if (DialogObject* m = member(pressed[e.button]))
            result = m->on_mouse_up(e);
    // The base call stands first so that it runs even when a member took the release.
    return DialogObject::on_mouse_up(e) || result;
}

bool DialogGroup::focus_takes(const KeyStateEvent& e,
                              bool (DialogObject::*handler)(const KeyStateEvent&))
{
    DialogObject* f = member(focus);
    if (!f)
        return false;
    if ((f->*handler)(e))
        return true;
    // A key the focus member leaves takes the focus from it.
    if ((f = member(focus)) != nullptr)
        f->clear_focus();
    focus = 0;
    return false;
}

bool DialogGroup::on_key_down(const KeyStateEvent& e)
{
    if (!is_enabled())
        return false;
    return focus_takes(e, &DialogObject::on_key_down) || DialogObject::on_key_down(e);
}

bool DialogGroup::on_key_up(const KeyStateEvent& e)
{
    if (!is_enabled())
        return false;
    return focus_takes(e, &DialogObject::on_key_up) || DialogObject::on_key_up(e);
}

bool DialogGroup::on_char(const KeyStateEvent& e)
{
    if (!is_enabled())
        return false;
    return focus_takes(e, &DialogObject::on_char) || DialogObject::on_char(e);
}

void DialogGroup::clear_zones()
{
    if (DialogObject* m = member(hover))
        m->clear_zones();
    hover = 0;
    DialogObject::clear_zones();
}

void DialogGroup::release_button(int button)
{
    if (valid_button(button)) {
        if (DialogObject* m = member(pressed[button]))
            m->release_button(button);
        pressed[button] = 0;
    }
    DialogObject::release_button(button);
}

void DialogGroup::release_all_buttons()
{
    for (int b = 0; b < 3; ++b)
        release_button(b);
}

void DialogGroup::clear_events(int button)
{
    for (uint32_t i = 0; i < members.count(); ++i)
        if (DialogObject* m = member_at(i))
            m->clear_events(button);
    DialogObject::clear_events(button);
}

void DialogGroup::clear_all_events()
{
    for (uint32_t i = 0; i < members.count(); ++i)
        if (DialogObject* m = member_at(i))
            m->clear_all_events();
    DialogObject::clear_all_events();
}

void DialogGroup::clear_focus()
{
    if (DialogObject* f = member(focus))
        f->clear_focus();
    focus = 0;
    DialogObject::clear_focus();
}

bool DialogGroup::drag(int32_t dx, int32_t dy)
{
    // A member that holds the left button blocks the drag of the group around it.
    if (DialogObject* m = member(pressed[0]))
        if (m->is_left_held())
            return false;
    return DialogObject::drag(dx, dy);
}

uint32_t DialogGroup::help_target()
{
    // A hidden group's members are hidden too (their parent-shown flag is
    // kept by the group): none of them can be the target.
    if (!is_shown())
        return 0;
    for (uint32_t i = members.count(); i-- > 0;) {
        DialogObject* m = member_at(i);
        if (!m)
            continue;
        if (const uint32_t target = m->help_target())
            return target;
    }
    return DialogObject::help_target();
}

void DialogGroup::on_flags_changed(uint32_t changed)
{
    // Shown needs both the group's own flag and the one from its parent, and the members receive
    // the combined result; losing either one hides them. Enabled works the same way.
    const bool shown =
        (flags & (flag_shown | flag_parent_shown)) == (flag_shown | flag_parent_shown);
    const bool enabled =
        (flags & (flag_enabled | flag_parent_enabled)) == (flag_enabled | flag_parent_enabled);
    if (changed & (flag_shown | flag_parent_shown))
        for (uint32_t i = 0; i < members.count(); ++i)
            if (DialogObject* m = member_at(i))
                m->set_parent_shown(shown);
    if (changed & (flag_enabled | flag_parent_enabled))
        for (uint32_t i = 0; i < members.count(); ++i)
            if (DialogObject* m = member_at(i))
                m->set_parent_enabled(enabled);
}

void DialogGroup::relayout()
{
    DialogObject::relayout();
    // The base runs first because the new corners are read from rect afterwards.
    const uint32_t top_left = pack(rect.x1, rect.y1);
    const uint32_t bottom_right = pack(rect.x2, rect.y2);
    for (uint32_t i = 0; i < members.count(); ++i)
        if (DialogObject* m = member_at(i))
            m->set_anchor(top_left, bottom_right);
}

// Stores the handle without telling the old or the new member; set_input_child is the form that
// notifies both.
void DialogGroup::set_focus_member(DialogObject* m)
{
    focus = m ? m->child_slot : 0;
}

void DialogGroup::set_input_child(DialogObject* child)
{
    // Handle and pointer must both match: a child of another group can have the same slot number
    // as a member here.
    if (!child || member(child->child_slot) != child)
        return;
    if (focus != child->child_slot) {
        if (DialogObject* old = member(focus))
            old->clear_focus();
        focus = child->child_slot;
    }
    child->set_focus();
}
