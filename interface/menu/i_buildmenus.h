// What the build-mode menus share: a scroll list bound to the four controls
// of its group, the text set and colour of a row's or button's text, and a
// control shown or hidden by a test.
#pragma once

#include "dialog/DialogManager.h"
#include "en2d/DialogText.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstdint>
#include <cstdio>

namespace build_menus {

// The group's "<prefix>Window", "…Slider", "…Up" and "…Down".
inline void bind_scroll_list(ScrollList& list, RowFactory make, uint32_t group, const char* prefix)
{
    char down[96], up[96], slider[96], window[96];
    std::snprintf(down, sizeof down, "%sDown", prefix);
    std::snprintf(up, sizeof up, "%sUp", prefix);
    std::snprintf(slider, sizeof slider, "%sSlider", prefix);
    std::snprintf(window, sizeof window, "%sWindow", prefix);
    list.init(make, Menu::find_in(group, window), Menu::find_in(group, slider),
              Menu::find_in(group, up), Menu::find_in(group, down), 0, 0, 0);
    list.set_style(ScrollList::style_vertical_bar);
}

inline void set_text_set(uint32_t control, uint32_t set)
{
    DialogText* t = nullptr;
    if (control && dialog_manager.find_text(control, t) && t)
        t->set_active_set(set);
}

inline void set_text_colour(uint32_t control, uint32_t colour)
{
    DialogText* t = nullptr;
    if (control && dialog_manager.find_text(control, t) && t)
        t->set_colour(colour);
}

inline void show_if(uint32_t control, bool on)
{
    if (on)
        Menu::show_control(control);
    else
        Menu::hide_control(control);
}

} // namespace build_menus
