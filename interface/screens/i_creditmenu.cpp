/*
 * Shows one credits page at a time and returns to the main menu through Back. create() looks the
 * controls up by name, process() moves the page number on clicks, and update() turns that number
 * into what is visible, so a click shows its effect at the next update().
 */
#include "screens/i_creditmenu.h"

#include "ilib/Misc.h"
#include "screens/i_setupscreen.h"

#include <cstdio>

namespace {

constexpr int menu_main = 4;

} // namespace

CreditMenu::CreditMenu()
{
    CreditMenu::release();
}

CreditMenu::~CreditMenu()
{
    CreditMenu::release();
}

bool CreditMenu::create(uint32_t parent)
{
    release();
    if (!create_dialog("CreditMenu", parent))
        return false;
    prev_button = find_in(dialog, "CreditMenuPrevButton");
    next_button = find_in(dialog, "CreditMenuNextButton");
    back_button = find_in(dialog, "CreditMenuBackButton");
    // The array counts from 0 and the control names from 1: pages[0] is CreditMenu_Tab1 and
    // pages[9] is CreditMenu_Tab10.
    for (int32_t i = 0; i < page_count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "CreditMenu_Tab%d", i + 1);
        pages[i] = find_in(dialog, name);
    }
    return true;
}

void CreditMenu::release()
{
    prev_button = next_button = back_button = 0;
    for (uint32_t& p : pages)
        p = 0;
    Menu::release();
    page = 0;
}

void CreditMenu::update()
{
    if (!is_visible())
        return;
    for (int32_t i = 0; i < page_count; ++i)
        set_control_shown(pages[i], i == page);
    set_control_shown(prev_button, page != 0);
    set_control_shown(next_button, page != page_count - 1);
}

void CreditMenu::process()
{
    if (!is_visible())
        return;
    if (clicked(back_button)) {
        hide();
        menu_manager.show_menu(menu_main);
    }
    // The clamp holds the page within 0 to 9, the range update() compares with.
    if (clicked(prev_button))
        page = Misc::clamp(page - 1, 0, page_count - 1);
    if (clicked(next_button))
        page = Misc::clamp(page + 1, 0, page_count - 1);
}
