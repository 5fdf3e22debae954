/*
 * Passes the game's requests on to the screens. The loading calls go one to one to the shared
 * loading_screen, which holds all the loading state, while the final score and the firm lists are
 * looked up by number in menu_manager. Nothing is kept here between calls.
 */
#include "screens/InterfaceScreenServices.h"

#include "menu/i_menu.h"
#include "screens/i_finalscoremenu.h"
#include "screens/i_listwindow.h"
#include "screens/i_loadingscreen.h"

InterfaceScreenServices interface_screen_services;

namespace {

constexpr int menu_final_score = 63;
constexpr int menu_info = 51;

} // namespace

bool InterfaceScreenServices::loading_get_range(int32_t& lo, int32_t& hi)
{
    return loading_screen.get_range(lo, hi);
}

void InterfaceScreenServices::loading_push_range(int32_t end)
{
    loading_screen.push_range(end);
}

void InterfaceScreenServices::loading_pop_range()
{
    loading_screen.pop_range();
}

void InterfaceScreenServices::loading_set_percent(int32_t percent, int32_t flag)
{
    loading_screen.set_percent(percent, flag);
}

int32_t InterfaceScreenServices::loading_percent()
{
    return loading_screen.percent;
}

void InterfaceScreenServices::loading_begin(int32_t kind)
{
    loading_screen.begin(kind);
}

void InterfaceScreenServices::loading_end()
{
    loading_screen.end();
}

void InterfaceScreenServices::loading_step()
{
    loading_screen.step();
}

void InterfaceScreenServices::loading_reset()
{
    loading_screen.reset();
}

void InterfaceScreenServices::loading_free_pictures()
{
    loading_screen.free_pictures();
}

void InterfaceScreenServices::final_score_check_saves()
{
    Menu* m = nullptr;
    if (menu_manager.get_menu(menu_final_score, m))
        static_cast<FinalScoreMenu*>(m)->record_hall_of_fame();
}

// The cast doubles as the check that the number belongs to a firm list. If it fails, nothing is
// hidden or shown, so the info window stays as it was.
void InterfaceScreenServices::show_firm_list(int32_t menu, int32_t firm)
{
    Menu* m = nullptr;
    auto* list = menu_manager.get_menu(menu, m) ? dynamic_cast<FirmListWindow*>(m) : nullptr;
    if (!list)
        return;
    menu_manager.hide_menu(menu_info);
    menu_manager.show_menu(menu);
    // The list windows read the firm in their next update, which rebuilds the entries from it.
    list->listed_firm = firm;
}
