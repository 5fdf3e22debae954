/*
 * Gives each list row its own dialog and the operations on it. Controls are kept as handles and
 * looked up again at each use, so most calls do nothing once the dialog is gone. In NamedRecord,
 * tick stores the owner and writes the text, while process hands that owner to the callbacks, so a
 * tick with a context has to come before the first process.
 */
#include "menu/i_listrecord.h"

#include "dialog/DialogManager.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"

#include <algorithm>
#include <cstdio>

// ---- ListRecord

bool ListRecord::create(uint32_t)
{
    get_size(width, height);
    return true;
}

void ListRecord::release()
{
    index = 0;
    alt_look_control = 0;
    style = 0;
    width = height = 0;
    Menu::release();
}

void ListRecord::resize_axis(uint32_t control, int axis, int32_t value, bool relative)
{
    DialogObject* o = object_of(control);
    if (!o)
        return;
    int32_t size[2];
    o->get_size(size[0], size[1]);
    int32_t next = value;
    if (relative) {
        if (value <= 0)
            return;
        next = size[axis] + value;
    } else if (value == size[axis]) {
        // An absolute value equal to the current size needs no set_size call.
        return;
    }
    // Both axes share the 1024 limit: a relative 50 on a size of 1000 gives 1050, cut to 1024.
    size[axis] = std::clamp(next, 0, max_width);
    o->set_size(size[0], size[1]);
}

void ListRecord::set_width(int32_t value, bool relative)
{
    resize_axis(dialog, 0, value, relative);
}

void ListRecord::set_height(int32_t value, bool relative)
{
    resize_axis(dialog, 1, value, relative);
}

void ListRecord::set_style(uint32_t bits)
{
    // Bits only accumulate until release clears them.
    style |= bits;
    DialogObject* o = object_of(alt_look_control);
    if (!o)
        return;
    const char* frames[4] = {};
    o->get_over_images(1, frames);
    // The index must be set before this runs. Rows 1, 3, 5 take set 1, and only if that set has a
    // first picture; otherwise the row stays on set 0.
    const bool alternate = (style & style_odd_look) && (index & 1) && frames[0];
    o->set_active_texture_set(alternate ? 1 : 0);
}

void ListRecord::set_position(int32_t x, int32_t y)
{
    if (DialogObject* o = object_of(dialog))
        o->set_position(x, y);
}

void ListRecord::get_size(int32_t& w, int32_t& h) const
{
    w = h = 0;
    if (DialogObject* o = object_of(dialog))
        o->get_size(w, h);
}

void ListRecord::set_size(int32_t w, int32_t h)
{
    if (DialogObject* o = object_of(dialog))
        o->set_size(w, h);
}

bool ListRecord::create_row_dialog(const char* name, uint32_t parent)
{
    if (!name)
        return false;
    dialog = dialog_manager.create_from_desc(name, parent);
    flags |= flag_own_dialog;
    if (dialog)
        return true;
    // This is a virtual call, so a NamedRecord that fails here also loses its dialog name, text
    // table and callbacks, which must be set again before another create.
    release();
    return false;
}

uint32_t ListRecord::named_control(const char* name, const char* suffix) const
{
    char full[300];
    std::snprintf(full, sizeof full, "%s%s", name ? name : "", suffix);
    return find_in(dialog, full);
}

// ---- NamedRecord

bool NamedRecord::create(uint32_t parent)
{
    if (!create_row_dialog(dialog_name, parent))
        return false;
    texture_control = named_control(dialog_name, "Texture");
    text_control = named_control(dialog_name, "Text");
    return true;
}

void NamedRecord::release()
{
    texts = nullptr;
    dialog_name = nullptr;
    texture_control = text_control = 0;
    on_click = nullptr;
    is_selected = nullptr;
    ListRecord::release();
}

void NamedRecord::tick(void* context)
{
    if (!context)
        return;
    owner = context;
    show_control(text_control);
    if (texts && index >= 0 && index < slot_count)
        set_control_text(text_control, texts[index], text_size);
}

void NamedRecord::process()
{
    if (!is_visible() || !object_of(dialog))
        return;
    if (clicked(texture_control) && on_click)
        on_click(owner, index + 1);
    DialogText* text = nullptr;
    // Asked on every process call, so the look follows the owner's choice without the row being
    // told of a change.
    if (is_selected && dialog_manager.find_text(text_control, text))
        text->set_active_set(is_selected(owner, index + 1) ? 1 : 0);
}

const char* NamedRecord::get_text() const
{
    DialogText* text = nullptr;
    return dialog_manager.find_text(text_control, text) ? text->get_text() : nullptr;
}
