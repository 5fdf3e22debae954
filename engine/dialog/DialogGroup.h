// Dialog object kind 2: the container of the dialog system. It draws its
// members in order (the last on top), routes pointer, wheel and key events to
// them (the topmost first), remembers the member under the pointer, the one
// that holds each button and the one with the keyboard focus, and passes its
// shown and enabled state and its rectangle down to them.
#pragma once

#include "en2d/DialogObject.h"
#include "ilib/HandleCollection.h"

#include <cstdint>

class DialogGroup : public DialogObject
{
public:
    static constexpr int32_t kind_group = 2;

    using DrawHook = void (*)(DialogGroup& group);

    DrawHook draw_hook = nullptr; // after the members are drawn
    HandleCollection members;     // member pointers in drawing order
    uint32_t hover = 0;           // member handles; 0 = none
    uint32_t pressed[3] = {};
    uint32_t focus = 0;

    DialogGroup();
    ~DialogGroup() override;

    void create(const DialogDesc& desc, uint32_t top_left, uint32_t bottom_right) override;
    void reset() override;
    void set_desc(const DialogDesc& desc) override;
    bool wants_keyboard() const override;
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
    bool drag(int32_t dx, int32_t dy) override;
    uint32_t help_target() override;
    void on_flags_changed(uint32_t changed) override;
    void relayout() override;

    bool get_members(HandleCollection*& out)
    {
        out = &members;
        return true;
    }
    void set_focus_member(DialogObject* member);
    // The keyboard goes to this member: the old focus member loses its focus
    // and the new one gets it. Nothing for an object that is no member.
    void set_input_child(DialogObject* child);

    // The member a handle names, or none when the handle is stale.
    DialogObject* member(uint32_t handle) const;
    // The member at position i of the drawing order, or none.
    DialogObject* member_at(uint32_t i) const;
    uint32_t member_count() const { return members.count(); }

private:
    // The focus member's answer to a key event; one it leaves loses the focus.
    bool focus_takes(const KeyStateEvent& e, bool (DialogObject::*handler)(const KeyStateEvent&));
};
