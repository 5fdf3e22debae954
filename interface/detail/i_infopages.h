// What the information menu's pages share when they bind and refresh their
// controls: names of the current layout, texts that may be missing from the
// pack, and groups shown only when their state changes.
#pragma once

#include "en2d/DialogObject.h"
#include "menu/i_menu.h"

#include <cstdint>

namespace info_pages {

// A direct child of the control by the name of the current layout.
inline uint32_t child(uint32_t control, const char* plain)
{
    char name[256];
    return Menu::find_in(control, Menu::layout_name(plain, name, sizeof name));
}

// The dialog text of a section and key; empty when the pack lacks it.
inline const char* text_of(const char* section, const char* key)
{
    const char* t = Menu::section_text(section, key);
    return t ? t : "";
}

// Shown or hidden, touching the control only when that changes its state.
inline void show_when(uint32_t control, bool on)
{
    DialogObject* o = Menu::object_of(control);
    if (!o)
        return;
    if (on && !o->is_active())
        o->show();
    else if (!on && o->is_active())
        o->hide();
}

} // namespace info_pages
